// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What one page access sends and how it reads the reply: the options of AccessWebPage and
// AccessWebPageBytes, and the one translation of the original argument conventions (sentinel
// values for "keep", "the current user's proxy" and the encodings) into them.

#include <chrono>
#include <optional>
#include <string_view>

#include "core/text/typed_text.h"
#include "core/web/decode_text.h"

namespace xyx {

// How AccessWebPage turns the response body into its text.
enum class ReplyText {
  Decoded,     // DecodeText with the options' encoding
  RawBytes,    // the body's bytes taken as local text, up to the first zero byte
  ObjectText,  // the request object's own text, decoded by the Content-Type's charset
};

// The proxy the request object uses from this access on.
enum class ProxyChoice {
  Unchanged,    // whatever the object has
  Defaults,     // the environment's http_proxy and no_proxy
  CurrentUser,  // the current user's proxy setting (the defaults when there is none)
  Named,        // the options' proxyServer
  Direct,       // no proxy at all
};

// The request object's limits, in its order, and how long the access waits for the reply.
struct TimeLimits {
  bool keepObjectLimits = false;  // the object keeps the four limits it has
  std::chrono::milliseconds resolve{10000};
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds send{120000};
  std::chrono::milliseconds receive{60000};
  std::chrono::seconds wait{120};  // asynchronous accesses only
};

// The limits for a time limit `t`: below one second the defaults above; else sending and
// receiving may each stall for t, truncated to milliseconds, and the wait lasts t in whole
// seconds.
TimeLimits TimeLimitsFor(std::chrono::duration<double> t);

struct PageOptions {
  LocalText url{};       // "http://" goes in front when it has no scheme
  LocalView postText{};  // sent as UTF-8
  RawView postBytes{};   // sent as it is; wins over postText. Both empty: a GET.
  ReplyText reply = ReplyText::Decoded;
  TextEncodingKind encoding = kDetectEncoding;
  TimeLimits limits{};
  ProxyChoice proxy = ProxyChoice::Unchanged;
  LocalText proxyServer{};
  bool synchronous = false;             // block in Send without the wait step and its hook
  LocalView referer{};                  // empty: the URL as given, trimmed
  LocalText* requestCookies = nullptr;  // in and out; "-1" sends an empty "Cookie" header
  bool storeCookies = false;            // keep this response's cookies for later accesses
  LocalView contentType{};              // empty: "application/x-www-form-urlencoded"
  LocalView userAgent{};                // empty: the program's default
};

// The original argument conventions, translated once: `timeoutSeconds` -1 (within the shared
// tolerance) keeps the object's limits, below 1 gives the defaults, else TimeLimitsFor; `proxy`
// not given or "-1" leaves the proxy alone, empty selects the defaults, "IE" the current user's
// proxy and any other text names a server; `encoding` -2 is the object's text, -1 the raw
// bytes, anything else a TextEncodingKind. The rest of `options` stays as given.
PageOptions WithPageArguments(PageOptions options, float timeoutSeconds,
                              const std::optional<LocalText>& proxy = std::nullopt,
                              int encoding = 0);

}  // namespace xyx
