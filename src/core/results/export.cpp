// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/export.h"

namespace xyx {

void AppendAddressLine(Bytes& list, std::string_view address) {
  list += address;
  list += "\r\n";
}

}  // namespace xyx
