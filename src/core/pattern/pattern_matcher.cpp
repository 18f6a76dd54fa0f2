// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pattern/pattern_matcher.h"

#include "core/pattern/wildcard.h"

namespace xyx {

// The three conversions are qualified with xyx:: because an unqualified name would find these
// members and call them recursively.
std::string PatternMatcher::WildcardToPattern(std::string_view text) const {
  return xyx::WildcardToPattern(text);
}

std::string PatternMatcher::EscapeAll(std::string_view text) const {
  return xyx::EscapeAll(text);
}

std::string PatternMatcher::EscapeKeepAlternation(std::string_view text) const {
  return xyx::EscapeKeepAlternation(text);
}

// This reads the matches of the last FindMatches, so it must follow one. Indexes are 1-based, and
// the engine's default subIndex of 0 gives the whole match.
std::string PatternMatcher::MatchText(int matchIndex) const {
  return engine_.MatchText(matchIndex);
}

std::string PatternMatcher::SubMatchText(int matchIndex, int subIndex) const {
  return engine_.SubMatchText(matchIndex, subIndex);
}

// Each call replaces the matches kept by the previous one, here and in the UTF-16 overload.
int PatternMatcher::FindMatches(std::string_view subject) {
  return engine_.FindMatches(subject);
}

int PatternMatcher::FindMatches(std::u16string_view subject) {
  return engine_.FindMatches(subject);
}

std::string PatternMatcher::ReplaceMatches(std::string_view subject, std::string_view replacement) {
  return engine_.ReplaceMatches(subject, replacement);
}

// Each positive switch is passed inverted into the engine's negative one. With all three defaults
// on, the engine is called with (false, false, false), which it packs as flags 7.
bool PatternMatcher::SetPattern(std::string_view pattern, bool ignoreCase, bool multiline,
                                bool global) {
  return engine_.SetPattern(pattern, !ignoreCase, !multiline, !global);
}

std::string PatternMatcher::GetPattern() const {
  return engine_.GetPattern();
}

int PatternMatcher::MatchCount() const {
  return engine_.MatchCount();
}

int PatternMatcher::SubMatchCount() const {
  return engine_.SubMatchCount();
}

}  // namespace xyx
