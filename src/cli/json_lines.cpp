// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "json_lines.h"

namespace xyx::cli {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  // The lambda does no bounds check: byte(0) is in range because the caller's loop keeps i below
  // the size, and later bytes are read only after the length check below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t length;
  // The second byte's range is narrowed per lead byte: E0 needs A0..BF (no overlong three-byte
  // form), ED needs 80..9F (no surrogates), F0 needs 90..BF (no overlong four-byte form), F4 needs
  // 80..8F (nothing above U+10FFFF); C0, C1 and F5..FF fall to the final else.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid, so each of its bytes becomes
  // U+FFFD on its own.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(k);
    // Example: E4 B8 AD starts with cp = 4, then (4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D
    // = 0x4E2D, and 3 is returned.
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  return length;
}

void AppendUnicodeEscape(std::string& out, char32_t cp) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

// The leading comma means this can only follow the object's first member, which JsonLine writes by
// hand.
void AppendField(std::string& out, std::string_view key, std::string_view text) {
  out += ",\"";
  out += key;
  out += "\":";
  AppendJsonString(out, text);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, i, cp);
    // Only one byte is skipped, so the bytes after it are tried again: "\xE4\xB8A" gives U+FFFD,
    // U+FFFD, then "A".
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for each byte that starts no sequence
      ++i;
      continue;
    }
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Besides C0 controls this catches DEL, the C1 range and the two Unicode line and
        // paragraph separators, none of which has a short escape.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
          AppendUnicodeEscape(out, cp);
        } else {
          // A valid sequence is copied as its original bytes, not re-encoded from cp.
          out.append(text.substr(i, length));
        }
    }
    i += length;
  }
  out += '"';
}

// "name" is written first without AppendField because AppendField always begins with a comma; size
// goes out as a bare number, not a string.
std::string JsonLine(const JsonRow& row) {
  std::string out = "{\"name\":";
  AppendJsonString(out, row.name);
  out += ",\"size\":";
  out += std::to_string(row.size);
  AppendField(out, "size_text", row.sizeText);
  AppendField(out, "actor", row.actor);
  AppendField(out, "hash", row.hash);
  AppendField(out, "address", row.address);
  // A null pointer leaves the "sources" key out entirely, while an empty vector gives
  // "sources":[].
  if (row.sources) {
    out += ",\"sources\":[";
    for (std::size_t i = 0; i < row.sources->size(); ++i) {
      if (i > 0) out += ',';
      AppendJsonString(out, (*row.sources)[i]);
    }
    out += ']';
  }
  out += "}\n";
  return out;
}

}  // namespace xyx::cli
