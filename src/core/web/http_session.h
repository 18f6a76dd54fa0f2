// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's HTTP client: one request object (shared by copies), one stored cookie text,
// and the whole-request operations built on them. Every operation fails quietly with the empty
// result of its kind. URLs, header values and texts are local text; bodies are bytes as sent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/text/typed_text.h"
#include "core/web/http_request.h"
#include "core/web/page_options.h"
#include "core/web/variant.h"

namespace xyx {

class HttpSession {
 public:
  inline static constexpr std::string_view kDefaultUserAgent =
      "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";
  inline static constexpr std::string_view kDefaultContentType =
      "application/x-www-form-urlencoded";

  HttpSession();
  ~HttpSession();
  // A copy shares the request object and copies the stored cookies and the event hook.
  HttpSession(const HttpSession& other);
  HttpSession& operator=(const HttpSession& other);

  LocalText GetRedirectTarget(LocalView url);
  void RecreateRequest();
  void CreateRequest();
  // Puts "http://" in front of a URL without a scheme and writes the result back into `url`.
  // An empty method means "GET".
  void Open(std::string_view method, LocalText& url, bool async = false);
  void Open(std::string_view method, LocalView url, bool async = false);
  std::shared_ptr<HttpRequest> GetRequestObject() const { return request_; }
  int GetStatus() const;
  LocalText GetStatusText() const;
  LocalText GetResponseText() const;
  RawBytes GetResponseBody() const;
  // See HttpRequest::ReleaseResponseBody.
  void ReleaseResponseBody();
  Variant GetResponseStream() const;
  // Writes the first given value to the option, then reads the option back.
  Variant AccessOption(int option, std::optional<std::int32_t> intValue = std::nullopt,
                       std::optional<LocalText> textValue = std::nullopt,
                       std::optional<RawBytes> bytesValue = std::nullopt,
                       std::optional<Variant> variantValue = std::nullopt);
  // A setting that is not given means a named proxy server (2).
  void SetProxy(std::optional<int> setting, LocalView server, LocalView bypass = {});
  void SetCredentials(LocalView user, LocalView password, int flags = 0);
  void SetRequestHeader(std::string_view name, LocalView value);
  LocalText GetResponseHeader(std::string_view name) const;
  LocalText GetAllResponseHeaders() const;
  // Bytes win over text; a text body goes out as UTF-8; both empty send no body.
  void Send(LocalView bodyText = {}, RawView bodyBytes = {});
  bool WaitForResponse(int timeoutSeconds = 0);
  void Abort();
  // Connect, send and receive limits below 1 take the resolve limit.
  void SetTimeouts(int resolveMs, int connectMs = 0, int sendMs = 0, int receiveMs = 0);
  void SetClientCertificate(Utf8View certificate);
  void SetAutoLogonPolicy(int policy);
  LocalText GetCookieValue(std::string_view name) const;
  LocalText GetSetCookieLines() const;

  // GET (or POST, when a body is given) the options' URL with the program's headers, cookies,
  // proxy choice and time limits, and return the body as the options say. Failures give the
  // empty text; GetOutcome tells what happened.
  LocalText AccessWebPage(const PageOptions& options);
  // The same request, returning the body's bytes (the options' reply and encoding are unused).
  RawBytes AccessWebPageBytes(const PageOptions& options);
  // The same access with the body handed to `sink` piece by piece as it arrives; how it ended
  // is GetOutcome's and GetStatus's.
  void StreamWebPage(const PageOptions& options, HttpRequest::BodySink sink);
  // How the last request ended, and why it failed in the transfer's own words.
  HttpOutcome GetOutcome() const;
  LocalText GetFailureReason() const;
  void ClearCookies() { cookies_ = LocalText(); }
  LocalText GetRedirectTargetTimed(LocalView url, bool synchronous = false);
  void Reset();
  LocalText GetResponseCookies() const;

  const LocalText& cookies() const { return cookies_; }

  // "Let pending window events run": called once when a proxy is chosen and every few tens of
  // milliseconds while a request is awaited, so that the window can repaint.
  void SetProcessEventsHook(std::function<void()> hook) { processEvents_ = std::move(hook); }

 private:
  void PerformPageRequest(const PageOptions& options, HttpRequest::BodySink sink = nullptr);
  void SetDefaultProbeHeaders();
  void ProcessEvents() const {
    if (processEvents_) processEvents_();
  }

  std::shared_ptr<HttpRequest> request_;
  LocalText cookies_;
  std::function<void()> processEvents_;
};

}  // namespace xyx
