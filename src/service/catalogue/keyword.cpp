// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/keyword.h"

#include <algorithm>

namespace xyx::service {

namespace {

// Length of the UTF-8 sequence starting at `i`, 0 when it is not well-formed.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // An ASCII character is one byte, except NUL, which catalogue text never holds.
  if (c < 0x80) return c == 0 ? 0 : 1;
  std::size_t n;
  // These bound the second byte; the lead bytes below narrow them to refuse overlong forms,
  // surrogates and code points above U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  // Bytes 0x80 to 0xC1 cannot lead: they are continuation bytes or the start of an overlong
  // two-byte form.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not well-formed.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  // Bytes after the second must be plain continuation bytes, 0x80 to 0xBF.
  for (std::size_t k = 2; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// The characters of well-formed UTF-8 text, as views.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> chars;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = SequenceLength(s, i);
    if (n == 0) n = 1;  // not reached for checked text; keeps the loop finite
    chars.push_back(s.substr(i, n));
    i += n;
  }
  return chars;
}

bool IsWordish(std::string_view ch) {
  // Any first byte of 0x80 or above starts a non-ASCII character, and every such character counts
  // as wordish.
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void AddDistinct(std::vector<std::string>& out, std::string_view piece) {
  if (std::find(out.begin(), out.end(), piece) == out.end()) out.emplace_back(piece);
}

}  // namespace

bool IsCatalogueText(std::string_view text) {
  // Empty text passes.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool CanMatch(std::string_view keyword) {
  return keyword.find('\n') == std::string_view::npos && IsCatalogueText(keyword);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Non-ASCII bytes are left alone, so multibyte characters keep their case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  // Only bytes that are not continuation bytes (10xxxxxx) are counted, one per character, so "é1"
  // counts 2.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string LikeEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // For example, "50%_off" becomes "50\%\_off".
    if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string ContainsPattern(std::string_view keyword) {
  return "%" + LikeEscape(keyword) + "%";
}

bool HasTrigramRun(std::string_view keyword) {
  std::size_t run = 0;
  for (const auto ch : Characters(keyword)) {
    // A character that is not wordish resets the run, so "a-bcd" reaches 3 on "d".
    run = IsWordish(ch) ? run + 1 : 0;
    if (run >= 3) return true;
  }
  return false;
}

namespace {

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool IsVocabularyKeyword(std::string_view keyword) {
  // "ab1" qualifies; "ab" is too short, and "ab c" holds a space.
  return keyword.size() >= kShortestWord &&
         std::all_of(keyword.begin(), keyword.end(), IsAsciiAlnum);
}

void AppendWords(std::string_view text, std::vector<std::string>& out) {
  // UTF-8 continuation and lead bytes are never ASCII, so a byte scan finds the runs.
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsAsciiAlnum(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsAsciiAlnum(text[end])) ++end;
    // Shorter runs are dropped: "Foo-bar42 x" gives "foo" and "bar42".
    if (end - i >= kShortestWord) out.push_back(AsciiLower(text.substr(i, end - i)));
    i = end;
  }
}

std::vector<std::string> KeywordPieces(std::string_view folded, std::size_t most) {
  const auto chars = Characters(folded);
  std::vector<std::string> pieces;
  if (chars.empty()) return pieces;
  // A keyword of one or two characters is its own only piece.
  if (chars.size() <= 2) {
    pieces.emplace_back(folded);
    return pieces;
  }
  const std::size_t pairs = chars.size() - 1;
  // At least one piece is taken even when most is 0, and never more than there are pairs.
  const std::size_t take = std::max<std::size_t>(1, std::min(most, pairs));
  for (std::size_t k = 0; k < take; ++k) {
    // Spread over the keyword: the first pair, the last, and evenly between.
    const std::size_t i = take == 1 ? 0 : k * (pairs - 1) / (take - 1);
    const auto first = chars[i];
    const auto second = chars[i + 1];
    // Adjacent views into `folded` make one span from the first character to the end of the
    // second. A repeated pair, such as "aa" in "aaaa", is kept once.
    AddDistinct(pieces,
                std::string_view(first.data(), second.data() + second.size() - first.data()));
  }
  return pieces;
}

void AppendTextPieces(std::string_view folded, std::vector<std::string>& out) {
  const auto chars = Characters(folded);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    out.emplace_back(chars[i]);
    if (i + 1 < chars.size()) {
      // chars[i] and chars[i + 1] lie next to each other in `folded`, so one span holds both:
      // "abc" gives "a", "ab", "b", "bc", "c".
      out.emplace_back(chars[i].data(), chars[i].size() + chars[i + 1].size());
    }
  }
}

}  // namespace xyx::service
