// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// GB18030 and UTF-16 by tables that iconv fills one block at a time, on first use: a short
// conversion pays only for the blocks of the characters it meets, a long one runs at table
// speed. The tables hold what iconv's own conversion gives, byte for byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace xyx {

// The GB18030 bytes of a BMP code point in the low `length` bytes of `bytes` (first byte
// lowest); a length of 0 for a code point without a form (the surrogates).
struct Gb18030Form {
  std::uint32_t bytes;
  std::uint8_t length;
};
Gb18030Form Gb18030Of(char16_t codePoint);

// The GB18030 bytes of a code point beyond the BMP (U+10000 to U+10FFFF).
std::string Gb18030BeyondBmp(char32_t codePoint);

// Appends the UTF-16 form of local text (GB18030). An invalid or incomplete sequence gives
// U+FFFD and is stepped over by one byte, as the lenient iconv conversion does.
void AppendGb18030AsUtf16(std::string_view local, std::u16string& out);

// Appends the GB18030 form of UTF-16 text; a lone surrogate becomes "?".
void AppendUtf16AsGb18030(std::u16string_view utf16, std::string& out);

}  // namespace xyx
