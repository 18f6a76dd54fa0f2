// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Local text (GB18030 bytes) at the edge of the Qt controls: a control's text comes in and
// goes out through these conversions and nowhere else.

#include <QString>
#include <string>
#include <string_view>

#include "core/text/encoding.h"
#include "core/text/typed_text.h"

namespace xyx {

inline QString FromUtf16(std::u16string_view units) {
  return QString(reinterpret_cast<const QChar*>(units.data()),
                 static_cast<qsizetype>(units.size()));
}

// The string's UTF-16 units, valid while it is unchanged.
inline std::u16string_view Utf16View(const QString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<std::size_t>(text.size()));
}

inline QString FromLocal(LocalView text) {
  return FromUtf16(LocalToUtf16(text));
}

inline LocalText ToLocal(const QString& text) {
  return Utf16ToLocalText(Utf16View(text));
}

inline QString FromUtf8(Utf8View text) {
  return QString::fromUtf8(text.view().data(), static_cast<qsizetype>(text.size()));
}

}  // namespace xyx
