// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// PatternMatcher: the face of RegexEngine that the locate command uses. Its switches are
// positive (ignore case, multiline, global), all on when not given, and it offers the three
// wildcard conversions alongside.

#include <string>
#include <string_view>

#include "core/pattern/regex_engine.h"
#include "core/text/local_text.h"

namespace xyx {

class PatternMatcher {
 public:
  PatternMatcher() = default;
  ~PatternMatcher() = default;
  PatternMatcher(const PatternMatcher&) = default;  // copies the engine, sharing its object
  PatternMatcher& operator=(const PatternMatcher&) = default;

  std::string WildcardToPattern(std::string_view text) const;
  std::string EscapeAll(std::string_view text) const;
  std::string EscapeKeepAlternation(std::string_view text) const;
  std::string MatchText(int matchIndex) const;
  std::string SubMatchText(int matchIndex, int subIndex) const;
  int FindMatches(std::string_view subject);
  // The same for text already in UTF-16: no conversion, and no allocation once the engine's
  // buffers have grown to the longest subject.
  int FindMatches(std::u16string_view subject);
  std::string ReplaceMatches(std::string_view subject, std::string_view replacement = {});
  bool SetPattern(std::string_view pattern, bool ignoreCase = true, bool multiline = true,
                  bool global = true);
  std::string GetPattern() const;
  int MatchCount() const;
  int SubMatchCount() const;

  const RegexEngine& Engine() const { return engine_; }

 private:
  RegexEngine engine_;
};

}  // namespace xyx
