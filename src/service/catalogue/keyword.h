// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What both catalogues make of a search keyword, so that they match alike: a keyword is found
// as a substring of a name or an actor, ASCII letters compared without case and every other
// character exactly; "%", "_" and "\" are plain characters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xyx::service {

// Well-formed UTF-8 without NUL.
bool IsCatalogueText(std::string_view text);

// Whether a keyword can match at all: catalogue fields are UTF-8 text without NUL, and no
// field holds a line feed (the import reads one entry a line).
bool CanMatch(std::string_view keyword);

std::string AsciiLower(std::string_view text);

// Number of UTF-8 characters.
std::size_t CharCount(std::string_view text);

// `text` with "%", "_" and "\" escaped by "\" for LIKE ... ESCAPE '\'.
std::string LikeEscape(std::string_view text);

// "%keyword%" for LIKE, escaped.
std::string ContainsPattern(std::string_view keyword);

// Whether a trigram index can narrow a search for the keyword: it holds three consecutive
// characters that are letters or digits (ASCII ones, or any non-ASCII character).
bool HasTrigramRun(std::string_view keyword);

// The vocabulary's words are the maximal runs of ASCII letters and digits in a text, letters
// folded to lower case, of at least kShortestWord characters. Any occurrence of a keyword made of
// such characters alone lies inside one of them, so the entries holding a word that contains the
// keyword are all the entries that can match it.
inline constexpr std::size_t kShortestWord = 3;

// Whether a keyword can be matched through the vocabulary: ASCII letters and digits alone, at
// least kShortestWord of them.
bool IsVocabularyKeyword(std::string_view keyword);

// The words of `text` appended to `out` (repeats too), folded.
void AppendWords(std::string_view text, std::vector<std::string>& out);

// The pieces of one or two characters that every entry matching the folded keyword holds: the
// keyword itself when it has one or two characters, else a spread of its two-character pieces
// (at most `most`). Distinct, in keyword order.
std::vector<std::string> KeywordPieces(std::string_view folded, std::size_t most = 8);

// Every piece of one and of two characters in `folded`, appended to `out` (repeats too).
void AppendTextPieces(std::string_view folded, std::vector<std::string>& out);

}  // namespace xyx::service
