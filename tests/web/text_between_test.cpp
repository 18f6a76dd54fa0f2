// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/text_between.h"

#include <gtest/gtest.h>

namespace xyx {
namespace {

// Shortens the LocalView conversions in the tests below.
LocalView L(std::string_view text) {
  return LocalView(text);
}

TEST(UnescapeQuotes, PairsBecomeOneDoubleQuoteWithoutRescan) {
  EXPECT_EQ(UnescapeQuotes(L("a=''x''")), "a=\"x\"");
  // Pairs are taken left to right without rescanning: the first two apostrophes become a double
  // quote, and the third stays.
  EXPECT_EQ(UnescapeQuotes(L("'''")), "\"'");
  EXPECT_EQ(UnescapeQuotes(L("''''")), "\"\"");
}

TEST(TextBetween, FindsHeadSectionIgnoringCase) {
  // Head and tail are matched regardless of case, so "</Head>" closes "<head>".
  EXPECT_EQ(TextBetween(L("<HTML><HEAD><title>t</title></Head>"), L("<head>"), L("</head>")),
            "<title>t</title>");
}

TEST(TextBetween, EmptyHeadAndTailMeanBeginningAndEnd) {
  // An empty head means the start of the text; the first "|" ends the result.
  EXPECT_EQ(TextBetween(L("ab|cd|"), L(""), L("|")), "ab");
  EXPECT_EQ(TextBetween(L("ab|cd"), L("|"), L("")), "cd");
  EXPECT_EQ(TextBetween(L("ab|cd"), L(""), L("")), "ab|cd");
}

TEST(TextBetween, StartPositionMovesOnlyOnSuccess) {
  std::int64_t pos = 0;
  // pos is the 1-based position just past the tail: "]" is the third character, so pos becomes 4.
  EXPECT_EQ(TextBetween(L("[a][][b]"), L("["), L("]"), 0, 0, &pos), "a");
  EXPECT_EQ(pos, 4);
  // Head immediately followed by the tail: empty, but the position still moves.
  EXPECT_EQ(TextBetween(L("[a][][b]"), L("["), L("]"), 0, 0, &pos), "");
  // "[]" sits at 1-based positions 4 and 5, so pos becomes 6.
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(TextBetween(L("[a][][b]"), L("["), L("]"), 0, 0, &pos), "b");
  // "]" is the eighth character, so pos becomes 9.
  EXPECT_EQ(pos, 9);
  // Nothing left: empty and unchanged.
  EXPECT_EQ(TextBetween(L("[a][][b]"), L("["), L("]"), 0, 0, &pos), "");
  EXPECT_EQ(pos, 9);
  // Head found but no tail after it.
  pos = 0;
  EXPECT_EQ(TextBetween(L("x[abc"), L("["), L("]"), 0, 0, &pos), "");
  // Without a tail, pos stays where it was.
  EXPECT_EQ(pos, 0);
}

TEST(TextBetween, MarkerPositionsCountInTheMarkedCopy) {
  std::int64_t pos = 0;
  EXPECT_EQ(TextBetween(L("ab|cd"), L(""), L("|"), 0, 0, &pos), "ab");
  // An empty head puts HeadMarker in front of the text, so pos counts the marker's length plus 4,
  // the 1-based position after "|".
  EXPECT_EQ(pos, static_cast<std::int64_t>(HeadMarker.size()) + 4);
}

TEST(TextBetween, BackwardsTakesTheLastPairBeforeThePosition) {
  std::int64_t pos = 0;
  // Going backwards, pos becomes the 1-based start of the head: the second "<a>" begins at
  // character 9.
  EXPECT_EQ(TextBetween(L("<a>1</a><a>2</a>"), L("<a>"), L("</a>"), 0, 0, &pos, true), "2");
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(TextBetween(L("<a>1</a><a>2</a>"), L("<a>"), L("</a>"), 0, 0, &pos, true), "1");
  // The first "<a>" begins at character 1.
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(TextBetween(L("<a>1</a><a>2</a>"), L("<a>"), L("</a>"), 0, 0, &pos, true), "");
  // No pair lies before position 1, so the result is empty and pos stays.
  EXPECT_EQ(pos, 1);
}

TEST(TextBetween, SkipDropAndUnescape) {
  // Skipping 1 character at the start and dropping 2 at the end turns "abcdef" into "bcd".
  EXPECT_EQ(TextBetween(L("<x>abcdef</x>"), L("<x>"), L("</x>"), 1, 2), "bcd");
  // Skip and drop together take more than the 2 characters there, so the result is empty.
  EXPECT_EQ(TextBetween(L("<x>ab</x>"), L("<x>"), L("</x>"), 1, 2), "");
  EXPECT_EQ(TextBetween(L("<x>ab</x>"), L("<x>"), L("</x>"), -100, 0), "");
  // With unescape on, the head's apostrophe pair becomes a double quote and matches the text.
  EXPECT_EQ(TextBetween(L("v=\"q\";"), L("v=''"), L("''"), 0, 0, nullptr, false, true), "q");
  // Without unescape, the apostrophes are looked for literally and never found.
  EXPECT_EQ(TextBetween(L("v=\"q\";"), L("v=''"), L("''")), "");
}

TEST(TextBetween, StepsOverDoubleByteCharacters) {
  // 0xB0 0x5B is one character whose second byte is "["; it must not be taken for the head.
  const std::string text = "\xB0[x]y[z]";
  // Were the second byte taken for "[", the result would be "x"; stepping over the pair gives "z".
  EXPECT_EQ(TextBetween(L(text), L("["), L("]")), "z");
  // ASCII case folding leaves double-byte characters alone.
  EXPECT_EQ(TextBetween(L("\xC4\xE3HEAD\xC4\xE3"), L("head"), L("\xC4\xE3")), "");
  // The text between the case-folded "HEAD" and the double-byte tail is "z".
  EXPECT_EQ(TextBetween(L("a\xC4\xE3HEADz\xC4\xE3"), L("head"), L("\xC4\xE3")), "z");
}

TEST(TextBetweenLenient, WalksMetaTagsInOrder) {
  const std::string page = "<meta a=1><p><META b='2'>x<meta c=\"3\">";
  std::int64_t pos = 0;
  // The head matches regardless of case, so "<META" is found too; pos moves past each tail in
  // turn.
  EXPECT_EQ(TextBetweenLenient(L(page), L("<meta"), L(">"), pos), " a=1");
  EXPECT_EQ(TextBetweenLenient(L(page), L("<meta"), L(">"), pos), " b='2'");
  EXPECT_EQ(TextBetweenLenient(L(page), L("<meta"), L(">"), pos), " c=\"3\"");
  const std::int64_t end = pos;
  EXPECT_EQ(TextBetweenLenient(L(page), L("<meta"), L(">"), pos), "");
  // When no pair is left, pos is unchanged.
  EXPECT_EQ(pos, end);
}

TEST(TextBetweenLenient, TailFirstGivesTheInnermostPair) {
  std::int64_t pos = 0;
  // With tail first, the first ")" is found, then the nearest "(" before it, giving "b"; ")" is
  // the fifth character, so pos becomes 6.
  EXPECT_EQ(TextBetweenLenient(L("(a(b)c)"), L("("), L(")"), pos, true), "b");
  EXPECT_EQ(pos, 6);
  pos = 0;
  // Head first takes the first "(" and the first ")" after it, giving "a(b".
  EXPECT_EQ(TextBetweenLenient(L("(a(b)c)"), L("("), L(")"), pos, false), "a(b");
}

TEST(TextBetweenLenient, SecondTryWithoutDoubleQuotes) {
  std::int64_t pos = 0;
  // The quoted head is not there; without its quotes it is.
  EXPECT_EQ(TextBetweenLenient(L("id=7;"), L("id=''"), L(";"), pos), "7");
  EXPECT_EQ(pos, 6);
  pos = 0;
  // The tail is unescaped the same way, so a quoted value is found.
  EXPECT_EQ(TextBetweenLenient(L("id=\"7\";"), L("id=''"), L("'';"), pos), "7");
  pos = 0;
  // keepQuotes: the apostrophes are taken literally.
  EXPECT_EQ(TextBetweenLenient(L("id=''7'';"), L("id=''"), L("'';"), pos, false, 0, 0, true), "7");
}

TEST(ContainsAnyOrAll, AnyAndAllOverAlternatives) {
  // "[fg]" separates the alternatives; the pairs of apostrophes become double quotes first.
  const LocalText utf8 = UnescapeQuotes(L("charset=UTF-8[fg]charset=''UTF-8''[fg]charset='UTF-8'"));
  // true asks for any alternative; matching ignores case.
  EXPECT_TRUE(ContainsAnyOrAll(L("content=\"text/html; ChArSeT=utf-8\""), utf8, true));
  EXPECT_TRUE(ContainsAnyOrAll(L("charset=\"Utf-8\""), utf8, true));
  EXPECT_FALSE(ContainsAnyOrAll(L("charset=gb2312"), utf8, true));
  // false asks for all alternatives, and the quoted forms are not in the text.
  EXPECT_FALSE(ContainsAnyOrAll(L("charset=utf-8"), utf8, false));
  EXPECT_TRUE(ContainsAnyOrAll(L("AB cd"), L("ab[fg]CD"), false));
  // An empty list has no alternative to match, so "any" is false and "all" is true.
  EXPECT_FALSE(ContainsAnyOrAll(L("anything"), L(""), true));
  EXPECT_TRUE(ContainsAnyOrAll(L("anything"), L(""), false));
}

}  // namespace
}  // namespace xyx
