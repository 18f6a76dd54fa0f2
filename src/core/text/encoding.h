// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Conversions between local text (GB18030), UTF-8 and UTF-16. All are lenient: a byte
// sequence that cannot be read becomes U+FFFD (or "?" where no replacement character
// exists), so a conversion never fails and never drops the rest of the text.

#include <string>
#include <string_view>

#include "core/text/local_text.h"
#include "core/text/typed_text.h"

namespace xyx {

std::u16string LocalToUtf16(LocalView local);
LocalText Utf16ToLocalText(std::u16string_view utf16);
Utf8Text LocalToUtf8(LocalView local);
// Appends a code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
LocalText Utf8ToLocalText(Utf8View utf8);
Utf8Text Utf16ToUtf8(std::u16string_view utf16);

// The local form of one Unicode code point; empty for a surrogate, zero or a value above
// U+10FFFF.
LocalText CodePointToLocal(char32_t cp);

}  // namespace xyx
