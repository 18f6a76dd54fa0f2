// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/utf8_to_gb18030.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/memory.h"
#include "core/text/gb18030_table.h"

namespace xyx {

namespace {

bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  // Written through a small buffer: sizing the output for the worst case (a two-byte UTF-8
  // character may take four bytes) would zero-fill and fault in twice the input.
  std::string out;
  out.reserve(n + 16);  // Chinese text shrinks by a third; only rare characters grow
  AdviseLargeBuffer(out.data(), out.capacity());
  constexpr std::size_t kChunk = 64 * 1024;
  unsigned char chunk[kChunk + 16];
  unsigned char* o = chunk;
  std::size_t w = 0;
  std::size_t i = 0;
  while (i < n) {
    if (w >= kChunk) {
      out.append(reinterpret_cast<const char*>(chunk), w);
      w = 0;
    }
    // ASCII runs eight bytes at a time.
    while (i + 8 <= n && w < kChunk) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      std::memcpy(o + w, &word, 8);
      i += 8;
      w += 8;
    }
    if (i >= n) break;
    const unsigned char c = p[i];
    if (c < 0x80) {
      o[w++] = c;
      ++i;
      continue;
    }
    char32_t cp;
    // Three-byte sequences first: nearly all Chinese text is made of them.
    if (c >= 0xE1 && c <= 0xEF && c != 0xED && i + 2 < n && Continuation(p[i + 1]) &&
        Continuation(p[i + 2])) {
      cp = (static_cast<char32_t>(c & 0x0F) << 12) | (static_cast<char32_t>(p[i + 1] & 0x3F) << 6) |
           (p[i + 2] & 0x3F);
      i += 3;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (i + 1 >= n || !Continuation(p[i + 1])) return std::nullopt;
      cp = (static_cast<char32_t>(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (i + 2 >= n || !Continuation(p[i + 1]) || !Continuation(p[i + 2])) return std::nullopt;
      if ((c == 0xE0 && p[i + 1] < 0xA0) || (c == 0xED && p[i + 1] > 0x9F)) return std::nullopt;
      cp = (static_cast<char32_t>(c & 0x0F) << 12) | (static_cast<char32_t>(p[i + 1] & 0x3F) << 6) |
           (p[i + 2] & 0x3F);
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (i + 3 >= n || !Continuation(p[i + 1]) || !Continuation(p[i + 2]) ||
          !Continuation(p[i + 3])) {
        return std::nullopt;
      }
      if ((c == 0xF0 && p[i + 1] < 0x90) || (c == 0xF4 && p[i + 1] > 0x8F)) return std::nullopt;
      cp = (static_cast<char32_t>(c & 0x07) << 18) |
           (static_cast<char32_t>(p[i + 1] & 0x3F) << 12) |
           (static_cast<char32_t>(p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
      i += 4;
    } else {
      return std::nullopt;
    }
    if (cp < 0x10000) {
      const Gb18030Form form = Gb18030Of(static_cast<char16_t>(cp));
      if (form.length == 0) return std::nullopt;
      std::memcpy(o + w, &form.bytes, 4);  // the room is there; only `length` bytes count
      w += form.length;
    } else {
      const std::string beyond = Gb18030BeyondBmp(cp);
      std::memcpy(o + w, beyond.data(), std::min<std::size_t>(beyond.size(), 4));
      w += std::min<std::size_t>(beyond.size(), 4);
    }
  }
  out.append(reinterpret_cast<const char*>(chunk), w);
  return out;
}

}  // namespace xyx
