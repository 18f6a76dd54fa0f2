// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/utf8_to_gb18030.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/iconv_converter.h"

namespace xyx {
namespace {

// The table must give exactly what one iconv call gives, also in refusing the same inputs.
TEST(Utf8ToGb18030, SameAsIconv) {
  // One converter serves every round, and its Convert result is compared whole with
  // Utf8ToGb18030's, so the two must agree on the bytes and also on when there is no result at
  // all.
  IconvConverter iconv("GB18030", "UTF-8");
  // Indices 0 to 11 hold well-formed UTF-8; from index 12 come the sequences marked invalid, and
  // last a lone zero byte.
  const std::string pieces[] = {"a",
                                "Metropolis ",
                                "\xE4\xB8\xAD",
                                "\xE6\x96\x87",
                                "\xC3\xA9",
                                "\xC2\xB7",  // 中 文 é ·
                                "\xE2\x82\xAC",
                                "\xEF\xBF\xBD",
                                "\xF0\x9F\x98\x80",
                                "\xF4\x8F\xBF\xBF",  // € U+FFFD 😀
                                "\xEE\x80\x80",
                                "\xE2\x80\x94",  // PUA, —
                                "\xC0\xAF",
                                "\xED\xA0\x80",
                                "\xF4\x90\x80\x80",
                                "\xE4\xB8",
                                "\x80",
                                "\xFF",  // invalid
                                std::string("\0", 1)};
  // The fixed seed draws the same 4000 texts on every run, so the round number in a failure
  // message names an input that can be rebuilt.
  std::mt19937 rng(18030);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int count = static_cast<int>(rng() % 24);
    // Odd rounds draw only from the first 12 pieces and so test valid text; even rounds may mix in
    // the invalid ones; with count from 0 to 23, empty text is tested too.
    const int validOnly = round % 2;
    for (int k = 0; k < count; ++k) {
      const std::size_t pick = rng() % (validOnly ? 12 : std::size(pieces));
      text += pieces[pick];
    }
    ASSERT_EQ(Utf8ToGb18030(text), iconv.Convert(text)) << "round " << round;
  }
}

TEST(Utf8ToGb18030, EveryBmpCharacterAndSomeBeyond) {
  IconvConverter iconv("GB18030", "UTF-8");
  std::string all;
  int refused = 0;
  // ASCII below 0x80 is left out; every BMP code point is taken one by one, and from 0x10000 on
  // the step of 997 samples the other planes: 0x10000, 0x103E5, and so on.
  for (char32_t cp = 0x80; cp < 0x110000; cp += (cp < 0x10000 ? 1 : 997)) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string one;
    // A hand-built UTF-8 encoder; for U+4E2D the three-byte branch gives 0xE0|0x4 = E4, 0x80|0x38
    // = B8 and 0x80|0x2D = AD.
    if (cp < 0x800) {
      one += static_cast<char>(0xC0 | (cp >> 6));
      one += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      one += static_cast<char>(0xE0 | (cp >> 12));
      one += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      one += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      one += static_cast<char>(0xF0 | (cp >> 18));
      one += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      one += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      one += static_cast<char>(0x80 | (cp & 0x3F));
    }
    // A few code points have no form in iconv's table; both must refuse them alike.
    const auto single = Utf8ToGb18030(one);
    ASSERT_EQ(single, iconv.Convert(one)) << std::hex << static_cast<unsigned>(cp);
    // Only code points that both sides accept go into the combined text, so its conversion below
    // is required to succeed.
    if (single) {
      all += one;
    } else {
      ++refused;
    }
  }
  // Refusals must stay few, so a table that refused most of the range could not pass merely by
  // agreeing with iconv.
  EXPECT_LT(refused, 100);
  // One conversion of all accepted characters together must equal iconv's as well, not only each
  // character on its own.
  const auto ours = Utf8ToGb18030(all);
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours, iconv.Convert(all));
}

}  // namespace
}  // namespace xyx
