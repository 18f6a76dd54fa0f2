// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The result filter's rows: a wildcard over name and actor, and a size bound.

#include "core/results/row_filter.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace xyx {
namespace {

// Each row runs one filter against one name, actor and size. The rows show the following. The
// wildcard matches anywhere in the name or the actor and ignores case ("sea" finds "Blue SEA").
// '*' spans characters. '.', '(', '[' and '\' stand for themselves. An AtLeast bound lets exactly
// 1024 through, and AtMost turns 1025 away. The last row has a size within its bound but fails on
// the wildcard, so a row must pass both the wildcard and the bound.
TEST(RowFilter, WildcardOverNameOrActorAndASizeBound) {
  const struct {
    const char* wildcard;
    std::optional<SizeBound> bound;
    const char* name;
    const char* actor;
    std::int64_t size;
    bool passes;
  } rows[] = {
      {"sea", std::nullopt, "Blue SEA", "x", 1, true},
      {"sea", std::nullopt, "x", "sea lion", 1, true},
      {"sea", std::nullopt, "x", "y", 1, false},
      {"功*夫", std::nullopt, "功夫 HD", "", 1, true},
      {"a?c", std::nullopt, "abbc", "", 1, false},
      {"a.b", std::nullopt, "axb", "", 1, false},
      {"(*[\\", std::nullopt, "(x[\\", "", 1, true},
      {"", SizeBound{SizeBound::Kind::AtLeast, 1024}, "x", "", 1024, true},
      {"", SizeBound{SizeBound::Kind::AtLeast, 1024}, "x", "", 1023, false},
      {"", SizeBound{SizeBound::Kind::AtMost, 1024}, "x", "", 1025, false},
      {"x", SizeBound{SizeBound::Kind::AtMost, 1024}, "y", "", 5, false},
  };
  for (const auto& row : rows) {
    // The wildcard goes from UTF-8 to local text before the filter sees it. The name and the actor
    // go through local text to UTF-16, which is what Passes takes.
    RowFilter filter(Utf8ToLocalText(Utf8View(row.wildcard)).view(), row.bound);
    EXPECT_TRUE(filter.PatternUsable());
    // Every row has a wildcard or a bound, so none of these filters passes everything.
    EXPECT_FALSE(filter.PassesAll());
    EXPECT_EQ(filter.Passes(LocalToUtf16(Utf8ToLocalText(Utf8View(row.name))),
                            LocalToUtf16(Utf8ToLocalText(Utf8View(row.actor))), row.size),
              row.passes)
        << row.wildcard << " / " << row.name;
  }
  // Only an empty wildcard together with no bound gives a filter that passes every row.
  EXPECT_TRUE(RowFilter("", std::nullopt).PassesAll());
  // A pattern the engine cannot take (too long to compile) is not used.
  RowFilter huge(std::string(100000, '('), std::nullopt);
  EXPECT_FALSE(huge.PatternUsable());
  // An unusable pattern does not reject anything, so any row passes.
  EXPECT_TRUE(huge.Passes(u"x", u"y", 0));
}

// The unit picks a power of 1024: "1" with unit 3 is 1 << 30, and "1.5" with unit 2 is 1.5 ×
// 1048576 = 1572864. Spaces around the number are dropped: " 700 " with unit 2 gives 734003200.
TEST(RowFilter, SizeBoundNumbers) {
  const struct {
    const char* number;
    int unit;
    std::optional<std::int64_t> bytes;
  } rows[] = {
      {"1", 3, std::int64_t{1} << 30}, {"1.5", 2, 1572864},
      {" 700 ", 2, 734003200},         {"0", 0, 0},
      {"", 2, std::nullopt},           {"-1", 2, std::nullopt},
      {"1e3", 0, std::nullopt},        {"1,5", 2, std::nullopt},
      {"1..5", 2, std::nullopt},       {"99999999", 4, std::nullopt},
      {"1", 5, std::nullopt},
  };
  // These inputs give no bytes: an empty number, a sign, an exponent, a comma, two dots, unit 5,
  // and 99999999 with unit 4, since 99999999 × 2^40 is above the int64 range.
  for (const auto& row : rows)
    EXPECT_EQ(SizeBoundBytes(row.number, row.unit), row.bytes) << row.number;
}

}  // namespace
}  // namespace xyx
