// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Conversions of user-typed text into regular-expression patterns.

#include <string>
#include <string_view>

#include "core/text/local_text.h"

namespace xyx {

// "*" becomes ".*", "?" becomes ".?", "|" separates alternatives, the regex characters
// \ ^ $ + . { } [ ] = ( ) " match themselves.
std::string WildcardToPattern(std::string_view text);

// Escapes every character that could mean something in a pattern, "|" included.
std::string EscapeAll(std::string_view text);

// Like EscapeAll but leaves "|" free, so the text is a list of literal alternatives.
std::string EscapeKeepAlternation(std::string_view text);

}  // namespace xyx
