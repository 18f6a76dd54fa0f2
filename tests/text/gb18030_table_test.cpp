// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/gb18030_table.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/iconv_converter.h"

namespace xyx {
namespace {

std::u16string ByIconv(std::string_view local) {
  const char16_t fffd = u'\uFFFD';
  const std::string bytes =
      IconvConverter("UTF-16LE", "GB18030")
          .ConvertLenient(local, std::string_view(reinterpret_cast<const char*>(&fffd), 2), 1);
  std::u16string units;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                          (static_cast<unsigned char>(bytes[at + 1]) << 8)));
  }
  return units;
}

std::string ByIconv(std::u16string_view utf16) {
  return IconvConverter("GB18030", "UTF-16LE")
      .ConvertLenient(
          std::string_view(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2), "?", 2);
}

// The tables give what the lenient iconv conversion gives, for valid text and for every kind of
// broken sequence, both ways.
TEST(Gb18030Table, SameAsIconvBothWays) {
  // Every BMP code point, one conversion each way.
  std::u16string all;
  for (std::uint32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) all.push_back(static_cast<char16_t>(cp));
  }
  std::string local;
  AppendUtf16AsGb18030(all, local);
  ASSERT_TRUE(local == ByIconv(std::u16string_view(all)));
  // Back again; the code points without a form (some of the private use area) came out as "?".
  std::u16string back;
  AppendGb18030AsUtf16(local, back);
  ASSERT_TRUE(back == ByIconv(std::string_view(local)));
  EXPECT_EQ(back.size(), all.size());
  EXPECT_EQ(back[0x4E2D - 1], 0x4E2D);

  // Every pair of bytes, each on its own between ASCII; a few pairs stand for characters beyond
  // the BMP (FE51, say).
  std::string pairs;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x30; trail <= 0xFF; ++trail) {
      pairs += static_cast<char>(lead);
      pairs += static_cast<char>(trail);
      pairs += '|';
    }
  }
  std::u16string decoded;
  AppendGb18030AsUtf16(pairs, decoded);
  ASSERT_TRUE(decoded == ByIconv(std::string_view(pairs)));
  // Every code point beyond the BMP, there and back.
  std::u16string beyond;
  for (char32_t cp = 0x10000; cp <= 0x10FFFF; ++cp) {
    beyond.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    beyond.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  }
  std::string beyondLocal;
  AppendUtf16AsGb18030(beyond, beyondLocal);
  ASSERT_TRUE(beyondLocal == ByIconv(std::u16string_view(beyond)));
  std::u16string beyondBack;
  AppendGb18030AsUtf16(beyondLocal, beyondBack);
  ASSERT_TRUE(beyondBack == ByIconv(std::string_view(beyondLocal)));

  // Random bytes shaped like GB18030: leads, trails, digits, ASCII, and the bytes that are
  // never valid; and random UTF-16 with lone and paired surrogates.
  const unsigned char bytes[] = {'a',  '|',  0x80, 0x81, 0x82, 0x84, 0x90, 0xA1, 0xB0, 0xD6,
                                 0xE3, 0xFE, 0xFF, 0x30, 0x35, 0x39, 0x40, 0x7F, 0xA4, 0x31};
  const char16_t units[] = {u'a',   0x4E2D, 0x00E9, 0x20AC, 0xE000, 0xFFFD,
                            0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0x0080, 0xFFFF};
  std::mt19937 rng(18030);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    std::u16string wide;
    const int count = static_cast<int>(rng() % 12);
    for (int k = 0; k < count; ++k) {
      text.push_back(static_cast<char>(bytes[rng() % std::size(bytes)]));
      wide.push_back(units[rng() % std::size(units)]);
    }
    std::u16string decoded;
    AppendGb18030AsUtf16(text, decoded);
    ASSERT_EQ(decoded, ByIconv(std::string_view(text))) << testing::PrintToString(text);
    std::string encoded;
    AppendUtf16AsGb18030(wide, encoded);
    ASSERT_EQ(encoded, ByIconv(std::u16string_view(wide))) << round;
  }
}

}  // namespace
}  // namespace xyx
