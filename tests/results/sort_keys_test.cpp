// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/text/encoding.h"

namespace xyx {
namespace {

// Each helper collects one appended key into a fresh string, so the tests can compare keys whole.
std::string IntegerKey(std::int64_t v) {
  std::string out;
  AppendIntegerKey(v, out);
  return out;
}
std::string NumberKey(std::string_view text) {
  std::string out;
  AppendNumberKey(text, out);
  return out;
}
std::string DateKey(std::string_view utf8) {
  std::string out;
  // The date text is turned into local text first, because that is what AppendDateKey reads,
  // including the Chinese year and month markers below.
  AppendDateKey(Utf8ToLocalText(Utf8View(utf8)).str(), out);
  return out;
}

// Keys of values given in ascending order must come out strictly ascending as text.
template <typename T, typename F>
void ExpectKeysAscend(const std::vector<T>& ascending, F key) {
  // Checking neighbours with strict less-than is enough, because that order carries through the
  // whole list.
  for (std::size_t i = 1; i < ascending.size(); ++i) {
    EXPECT_LT(key(ascending[i - 1]), key(ascending[i])) << i;
  }
}

TEST(SortKeysTest, IntegerKeysFollowNumericOrderForEverySign) {
  // Non-negative values are zero-padded to 31 digits, so their text order matches their numeric
  // order.
  EXPECT_EQ(IntegerKey(5), std::string(30, '0') + "5");
  EXPECT_EQ(IntegerKey(0).size(), 31u);
  // A negative key starts with '-', which sorts before '0'. Its digits shrink as the magnitude
  // grows: -1 gives 30 nines followed by 8.
  EXPECT_EQ(IntegerKey(-1), "-" + std::string(30, '9') + "8");
  const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The list spans int64 min and max, the sign change, and the neighbours of 1024 and 2^32.
  ExpectKeysAscend<std::int64_t>({kMin, -5'000'000'000, -10, -9, -1, 0, 1, 9, 10, 1023, 1024,
                                  4'294'967'295, 4'294'967'296, 5'000'000'000, kMax},
                                 IntegerKey);
}

TEST(SortKeysTest, NumberKeysReadTheLeadingNumber) {
  // A number key has 30 integer digits, a point and 30 fraction digits, which makes 61 bytes.
  EXPECT_EQ(NumberKey("1.5"), std::string(29, '0') + "1.5" + std::string(29, '0'));
  EXPECT_EQ(NumberKey("12abc"), NumberKey("12"));
  EXPECT_EQ(NumberKey("  +7"), NumberKey("7"));
  // Neither a number nor the start of one: read as 0.
  for (const char* text : {"", "abc", "inf", "nan", "-", "."}) {
    EXPECT_EQ(NumberKey(text), NumberKey("0")) << text;
  }
  // Just above the negative threshold counts as not negative.
  EXPECT_EQ(NumberKey("-0.00000001")[0], '0');
  // Exponents are read ("1e3" lands between 10 and 1e29), and large negatives sort first.
  ExpectKeysAscend<std::string>(
      {"-1e40", "-1000", "-2.5", "-2", "0", "0.5", "2", "2.5", "10", "1e3", "1e29", "1e31"},
      [](const std::string& t) { return NumberKey(t); });
  EXPECT_EQ(NumberKey("1e31"), NumberKey("1e300"));  // all the largest key
  for (const char* text : {"3", "-3", "1e31", "-1e31"}) {
    // A clamped key keeps the usual width: 61 bytes, or 62 with a minus sign.
    EXPECT_EQ(NumberKey(text).size(), text[0] == '-' ? 62u : 61u) << text;
  }
}

// A date key is YYYYMMDDhhmmss, and missing time fields become zeros. Two-digit years become 2012
// and 1999. The Chinese markers act as separators. Month 13, February 30, hour 24, a missing day
// or no digits at all give the all-zero key.
TEST(SortKeysTest, DateKeysReadDigitGroups) {
  struct Case {
    const char* text;
    const char* key;
  } cases[] = {
      {"2012-03-04 05:06:07", "20120304050607"},
      {"2012/3/4", "20120304000000"},
      {"2012年3月4日 5:06", "20120304050600"},
      {"12-3-4", "20120304000000"},
      {"99.12.31", "19991231000000"},
      {"2012-13-01", "00000000000000"},
      {"2012-02-30 24:00", "00000000000000"},
      {"2012-03", "00000000000000"},
      {"昨天", "00000000000000"},
      {"", "00000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateKey(c.text), c.key) << c.text;
}

TEST(SortKeysTest, TextKeysOrderChineseByPinyinAfterLatinIgnoringCase) {
  CollationKeyBuilder collator;
  // An unusable collator would make every comparison below meaningless, so the test stops here.
  ASSERT_TRUE(collator.Valid());
  // The expected order is: empty, then digits, then Latin letters, then Chinese words by their
  // pinyin.
  const std::vector<std::u16string> ascending = {u"",      u"123",    u"apple", u"Banana",
                                                 u"zebra", u"阿凡达", u"北京",  u"变形金刚",
                                                 u"功夫",  u"张三",   u"周星驰"};
  ExpectKeysAscend<std::u16string>(ascending,
                                   [&](const std::u16string& t) { return collator.Key(t); });
  // Case is ignored, but different letters still give different keys.
  EXPECT_EQ(collator.Key(u"ABC"), collator.Key(u"abc"));
  EXPECT_NE(collator.Key(u"abc"), collator.Key(u"abd"));
  // Keys have no terminating zero, so a prefix sorts first.
  EXPECT_LT(collator.Key(u"功"), collator.Key(u"功夫"));
}

TEST(SortKeysTest, SortedOrderIsStableAndDescendingIsItsReverse) {
  SortKeys keys;
  for (const char* k : {"b", "a", "b", "a", "c"}) keys.Add(k);
  // Indexing returns the key in the order it was added.
  EXPECT_EQ(keys[2], "b");
  // Equal keys keep the order they were added in: the "a"s at 1 and 3, then the "b"s at 0 and 2,
  // then "c" at 4.
  EXPECT_EQ(SortedOrder(keys, true), (std::vector<std::size_t>{1, 3, 0, 2, 4}));
  // Descending is the exact reverse of ascending, so equal keys come out in reverse order of
  // adding.
  EXPECT_EQ(SortedOrder(keys, false), (std::vector<std::size_t>{4, 2, 0, 3, 1}));
  EXPECT_TRUE(SortedOrder(SortKeys(), true).empty());
}

TEST(SortKeysTest, RankedAndPrefixedKeysSortAsTheirText) {
  // Keys sharing long prefixes, shorter than eight bytes, and integer keys with their ranks.
  const std::vector<std::int64_t> values = {5, -3, 4'294'967'296, 0, -3, 7, -9'000'000'000, 5};
  SortKeys texts;
  SortKeys ranked;
  // Each ranked key is built in Buffer() and closed by EndKey with its IntegerRank. The texts hold
  // the same key without a rank.
  for (const std::int64_t v : values) {
    texts.Add(IntegerKey(v));
    AppendIntegerKey(v, ranked.Buffer());
    ranked.EndKey(IntegerRank(v));
  }
  EXPECT_EQ(SortedOrder(ranked, true), SortedOrder(texts, true));
  // The ascending values are -9e9 (6), -3 (1), -3 (4), 0 (3), 5 (0), 5 (7), 7 (5) and 2^32 (2).
  // The two equal pairs keep their order of adding.
  EXPECT_EQ(SortedOrder(ranked, true), (std::vector<std::size_t>{6, 1, 4, 3, 0, 7, 5, 2}));
  SortKeys mixed;
  for (const char* k : {"abcdefghZ", "ab", "abcdefghA", "abcdefgh", "a", "abcdefgi"}) mixed.Add(k);
  // A prefix comes before its longer keys ("a", "ab", "abcdefgh"). Bytes after the eighth still
  // decide the order: "abcdefghA" comes before "abcdefghZ", and "abcdefgi" comes last.
  EXPECT_EQ(SortedOrder(mixed, true), (std::vector<std::size_t>{4, 1, 3, 2, 0, 5}));
}

TEST(SortKeysTest, KindsOutsideTheFiveAreRefused) {
  SortKeyKind kind = SortKeyKind::kText;
  // Only kind numbers 0 to 4 are accepted.
  EXPECT_FALSE(ToSortKeyKind(-1, kind));
  EXPECT_FALSE(ToSortKeyKind(5, kind));
  ASSERT_TRUE(ToSortKeyKind(3, kind));
  EXPECT_EQ(kind, SortKeyKind::kValue);
}

}  // namespace
}  // namespace xyx
