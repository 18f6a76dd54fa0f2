// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole-request operations of HttpSession: page access and the redirect probes, and the
// translation of the original page-access arguments into options.

#include <climits>
#include <cmath>

#include "core/platform/proxy_setting.h"
#include "core/text/local_text.h"
#include "core/text/tolerance.h"
#include "core/web/decode_text.h"
#include "core/web/http_session.h"

namespace xyx {

namespace {

// A full-width space is two bytes in the local text, so trimming steps over two bytes at a time.
constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// Removes ASCII spaces and full-width spaces from both ends.
LocalText TrimUrl(std::string_view url) {
  for (;;) {
    if (!url.empty() && url.front() == ' ') {
      url.remove_prefix(1);
    } else if (url.substr(0, 2) == kFullWidthSpace) {
      url.remove_prefix(2);
    } else {
      break;
    }
  }
  // At the end, the last two bytes can be the second byte of one character followed by the first
  // byte of the next. IsCharStart, counted from the front, keeps such a pair.
  for (;;) {
    if (!url.empty() && url.back() == ' ') {
      url.remove_suffix(1);
    } else if (url.size() >= 2 && url.substr(url.size() - 2) == kFullWidthSpace &&
               IsCharStart(url, 0, url.size() - 2)) {
      url.remove_suffix(2);
    } else {
      break;
    }
  }
  return LocalText(url);
}

// The negated test also sends NaN to INT_MAX, and values beyond the int range are clamped before
// the cast; for example, 3e9 gives INT_MAX.
int ClampToInt(double v) {
  if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
  if (v < static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

TimeLimits TimeLimitsFor(std::chrono::duration<double> t) {
  TimeLimits limits;
  const double seconds = t.count();
  // With the shared tolerance, a value a hair below 1 still counts as 1.
  if (!(seconds - 1.0 >= -kTolerance)) return limits;  // below 1 (and NaN): the defaults
  // For example, t 2.5 gives 2500 ms to send and receive and a wait of 2 s, while resolve and
  // connect keep their 10000 ms.
  limits.send = limits.receive =
      std::chrono::milliseconds(ClampToInt(std::trunc(seconds * 1000.0)));
  limits.wait = std::chrono::seconds(ClampToInt(std::trunc(seconds)));
  return limits;
}

PageOptions WithPageArguments(PageOptions options, float timeoutSeconds,
                              const std::optional<LocalText>& proxy, int encoding) {
  const double t = static_cast<double>(timeoutSeconds);
  // Only -1 keeps the object's limits; every other value, including other negatives, goes to
  // TimeLimitsFor.
  if (std::fabs(t + 1.0) <= kTolerance) {
    options.limits = TimeLimits{.keepObjectLimits = true};
  } else {
    options.limits = TimeLimitsFor(std::chrono::duration<double>(t));
  }

  // The proxy choice of the incoming options is reset first, so a missing proxy or "-1" always
  // ends up as Unchanged.
  options.proxy = ProxyChoice::Unchanged;
  options.proxyServer = LocalText();
  if (proxy && *proxy != "-1") {
    if (proxy->empty()) {
      options.proxy = ProxyChoice::Defaults;
    } else if (*proxy == "IE") {
      options.proxy = ProxyChoice::CurrentUser;
    } else {
      options.proxy = ProxyChoice::Named;
      options.proxyServer = *proxy;
    }
  }

  if (encoding == -2) {
    options.reply = ReplyText::ObjectText;
  } else if (encoding == -1) {
    options.reply = ReplyText::RawBytes;
  } else {
    options.reply = ReplyText::Decoded;
    // Every other number, 0 included, is cast to TextEncodingKind.
    options.encoding = static_cast<TextEncodingKind>(encoding);
  }
  return options;
}

void HttpSession::SetDefaultProbeHeaders() {
  SetRequestHeader("User-Agent", LocalView(kDefaultUserAgent));
  SetRequestHeader("Accept-Language", LocalView("zh-cn"));
  SetRequestHeader("Connection", LocalView("Keep-Alive"));
  SetRequestHeader("Accept",
                   LocalView("image/gif, image/x-xbitmap, image/jpeg, imagepeg, "
                             "application/x-shockwave-flash, application/x-silverlight, */*"));
}

// The request is opened first, because the sink, headers, timeouts and proxy all act on the opened
// request. Send comes next, then the wait for asynchronous opens, and the cookies are stored last.
void HttpSession::PerformPageRequest(const PageOptions& r, HttpRequest::BodySink sink) {
  const bool post = !r.postText.empty() || !r.postBytes.empty();
  const LocalText trimmed = TrimUrl(r.url.view());
  LocalText opened = trimmed;
  Open(post ? "POST" : "GET", opened, !r.synchronous);
  if (sink && request_) request_->SetBodySink(std::move(sink));

  // A default Referer is the trimmed URL, not the text that was handed to Open.
  SetRequestHeader("Referer", r.referer.empty() ? LocalView(trimmed) : r.referer);
  SetRequestHeader("Content-Type",
                   r.contentType.empty() ? LocalView(kDefaultContentType) : r.contentType);
  SetRequestHeader("User-Agent", r.userAgent.empty() ? LocalView(kDefaultUserAgent) : r.userAgent);

  // The caller's cookies win; the stored cookies_ fill in only when the caller's are empty. The
  // chosen value is written back, so the caller sees what was sent.
  LocalText requestCookies = r.requestCookies ? *r.requestCookies : LocalText();
  if (!cookies_.empty() && requestCookies.empty()) requestCookies = cookies_;
  if (requestCookies == "-1") {
    SetRequestHeader("Cookie", LocalView());
  } else if (!requestCookies.empty()) {
    SetRequestHeader("Cookie", requestCookies);
  }
  if (r.requestCookies) *r.requestCookies = requestCookies;

  const TimeLimits& limits = r.limits;
  // Keeping the object's limits skips all four timeouts, but the wait still applies, at its 120 s
  // default.
  if (!limits.keepObjectLimits) {
    SetTimeouts(static_cast<int>(limits.resolve.count()), static_cast<int>(limits.connect.count()),
                static_cast<int>(limits.send.count()), static_cast<int>(limits.receive.count()));
  }

  if (r.proxy != ProxyChoice::Unchanged) {
    // CurrentUser without a setting, and Defaults always, leave `server` empty, which falls
    // through to kProxyDefault.
    const LocalText server = r.proxy == ProxyChoice::CurrentUser ? CurrentUserProxyServer()
                             : r.proxy == ProxyChoice::Named     ? r.proxyServer
                                                                 : LocalText();
    ProcessEvents();
    if (r.proxy == ProxyChoice::Direct) {
      SetProxy(HttpRequest::kProxyDirect, LocalView());
    } else if (!server.empty()) {
      SetProxy(HttpRequest::kProxyNamed, server);
    } else {
      SetProxy(HttpRequest::kProxyDefault, LocalView());
    }
  }

  Send(r.postText, r.postBytes);
  if (!r.synchronous) WaitForResponse(static_cast<int>(limits.wait.count()));
  // The stored cookies are replaced by this response's cookies, even when those are empty.
  if (r.storeCookies) cookies_ = GetResponseCookies();
}

LocalText HttpSession::AccessWebPage(const PageOptions& options) {
  PerformPageRequest(options);
  // Without a request object the result is empty text, whatever the reply kind.
  if (!request_) return LocalText();
  switch (options.reply) {
    case ReplyText::ObjectText:
      return GetResponseText();
    case ReplyText::RawBytes:
      return LocalText(BytesToText(request_->ResponseBodyView().view()));
    case ReplyText::Decoded:
      break;
  }
  return DecodeText(request_->ResponseBodyView(), options.encoding);
}

void HttpSession::StreamWebPage(const PageOptions& options, HttpRequest::BodySink sink) {
  PerformPageRequest(options, std::move(sink));
}

RawBytes HttpSession::AccessWebPageBytes(const PageOptions& options) {
  PerformPageRequest(options);
  return GetResponseBody();
}

// Works on the current request object directly, held through a shared_ptr copy for the length of
// the call. The request is synchronous, with redirects off, so the first reply's Location header
// is read instead of followed. The result is empty when there is no request object.
LocalText HttpSession::GetRedirectTarget(LocalView url) {
  const std::shared_ptr<HttpRequest> request = request_;
  if (!request) return LocalText();
  request->SetOption(HttpRequest::kOptionEnableRedirects, std::int32_t{0});
  // In the object's order these are 5 s to resolve, 5 s to connect, 10 s to send and 5 s to
  // receive.
  request->SetTimeouts(5000, 5000, 10000, 5000);
  request->Open("GET", url, false);  // exactly as passed: no trimming, no scheme added
  SetDefaultProbeHeaders();
  request->Send();
  return request->GetResponseHeader("Location");
}

// Goes through the session's own wrappers instead of the request object; an asynchronous open
// waits up to 25 for the reply before Location is read.
LocalText HttpSession::GetRedirectTargetTimed(LocalView url, bool synchronous) {
  AccessOption(HttpRequest::kOptionEnableRedirects, std::int32_t{0});
  SetTimeouts(5000, 5000, 10000, 5000);
  Open("GET", url, !synchronous);
  SetDefaultProbeHeaders();
  Send();
  if (!synchronous) WaitForResponse(25);
  return GetResponseHeader("Location");
}

}  // namespace xyx
