// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Picking pieces out of markup: the text between a head and a tail, and whether a text holds
// any (or all) of a list of alternatives. Every search ignores ASCII letter case and steps over
// double-byte characters whole. Positions passed in and out count bytes from 1.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text/local_text.h"
#include "core/text/typed_text.h"

namespace xyx {

// "#垣禾头#" and "#垣禾尾#": an empty head or tail stands for the beginning or end of the text.
inline constexpr LocalView HeadMarker{std::string_view{"#\xD4\xAB\xBA\xCC\xCD\xB7#", 8}};
inline constexpr LocalView TailMarker{std::string_view{"#\xD4\xAB\xBA\xCC\xCE\xB2#", 8}};

// Separates the alternatives of one alternative list.
inline constexpr LocalView kAlternativeSeparator{"[fg]"};

// Constants write a double quote as two apostrophes; this turns each pair into one '"'.
LocalText UnescapeQuotes(LocalView text);

// The text between the first `head` at or after *startPosition and the first `tail` after it
// (or, backwards, the last pair before *startPosition). On success *startPosition moves past
// the tail (forwards) or to the head (backwards); otherwise it is left alone. The result drops
// `skipAfterHead` bytes after the head and `dropBeforeTail` bytes before the tail. Letters
// compare ignoring ASCII case unless `mode` says otherwise.
LocalText TextBetween(LocalView source, LocalView head, LocalView tail, int skipAfterHead = 0,
                      int dropBeforeTail = 0, std::int64_t* startPosition = nullptr,
                      bool backwards = false, bool unescape = false, Case mode = Case::IgnoreAscii);

// The forward search of TextBetween as a view into `source`, for a head and a tail that are
// both given (no markers): nothing when no pair is found, an empty view when the pair holds
// nothing. *startPosition as in TextBetween.
std::optional<LocalView> TextBetweenView(LocalView source, LocalView head, LocalView tail,
                                         int skipAfterHead = 0, int dropBeforeTail = 0,
                                         std::int64_t* startPosition = nullptr,
                                         Case mode = Case::IgnoreAscii);

// Like TextBetween, with quotes unescaped unless `keepQuotes`, an optional tail-first search
// (the innermost pair around the first tail), and a second try with every '"' removed from head
// and tail when the first finds nothing.
LocalText TextBetweenLenient(LocalView source, LocalView head, LocalView tail,
                             std::int64_t& startPosition, bool tailFirst = false,
                             int skipAfterHead = 0, int dropBeforeTail = 0,
                             bool keepQuotes = false);

// With `any`: whether at least one alternative of `list` occurs in `text`; without: whether
// all of them do. A list without alternatives gives false for any and true for all.
bool ContainsAnyOrAll(LocalView text, LocalView list, bool any);

}  // namespace xyx
