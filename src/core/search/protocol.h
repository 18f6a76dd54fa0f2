// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The search service's request and reply: the SOAP envelope that carries the keyword and
// the cutting of the result text out of the reply.

#include <optional>
#include <string_view>

#include "core/text/local_text.h"
#include "core/text/typed_text.h"

namespace xyx {

// The request template; its single "*" is the keyword's place.
extern const std::string_view SearchEnvelope;

// The path of the search call on the service's host.
inline constexpr std::string_view kServicePath = "/qvodabmservice.dll/soap/IyxService";

// The service address for a host given as "host" (port 8080) or "host:port".
LocalText ServiceAddress(LocalView host);

// The request body for a keyword and an account (both empty: none). The keyword goes in as
// UTF-8, and each text with "&", "<" and ">" escaped so that nothing can break or rewrite the
// envelope.
Utf8Text BuildSearchRequest(LocalView keyword);
Utf8Text BuildSearchRequestWithAccount(LocalView keyword, Utf8View user, Utf8View password);

// The UTF-8 form of a local text, up to its first zero byte.
Utf8Text ToUtf8Bytes(LocalView text);

// The text between the first `head` at or after the 1-based `position` and the first `tail`
// after it, letter case exact; `position` moves past the tail. Nothing found gives the empty
// text and leaves `position` as it was. TextBetween's rules otherwise (an empty head or tail
// stands for the start or end of the text).
LocalText CutBetween(LocalView text, LocalView head, LocalView tail, int skipAfterHead,
                     int trimBeforeTail, long long& position);

// The exact start marker of the result text, and the end tag that closes it.
const LocalText& ResultHead();
inline constexpr std::string_view kResultTail = "</return>";

// The content of the reply's first return element written with the exact start marker, as a
// view into the reply; nothing when the reply has no such element.
std::optional<LocalView> ResultTextView(LocalView reply);

// The result text of a reply: when the reply holds the exact start marker, the cut between it
// and the first "</return>" after it (nothing without that); otherwise the text of the first
// element whose local name is "return" (see ReturnElementText), as standard SOAP toolkits write
// it. Nothing when the reply holds neither.
std::optional<LocalText> ResultText(LocalView reply);

// The result text of a reply; empty when there is none.
LocalText ExtractResultText(LocalView reply);

}  // namespace xyx
