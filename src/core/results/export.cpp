#include "core/results/export.h"

namespace xyx {

void AppendAddressLine(Bytes& list, std::string_view address) {
  list += address;
  list += "\r\n";
}

}  // namespace xyx
