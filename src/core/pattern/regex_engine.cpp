// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pattern/regex_engine.h"

#include "core/text/encoding.h"

namespace xyx {

// The object is always available here, so there is no registration retry to fall back on.
RegexEngine::RegexEngine() : regExp_(std::make_shared<RegExpObject>()) {}

RegexEngine::~RegexEngine() = default;
RegexEngine::RegexEngine(const RegexEngine& other) = default;
RegexEngine& RegexEngine::operator=(const RegexEngine& other) = default;

// Every string crosses into the object as UTF-16 converted from local text, and comes back through
// VariantToText.
std::u16string RegexEngine::TextToVariant(std::string_view text) {
  return LocalToUtf16(LocalView(text));
}

// A missing value and an empty match both come out as an empty string.
std::string RegexEngine::VariantToText(const RegexVariant& value) {
  return value ? Utf16ToLocalText(*value).str() : std::string();
}

bool RegexEngine::SetPattern(std::string_view newPattern, bool caseSensitive, bool singleLine,
                             bool firstMatchOnly) {
  // Example: caseSensitive false, singleLine true and firstMatchOnly false give 1 | 0 | 4 = 5.
  const std::int32_t f = (caseSensitive ? 0 : 1) | (singleLine ? 0 : 2) | (firstMatchOnly ? 0 : 4);
  // When nothing changed, the object receives no write at all, so its PropertyWrites stays the
  // same. An empty pattern still differs from a cached non-empty one, so it goes on and writes
  // only the switches.
  if (newPattern == pattern_ && f == flags_) return true;
  // An empty pattern is never written: the object keeps the one it has.
  if (!newPattern.empty()) {
    pattern_.assign(newPattern);
    if (regExp_) regExp_->SetPattern(TextToVariant(newPattern));
  }
  flags_ = f;
  if (regExp_) {
    // All three switches are written whenever anything changed. The object marks itself for
    // recompiling only when ignore case or multiline actually differs.
    regExp_->SetIgnoreCase(f & 1);
    regExp_->SetMultiline(f & 2);
    regExp_->SetGlobal(f & 4);
  }
  // Every path returns true, so callers that test the result always go on.
  return true;
}

int RegexEngine::FindMatches(std::string_view subject) {
  if (!regExp_) {
    matches_.reset();
    return 0;
  }
  // The converted temporary lives until the end of this full expression, so the view stays valid
  // for the whole call.
  return FindMatches(std::u16string_view(TextToVariant(subject)));
}

int RegexEngine::FindMatches(std::u16string_view subject) {
  if (!regExp_) {
    matches_.reset();
    return 0;
  }
  // Refill the kept collection in place unless a copy of this engine still reads it.
  if (!matches_ || matches_.use_count() != 1) matches_ = std::make_shared<MatchCollection>();
  // On a rejected pattern or a failed match, ExecuteInto empties the collection, so the count is
  // 0.
  regExp_->ExecuteInto(subject, *matches_);
  return matches_->Count();
}

int RegexEngine::SetPatternAndFind(std::string_view newPattern, std::string_view subject,
                                   bool caseSensitive, bool singleLine, bool firstMatchOnly) {
  if (!SetPattern(newPattern, caseSensitive, singleLine, firstMatchOnly)) return 0;
  return FindMatches(subject);
}

int RegexEngine::MatchCount() const {
  return matches_ ? matches_->Count() : 0;
}

std::optional<Match> RegexEngine::MatchItem(int matchIndex) const {
  // Match 1 is item 0 of the collection. An index of 0 or less, or any index before the first
  // FindMatches, gives nothing.
  if (!matches_ || matchIndex < 1) return std::nullopt;
  return matches_->Item(matchIndex - 1);
}

RegexVariant RegexEngine::MatchValue(int matchIndex, int subIndex) const {
  const std::optional<Match> m = MatchItem(matchIndex);
  if (!m) return std::nullopt;
  if (subIndex <= 0) return m->Value();
  // Group 1 is at SubMatches index 0. A group that took no part in the match gives nothing.
  return m->SubMatches().Item(subIndex - 1);
}

std::string RegexEngine::MatchText(int matchIndex, int subIndex) const {
  return VariantToText(MatchValue(matchIndex, subIndex));
}

std::string RegexEngine::SubMatchText(int matchIndex, int subIndex) const {
  return VariantToText(MatchValue(matchIndex, subIndex));
}

std::string RegexEngine::ReplaceMatches(std::string_view subject, std::string_view replacement,
                                        std::optional<std::string_view> newPattern,
                                        bool caseSensitive, bool singleLine, bool firstMatchOnly) {
  // Replacing leaves matches_ untouched, so the match accessors still read the last FindMatches.
  if (newPattern) SetPattern(*newPattern, caseSensitive, singleLine, firstMatchOnly);
  if (!regExp_) return std::string();
  return VariantToText(regExp_->Replace(TextToVariant(subject), TextToVariant(replacement)));
}

bool RegexEngine::TestMatch(std::string_view subject) {
  return regExp_ && regExp_->Test(TextToVariant(subject));
}

std::string RegexEngine::GetPattern() const {
  return pattern_;
}

int RegexEngine::SubMatchCount() const {
  // Only the first match is read, so with no matches the result is 0 even if the pattern has
  // groups.
  const std::optional<Match> m = MatchItem(1);
  return m ? m->SubMatches().Count() : 0;
}

int RegexEngine::MatchLength(int matchIndex, int subIndex) const {
  if (subIndex > 0) {
    const RegexVariant v = MatchValue(matchIndex, subIndex);
    // A surrogate pair counts as two units here.
    return v ? static_cast<int>(v->size()) : 0;
  }
  const std::optional<Match> m = MatchItem(matchIndex);
  return m ? m->Length() : 0;
}

int RegexEngine::MatchByteLength(int matchIndex, int subIndex) const {
  const RegexVariant v = MatchValue(matchIndex, subIndex);
  // The text is converted back to local text first, so the byte count depends on the local
  // encoding, unlike MatchLength.
  return v ? static_cast<int>(VariantToText(v).size()) : 0;
}

}  // namespace xyx
