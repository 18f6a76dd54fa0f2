// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Text from outside (the service, a reply) made safe to show: on one line of a status bar, or
// on a terminal, where control characters are commands rather than text.

#include <cstddef>

#include "core/text/typed_text.h"

namespace xyx {

// Control characters (U+0000 to U+001F and U+007F to U+009F) and the line and paragraph
// separators become spaces, each run of white space one space, none is left at either end, and
// at most `maxCharacters` characters are kept, a cut marked by "…". Bytes that are not UTF-8
// become U+FFFD.
Utf8Text PlainLine(Utf8View text, std::size_t maxCharacters);

// Every control character (U+0000 to U+001F and U+007F to U+009F) becomes U+FFFD, so that a
// terminal shows it instead of obeying it; with `breaksAsSpaces`, tab, CR and LF become spaces
// instead. Bytes that are not UTF-8 become U+FFFD too.
Utf8Text TerminalText(Utf8View text, bool breaksAsSpaces);

}  // namespace xyx
