// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/encoding.h"

#include <cstring>

#include "core/text/gb18030_table.h"
#include "core/text/iconv_converter.h"
#include "core/text/utf8_to_gb18030.h"

namespace xyx {

namespace {

// Scans the bytes and returns false as soon as IsLeadByte flags one; an empty view counts as
// ASCII, so the callers' fast paths copy it unchanged.
bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (IsLeadByte(c)) return false;
  }
  return true;
}

// Views the UTF-16 units as raw bytes in the host's byte order, two bytes per unit, which is the
// input that the Charset::Utf16Host converter reads.
std::string_view BytesOf(std::u16string_view utf16) {
  return std::string_view(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
}

// U+FFFD in GB18030 and in UTF-8.
constexpr std::string_view kLocalReplacement{"\x84\x31\xA4\x37", 4};
constexpr std::string_view kUtf8Replacement{"\xEF\xBF\xBD", 3};

}  // namespace

std::u16string LocalToUtf16(LocalView local) {
  const std::string_view bytes = local.view();
  std::u16string out;
  if (IsAscii(bytes)) {
    // Each ASCII byte widens to the UTF-16 unit of the same value.
    out.assign(bytes.begin(), bytes.end());
    return out;
  }
  AppendGb18030AsUtf16(bytes, out);
  return out;
}

LocalText Utf16ToLocalText(std::u16string_view utf16) {
  bool ascii = true;
  for (char16_t u : utf16) {
    if (u >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Every unit is below 0x80 here, so narrowing each one to a char keeps its value.
  if (ascii) return LocalText(std::string(utf16.begin(), utf16.end()));
  // A lone surrogate is the only thing GB18030 cannot hold; it becomes "?".
  std::string local;
  AppendUtf16AsGb18030(utf16, local);
  return LocalText(std::move(local));
}

// For example, U+00E9 takes the two-byte branch: 0xC0|(0xE9>>6) gives 0xC3, and 0x80|(0xE9&0x3F)
// gives 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

Utf8Text LocalToUtf8(LocalView local) {
  if (IsAscii(local.view())) return Utf8Text(local.view());
  // Through the GB18030 table (iconv's own characters and replacements, a byte at a time, and
  // many times faster), then written as UTF-8.
  std::u16string units;
  AppendGb18030AsUtf16(local.view(), units);
  std::string out;
  out.reserve(units.size() * 3);
  // The table yields UTF-16, so surrogate pairs are rejoined here before writing UTF-8, because
  // UTF-8 encodes code points rather than units.
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      // For example, D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600; the ++i consumes the
      // low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      // A surrogate with no partner cannot be written as UTF-8, so it becomes U+FFFD.
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return Utf8Text(std::move(out));
}

LocalText Utf8ToLocalText(Utf8View utf8) {
  if (IsAscii(utf8.view())) return LocalText(utf8.view());
  // Valid text through the table (the same bytes as iconv's, faster); only text that needs
  // replacements takes the lenient path.
  if (auto converted = Utf8ToGb18030(utf8.view())) return LocalText(std::move(*converted));
  // This path is reached only when the table conversion returned nothing, and the converter writes
  // the GB18030 form of U+FFFD in place of unreadable input.
  return LocalText(CachedConverter(Charset::Local, Charset::Utf8)
                       .ConvertLenient(utf8.view(), kLocalReplacement, 1));
}

Utf8Text Utf16ToUtf8(std::u16string_view utf16) {
  return Utf8Text(CachedConverter(Charset::Utf8, Charset::Utf16Host)
                      .ConvertLenient(BytesOf(utf16), kUtf8Replacement, 2));
}

LocalText CodePointToLocal(char32_t cp) {
  // These values have no character, so the result is empty rather than a replacement.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  if (cp < 0x80) return LocalText(std::string(1, static_cast<char>(cp)));
  std::u16string units;
  if (cp < 0x10000) {
    units.push_back(static_cast<char16_t>(cp));
  } else {
    // For example, U+1F600 gives v = 0xF600, which splits into the units D83D and DE00.
    const char32_t v = cp - 0x10000;
    units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
  }
  return Utf16ToLocalText(units);
}

}  // namespace xyx
