// Result text is outside input: any bytes must give records or skipped lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/search/search_operation.h"
#include "core/search/size_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The general text-between cut and the result text the search takes must agree.
  long long position = 0;
  const xyx::Text cut =
      xyx::CutBetween(input, "<return xsi:type=\"xsd:string\">", "</return>", 0, 0, position);
  if (xyx::ExtractResultText(xyx::LocalView(input)) != cut) std::abort();
  if (xyx::ResultTextView(input).has_value() != (position != 0)) std::abort();
  // A fault's text is read from the same replies.
  if (const auto fault = xyx::SoapFaultString(input); fault && fault->size() > input.size()) {
    std::abort();
  }

  // Both readings of the raw input: the line reader with a split per line, and the fused
  // reader, must give the same records.
  xyx::ResultLineReader lines(input);
  xyx::ResultRecordReader records(input);
  std::string_view line;
  xyx::ResourceRecord record;
  bool isRecord = false;
  while (lines.Next(line)) {
    if (!records.Next(record, isRecord)) std::abort();
    const auto split = xyx::SplitResultLine(line);
    if (split.has_value() != isRecord) std::abort();
    if (split && (split->name != record.name || split->size != record.size)) std::abort();
    if (split) {
      (void)xyx::QvodAddress(*split);
      (void)xyx::SizeText(static_cast<double>(split->SizeValue()));
    }
  }
  if (records.Next(record, isRecord)) std::abort();
  (void)xyx::BuildSearchRequest(xyx::LocalView(input));
  return 0;
}
