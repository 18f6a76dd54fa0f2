// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/local_text.h"

#include <algorithm>
#include <cstring>

namespace xyx {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Needs pos + needle.size() <= hay.size(), which FindText keeps through its `last`. When folding,
// the needle is walked by character: a double-byte character is compared exactly and skipped
// whole, so its second byte is never folded.
bool EqualAt(std::string_view hay, std::size_t pos, std::string_view needle, Case mode) {
  if (mode == Case::Exact) return std::memcmp(hay.data() + pos, needle.data(), needle.size()) == 0;
  // Only ASCII letters fold; the second byte of a double-byte character must match exactly.
  for (std::size_t k = 0; k < needle.size(); ++k) {
    if (IsLeadByte(needle[k]) && k + 1 < needle.size()) {
      if (hay[pos + k] != needle[k] || hay[pos + k + 1] != needle[k + 1]) return false;
      ++k;
    } else if (LowerAscii(hay[pos + k]) != LowerAscii(needle[k])) {
      return false;
    }
  }
  return true;
}

// Next candidate position whose first byte could start `needle`.
std::size_t NextCandidate(std::string_view hay, char first, std::size_t from, Case mode) {
  // The result may be a second byte, which FindText then checks. In IgnoreAscii mode memchr can
  // look for only one byte, so a letter is scanned for in both cases: 'G' looks for 'g' and 'G'.
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  if (mode == Case::Exact || !letter) {
    const void* p = std::memchr(hay.data() + from, first, hay.size() - from);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - hay.data()) : npos;
  }
  const char lo = LowerAscii(first);
  const char up = static_cast<char>(lo - 'a' + 'A');
  for (std::size_t i = from; i < hay.size(); ++i) {
    if (hay[i] == lo || hay[i] == up) return i;
  }
  return npos;
}

}  // namespace

// Counts the high bytes just before `pos`, back to `from` at most. In 'A' B0 A1 C4, pos 3 follows
// two, so it starts a character; pos 2 follows one, so it is a second byte.
bool IsCharStart(std::string_view text, std::size_t from, std::size_t pos) {
  std::size_t high = 0;
  std::size_t i = pos;
  while (i > from && IsLeadByte(text[i - 1])) {
    --i;
    ++high;
  }
  return high % 2 == 0;
}

std::size_t FindText(std::string_view hay, std::string_view needle, std::size_t from, Case mode) {
  if (from > hay.size()) return npos;
  if (needle.empty()) return from;
  // Checked first so that `last` below cannot wrap below zero.
  if (needle.size() > hay.size() - from) return npos;
  const std::size_t last = hay.size() - needle.size();
  std::size_t boundary = from;  // a known character start at or before the candidate
  std::size_t pos = from;
  // `boundary` limits each IsCharStart scan to the bytes since the last known start. After a
  // failed match the search skips the whole character.
  while (pos <= last) {
    pos = NextCandidate(hay, needle[0], pos, mode);
    if (pos == npos || pos > last) return npos;
    if (IsCharStart(hay, boundary, pos)) {
      if (EqualAt(hay, pos, needle, mode)) return pos;
      boundary = pos;
      pos += CharLength(hay, pos);
    } else {
      boundary = pos + 1;  // pos is a second byte, so the byte after it starts a character
      pos += 1;
    }
  }
  return npos;
}

// Each FindText sees only the first `end` bytes, so a hit ends by `end`. Resuming one character on
// finds overlaps: "aa" in "aaa" with end 3 hits 0, then 1, and gives 1. No hit gives npos.
std::size_t FindLastText(std::string_view hay, std::string_view needle, std::size_t end,
                         Case mode) {
  end = std::min(end, hay.size());
  std::size_t found = npos;
  std::size_t pos = 0;
  while ((pos = FindText(hay.substr(0, end), needle, pos, mode)) != npos) {
    found = pos;
    if (pos >= end) break;
    pos += needle.empty() ? 1 : CharLength(hay, pos);
    if (pos > end) break;
  }
  return found;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                       Case mode) {
  // FindText finds an empty needle at `pos` itself, so the loop would never advance.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = FindText(text, from, pos, mode);
    if (hit == npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // Scanning resumes past the match: "aa" by "b" in "aaa" gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> fields;
  // Guarded as in ReplaceAll; an empty text then gives no field.
  if (separator.empty()) {
    if (!text.empty()) fields.emplace_back(text);
    return fields;
  }
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = FindText(text, separator, pos);
    if (hit == npos) break;
    fields.emplace_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  // "a,,b," split by "," gives "a", "", "b".
  if (pos < text.size()) fields.emplace_back(text.substr(pos));
  return fields;
}

std::string BytesToText(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  return std::string(zero == npos ? bytes : bytes.substr(0, zero));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  // Stepping by character keeps a second byte in the letter range, such as 0x41, as it is.
  for (std::size_t i = 0; i < out.size(); i += CharLength(out, i)) out[i] = LowerAscii(out[i]);
  return out;
}

}  // namespace xyx
