// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rows of a search as JSON Lines: one object per row, valid JSON whatever bytes the
// service sent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xyx::cli {

// Appends `text` as a JSON string literal. Bytes that are not UTF-8 become U+FFFD; '"', '\' and
// every control character (U+0000 to U+001F, U+007F to U+009F) are escaped, as are U+2028 and
// U+2029, so that no line of output ever breaks.
void AppendJsonString(std::string& out, std::string_view text);

struct JsonRow {
  std::string_view name{};  // UTF-8, as the fields below
  std::int64_t size = 0;    // bytes
  std::string_view sizeText{};
  std::string_view actor{};
  std::string_view hash{};
  std::string_view address{};
  // With several services: the names of those that had the row, as "sources".
  const std::vector<std::string>* sources = nullptr;
};

// {"name":…,"size":…,"size_text":…,"actor":…,"hash":…,"address":…} (and "sources":[…]) and a
// line feed.
std::string JsonLine(const JsonRow& row);

}  // namespace xyx::cli
