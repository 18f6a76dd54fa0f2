// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/safe_text.h"

#include "core/text/encoding.h"

#include <string>
#include <string_view>

namespace xyx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `at` and its length; U+FFFD and one byte for anything that is not UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
char32_t NextCodePoint(std::string_view s, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
    least = 0x10000;
  } else {
    return kReplacement;
  }
  if (at + need >= s.size()) return kReplacement;
  for (std::size_t k = 1; k <= need; ++k) {
    const unsigned char c = byte(at + k);
    if ((c & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  length = need + 1;
  return cp;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

Utf8Text PlainLine(Utf8View text, std::size_t maxCharacters) {
  const std::string_view s = text.view();
  std::string out;
  std::size_t kept = 0;
  bool pendingSpace = false;
  for (std::size_t at = 0, length = 0; at < s.size(); at += length) {
    const char32_t cp = NextCodePoint(s, at, length);
    if (cp == ' ' || IsControl(cp) || cp == 0x2028 || cp == 0x2029) {
      pendingSpace = !out.empty();
      continue;
    }
    // A space and the next character both count.
    if (kept + (pendingSpace ? 2 : 1) > maxCharacters) {
      out += "\xE2\x80\xA6";  // …
      break;
    }
    if (pendingSpace) {
      out += ' ';
      ++kept;
      pendingSpace = false;
    }
    AppendUtf8(out, cp);
    ++kept;
  }
  return Utf8Text(std::move(out));
}

Utf8Text TerminalText(Utf8View text, bool breaksAsSpaces) {
  const std::string_view s = text.view();
  std::string out;
  out.reserve(s.size());
  // Runs of what stays as it is go out whole; only what changes is written one by one.
  std::size_t run = 0;
  const auto flush = [&](std::size_t end) { out.append(s.substr(run, end - run)); };
  for (std::size_t at = 0, length = 0; at < s.size(); at += length) {
    const auto byte = static_cast<unsigned char>(s[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      length = 1;
      continue;
    }
    const char32_t cp = NextCodePoint(s, at, length);
    const bool breakAsSpace = breaksAsSpaces && (cp == '\t' || cp == '\r' || cp == '\n');
    if (!breakAsSpace && !IsControl(cp) && cp != kReplacement) continue;
    flush(at);
    if (breakAsSpace) {
      out += ' ';
    } else {
      AppendUtf8(out, kReplacement);
    }
    run = at + length;
  }
  flush(s.size());
  return Utf8Text(std::move(out));
}

}  // namespace xyx
