// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/http_session.h"

#include "core/text/encoding.h"

namespace xyx {

namespace {

// "scheme://" at the start, the scheme being a letter followed by letters, digits, "+", "-", ".".
bool HasScheme(std::string_view url) {
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return false;
  for (std::size_t i = 0; i < sep; ++i) {
    const char c = url[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

constexpr std::string_view kSetCookie = "Set-Cookie:";

}  // namespace

// When HttpRequest reports itself not Valid, request_ stays null and every operation below returns
// its empty result.
HttpSession::HttpSession() {
  CreateRequest();
}

HttpSession::~HttpSession() = default;

HttpSession::HttpSession(const HttpSession& other) = default;

HttpSession& HttpSession::operator=(const HttpSession& other) = default;

void HttpSession::RecreateRequest() {
  request_.reset();
  CreateRequest();
}

// A request that is not Valid is dropped and request_ keeps whatever it held; RecreateRequest
// resets it first, so there it ends up null.
void HttpSession::CreateRequest() {
  auto request = std::make_shared<HttpRequest>();
  if (request->Valid()) request_ = std::move(request);
}

void HttpSession::Open(std::string_view method, LocalText& url, bool async) {
  // Only a URL without any scheme gets "http://"; "https://..." stays as it is.
  if (!HasScheme(url.view())) url = LocalText("http://" + url.str());
  if (request_) request_->Open(method.empty() ? std::string_view("GET") : method, url, async);
}

void HttpSession::Open(std::string_view method, LocalView url, bool async) {
  LocalText copy(url);
  Open(method, copy, async);
}

int HttpSession::GetStatus() const {
  return request_ ? request_->Status() : 0;
}

LocalText HttpSession::GetStatusText() const {
  return request_ ? request_->StatusText() : LocalText();
}

LocalText HttpSession::GetResponseText() const {
  return request_ ? LocalText(BytesToText(request_->ResponseText().view())) : LocalText();
}

RawBytes HttpSession::GetResponseBody() const {
  return request_ ? request_->ResponseBody() : RawBytes();
}

void HttpSession::ReleaseResponseBody() {
  if (request_) request_->ReleaseResponseBody();
}

Variant HttpSession::GetResponseStream() const {
  return request_ ? request_->ResponseStream() : Variant();
}

Variant HttpSession::AccessOption(int option, std::optional<std::int32_t> intValue,
                                  std::optional<LocalText> textValue,
                                  std::optional<RawBytes> bytesValue,
                                  std::optional<Variant> variantValue) {
  if (!request_) return {};
  // Only the first value present is written, in the order int, text, bytes, variant; with none
  // given, the call only reads the option.
  if (intValue) {
    request_->SetOption(option, *intValue);
  } else if (textValue) {
    request_->SetOption(option, *textValue);
  } else if (bytesValue) {
    request_->SetOption(option, VariantBytes{*bytesValue});
  } else if (variantValue) {
    request_->SetOption(option, *variantValue);
  }
  return request_->Option(option);
}

void HttpSession::SetProxy(std::optional<int> setting, LocalView server, LocalView bypass) {
  if (request_) request_->SetProxy(setting.value_or(HttpRequest::kProxyNamed), server, bypass);
}

void HttpSession::SetCredentials(LocalView user, LocalView password, int flags) {
  if (request_) request_->SetCredentials(user, password, flags);
}

void HttpSession::SetRequestHeader(std::string_view name, LocalView value) {
  if (request_) request_->SetRequestHeader(name, value);
}

LocalText HttpSession::GetResponseHeader(std::string_view name) const {
  return request_ ? request_->GetResponseHeader(name) : LocalText();
}

LocalText HttpSession::GetAllResponseHeaders() const {
  return request_ ? request_->GetAllResponseHeaders() : LocalText();
}

void HttpSession::Send(LocalView bodyText, RawView bodyBytes) {
  if (!request_) return;
  if (!bodyBytes.empty()) {
    request_->Send(bodyBytes);
  } else if (!bodyText.empty()) {
    // A text body is converted to UTF-8 bytes before sending.
    request_->Send(RawView(LocalToUtf8(bodyText).view()));
  } else {
    request_->Send();
  }
}

bool HttpSession::WaitForResponse(int timeoutSeconds) {
  // Hold a reference: the hook may run code that replaces this session's request object.
  const std::shared_ptr<HttpRequest> request = request_;
  if (!request) return false;
  request->SetWaitHook(processEvents_);
  const bool done = request->WaitForResponse(timeoutSeconds);
  // Clearing the hook after the wait means the shared request no longer calls this session's hook
  // on later waits, including waits made through copies.
  request->SetWaitHook(nullptr);
  return done;
}

HttpOutcome HttpSession::GetOutcome() const {
  return request_ ? request_->LastOutcome() : HttpOutcome::None;
}

LocalText HttpSession::GetFailureReason() const {
  // With no request object the reason is this fixed text rather than an empty one.
  return request_ ? Utf8ToLocalText(request_->FailureReason()) : LocalText("no request object");
}

void HttpSession::Abort() {
  if (request_) request_->Abort();
}

void HttpSession::SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
  // SetTimeouts(5000) gives all four limits 5000; the transfer then uses a connect limit of 10000,
  // because the resolve limit is added to it.
  if (connectMs < 1) connectMs = resolveMs;
  if (sendMs < 1) sendMs = resolveMs;
  if (receiveMs < 1) receiveMs = resolveMs;
  if (request_) request_->SetTimeouts(resolveMs, connectMs, sendMs, receiveMs);
}

void HttpSession::SetClientCertificate(Utf8View certificate) {
  if (request_) request_->SetClientCertificate(certificate);
}

void HttpSession::SetAutoLogonPolicy(int policy) {
  if (request_) request_->SetAutoLogonPolicy(policy);
}

LocalText HttpSession::GetCookieValue(std::string_view name) const {
  const std::string all = GetAllResponseHeaders().str();
  // The ": " form is tried first, then ":". For "Set-Cookie: sid=abc; Path=/" and name "sid", the
  // key is "Set-Cookie: sid=" and the value runs to the ";", which gives "abc". Only the first
  // match of each key is read.
  for (const std::string_view separator : {": ", ":"}) {
    const std::string key = "Set-Cookie" + std::string(separator) + std::string(name) + "=";
    const std::size_t at = FindText(all, key);
    if (at == npos) continue;
    const std::size_t start = at + key.size();
    // The value ends at ";" or at the end of its own header line.
    std::size_t end = all.find_first_of(";\r\n", start);
    if (end == npos) end = all.size();
    // An empty value such as "sid=;" falls through to the other separator and finally to the empty
    // result.
    if (end > start) return LocalText(all.substr(start, end - start));
  }
  return LocalText();
}

LocalText HttpSession::GetSetCookieLines() const {
  std::string lines;
  for (const std::string& line : SplitText(GetAllResponseHeaders().view(), "\r\n")) {
    // The prefix compare is exact and case-sensitive, so "set-cookie:" lines are not collected;
    // each kept line ends with CRLF.
    if (line.compare(0, kSetCookie.size(), kSetCookie) == 0) {
      lines += line;
      lines += "\r\n";
    }
  }
  return LocalText(std::move(lines));
}

LocalText HttpSession::GetResponseCookies() const {
  // "Set-Cookie: a=1; Path=/\r\nSet-Cookie: b=2\r\n" becomes "a=1; Path=/; b=2; ". Attributes stay
  // in, and a trailing "; " is left.
  return LocalText(
      ReplaceAll(ReplaceAll(GetSetCookieLines().view(), "Set-Cookie: ", ""), "\r\n", "; "));
}

void HttpSession::Reset() {
  // Copies that shared the old request object keep it; only this session gets the new one with its
  // default settings.
  RecreateRequest();
  ClearCookies();
}

}  // namespace xyx
