// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A search keyword from the network as the catalogues take it apart: the LIKE pattern, the
// pieces looked up for short keywords, the test for a trigram; and the same bytes as a
// connection string whose password must never show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/catalogue/conninfo.h"
#include "service/catalogue/keyword.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  using namespace xyx::service;
  if (CanMatch(input)) {
    const std::string folded = AsciiLower(input);
    // The pattern is the keyword, escaped, between two "%".
    const std::string pattern = ContainsPattern(folded);
    std::string unescaped;
    for (std::size_t i = 1; i + 1 < pattern.size(); ++i) {
      if (pattern[i] == '\\') ++i;
      unescaped.push_back(pattern[i]);
    }
    if (unescaped != folded) std::abort();
    // Every piece is in the keyword, and a keyword always has one.
    const auto pieces = KeywordPieces(folded);
    if (!folded.empty() && pieces.empty()) std::abort();
    for (const auto& piece : pieces) {
      if (piece.empty() || folded.find(piece) == std::string::npos) std::abort();
    }
    HasTrigramRun(folded);
  }
  const std::string uri = "postgresql://u:" + std::string(input) + "@h/db";
  const std::string redacted = RedactUri(uri);
  if (input.find_first_of("@/") == std::string_view::npos &&
      redacted != "postgresql://u:***@h/db") {
    std::abort();
  }
  OneLine(input, uri);
  return 0;
}
