// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the result out of replies written by SOAP toolkits, which name the result element
// with a prefix (<tns:return>), without a type attribute, or both.

#include <optional>
#include <string_view>

#include "core/text/typed_text.h"

namespace xyx {

// The text of the reply's first element whose local name is "return", whatever its prefix and
// attributes, up to the end tag of the same name: character data as written (references are
// left for the field reader to resolve), CDATA sections as their literal text with each "&"
// written "&amp;" so that the field reader gives it back unchanged, comments, processing
// instructions and the tags of any child elements dropped. An empty element gives the empty
// text. Nothing when the reply holds no such element or does not close it.
std::optional<LocalText> ReturnElementText(LocalView reply);

}  // namespace xyx
