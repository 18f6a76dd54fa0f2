// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The JSON Lines of the CLI: valid JSON on one line whatever bytes the service sent.
#include "json_lines.h"

#include <gtest/gtest.h>

namespace xyx::cli {
namespace {

std::string Json(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(JsonLines, StringsAreEscapedAndAlwaysUtf8) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"", R"("")"},
      {"卓别林 The Kid", R"("卓别林 The Kid")"},
      {"a\"b\\c/d", R"("a\"b\\c/d")"},
      {"\n\r\t", R"("\n\r\t")"},
      {std::string_view("\x00\x01\x1b\x7f", 4), R"("\u0000\u0001\u001b\u007f")"},
      {"\xC2\x85\xC2\x9F\xC2\xA0", "\"\\u0085\\u009f\xC2\xA0\""},  // C1 controls, NBSP kept
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"\xF0\x9F\x8E\xAC", "\"\xF0\x9F\x8E\xAC\""},  // outside the BMP, as it is
      // Bytes that are not UTF-8: stray, cut short, overlong, surrogates, above U+10FFFF.
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xE4\xB8", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& [text, want] : rows) EXPECT_EQ(Json(text), want) << text;
}

TEST(JsonLines, ARowIsOneObjectOnOneLine) {
  EXPECT_EQ(JsonLine({.name = "大都会 \"Metropolis\"",
                      .size = 4700000000,
                      .sizeText = "4.38 GB",
                      .actor = "a\nb",
                      .hash = "HASH",
                      .address = "qvod://4700000000|HASH|大都会 \"Metropolis\"|"}),
            "{\"name\":\"大都会 \\\"Metropolis\\\"\",\"size\":4700000000,\"size_text\":\"4.38 "
            "GB\",\"actor\":\"a\\nb\",\"hash\":\"HASH\",\"address\":\"qvod://"
            "4700000000|HASH|大都会 \\\"Metropolis\\\"|\"}\n");
  EXPECT_NE(JsonLine({.size = -5}).find("\"size\":-5,"), std::string::npos);
}

}  // namespace
}  // namespace xyx::cli
