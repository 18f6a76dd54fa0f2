// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Text from outside shown on one line or on a terminal.

#include "core/text/safe_text.h"

#include <gtest/gtest.h>

namespace xyx {
namespace {

TEST(SafeText, PlainLineIsOneLineOfBoundedText) {
  struct Case {
    std::string in;
    std::size_t max;
    std::string out;
  };
  const Case cases[] = {
      {"plain", 10, "plain"},
      {"  two\r\nlines\t and\x1B]0;title\x07 ", 100, "two lines and ]0;title"},
      {"\xC2\x9B"
       "31m\xE2\x80\xA8next\xE2\x80\xA9",
       100, "31m next"},  // C1 CSI, separators
      {"中文故障说明", 4, "中文故障…"},
      {"ab cd", 3, "ab…"},  // the space would be the third character
      {"bad \xFF\xC0\x80 utf8", 100, "bad \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD utf8"},
      {"\n\n", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainLine(Utf8View(c.in), c.max), c.out) << c.in;
}

TEST(SafeText, TerminalTextShowsControlsInsteadOfObeyingThem) {
  const std::string in =
      "a\tb\r\nc\x1B[2J\x07\x7F\xC2\x9D"
      "d 中";
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  EXPECT_EQ(TerminalText(Utf8View(in), false),
            "a" + r + "b" + r + r + "c" + r + "[2J" + r + r + r + "d 中");
  EXPECT_EQ(TerminalText(Utf8View(in), true), "a b  c" + r + "[2J" + r + r + r + "d 中");
  EXPECT_EQ(TerminalText(Utf8View("\xFF"
                                  "ok"),
                         true),
            r + "ok");
}

}  // namespace
}  // namespace xyx
