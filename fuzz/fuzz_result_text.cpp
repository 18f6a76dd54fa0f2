// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Result text is outside input: any bytes must give records or skipped lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/search/return_element.h"
#include "core/search/search_operation.h"
#include "core/search/size_text.h"

namespace {

// The size rule digit by digit, with a wide accumulator: what ParseSize's fast paths must give.
std::int64_t SlowParseSize(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  __int128 value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > (static_cast<__int128>(1) << 64)) break;
  }
  if (negative) value = -value;
  if (value > INT64_MAX) return INT64_MAX;
  if (value < INT64_MIN) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Where the exact marker is, the general text-between cut and the result text the search
  // takes must agree.
  constexpr xyx::LocalView kMarker{"<return xsi:type=\"xsd:string\">"};
  long long position = 0;
  const xyx::LocalText cut =
      xyx::CutBetween(xyx::LocalView(input), kMarker, xyx::LocalView("</return>"), 0, 0, position);
  if (xyx::ResultTextView(xyx::LocalView(input)).has_value() != (position != 0)) std::abort();
  const auto resultText = xyx::ResultText(xyx::LocalView(input));
  if (xyx::FindText(input, kMarker.view()) != xyx::npos) {
    if (resultText.has_value() != (position != 0) || (resultText && *resultText != cut)) {
      std::abort();
    }
  } else if (resultText != xyx::ReturnElementText(xyx::LocalView(input))) {
    std::abort();
  }
  if (xyx::ExtractResultText(xyx::LocalView(input)) != resultText.value_or(xyx::LocalText())) {
    std::abort();
  }
  // Any text without markup, put in a toolkit's return element, comes back unchanged.
  std::string plain(input);
  std::erase(plain, '<');
  if (xyx::IsCharStart(plain, 0, plain.size())) {
    const std::string reply =
        "<?xml version=\"1.0\"?><s:Body><tns:return a='>'>" + plain + "</tns:return></s:Body>";
    const auto wrapped = xyx::ReturnElementText(xyx::LocalView(reply));
    if (wrapped != plain) std::abort();
  }
  if (xyx::ParseSize(input) != SlowParseSize(input)) std::abort();
  // A fault's text is read from the same replies.
  if (const auto fault = xyx::SoapFaultString(xyx::LocalView(input));
      fault && fault->size() > input.size()) {
    std::abort();
  }

  // All readings of the raw input: the line reader with a split per line, the fused reader,
  // and the fused reader's views, must give the same records.
  xyx::ResultLineReader lines{xyx::LocalView(input)};
  xyx::ResultRecordReader records{xyx::LocalView(input)};
  xyx::ResultRecordReader views{xyx::LocalView(input)};
  xyx::LocalView line;
  xyx::ResourceRecord record;
  xyx::RecordView view;
  bool isRecord = false;
  bool isViewRecord = false;
  while (lines.Next(line)) {
    if (!records.Next(record, isRecord)) std::abort();
    if (!views.Next(view, isViewRecord) || isViewRecord != isRecord) std::abort();
    const auto split = xyx::SplitResultLine(line);
    if (split.has_value() != isRecord) std::abort();
    if (split && (split->name != record.name || split->size != record.size)) std::abort();
    if (split && (view.size != split->size || view.hash != split->hash ||
                  view.actor != split->actor || view.extra != split->extra ||
                  view.name != split->name || view.SizeValue() != split->SizeValue())) {
      std::abort();
    }
    if (split) {
      (void)xyx::QvodAddress(*split);
      (void)xyx::SizeText(static_cast<double>(split->SizeValue()));
    }
  }
  if (records.Next(record, isRecord) || views.Next(view, isViewRecord)) std::abort();
  (void)xyx::BuildSearchRequest(xyx::LocalView(input));
  return 0;
}
