// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/http_request.h"

#include "core/text/encoding.h"
#include "core/text/iconv_converter.h"
#include "core/web/http_request_impl.h"

namespace xyx {

using namespace http_detail;

namespace {

// A method is an HTTP token.
bool IsToken(std::string_view s) {
  // An empty name is refused; otherwise every character must be a letter, a digit or one of the
  // listed symbols, so "GET" passes and "GE T" fails at the space.
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// The URL in UTF-8 with spaces and bytes above 0x7F percent-encoded, as a browser sends it.
std::string WireUrl(LocalView localUrl) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The text is converted to UTF-8 before escaping, so each byte of a multi-byte character gets
  // its own escape; "%" and "#" pass unchanged, so an already escaped "%20" is sent as it stands.
  const Utf8Text utf8 = LocalToUtf8(localUrl);
  for (char c : utf8.view()) {
    const auto b = static_cast<unsigned char>(c);
    if (b > 0x7F || b == ' ') {
      out += '%';
      // The high and low halves of the byte pick the two hex digits: byte 0xE4 gives 0xE and 4,
      // written "%E4".
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

bool IsHttpUrl(std::string_view url) {
  return StartsNoCase(url, "http://") || StartsNoCase(url, "https://");
}

std::optional<bool> ToBool(const Variant& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i != 0;
  if (const auto* t = std::get_if<LocalText>(&v)) {
    // Empty text, "0" and "false" in any case are false; any other text, "no" included, is true.
    return !(t->empty() || *t == "0" || EqualNoCase(t->view(), "false"));
  }
  // Any other alternative cannot be read as a boolean, which makes SetOption refuse it.
  return std::nullopt;
}

}  // namespace

// If either libcurl handle cannot be created, its pointer stays null and Valid reports false.
HttpRequest::HttpRequest() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->easy.reset(curl_easy_init());
  impl_->multi.reset(curl_multi_init());
}

HttpRequest::~HttpRequest() {
  impl_->Detach();
}

bool HttpRequest::Valid() const {
  return impl_->easy && impl_->multi;
}

bool HttpRequest::Open(std::string_view method, LocalView url, bool async) {
  Impl& d = *impl_;
  // A WaitForResponse in progress, for instance one whose wait hook calls Open, blocks the reset.
  if (!Valid() || d.waiting) return false;
  d.Detach();
  d.state = State::Idle;
  d.ClearResponse();
  d.Fail(HttpOutcome::None, {});
  d.headers.clear();
  d.body.clear();
  d.serverCredentials.reset();
  d.proxyCredentials.reset();
  d.bodySink = nullptr;
  // The checks come after the reset, so a refused Open still forgets the previous request and
  // leaves the state Idle, where SetRequestHeader and Send fail.
  if (!IsToken(method) || !IsHttpUrl(url.view()) || HasControl(url.view())) return false;
  d.method = std::string(method);
  d.url = WireUrl(url);
  d.async = async;
  d.state = State::Opened;
  return true;
}

bool HttpRequest::SetRequestHeader(std::string_view name, LocalView value) {
  Impl& d = *impl_;
  if (d.state != State::Opened || !IsToken(name) || HasControl(value.view())) return false;
  // Surrounding blanks are trimmed before the value is converted to UTF-8.
  std::string wireValue = LocalToUtf8(LocalView(Trim(value.view()))).str();
  for (auto& [n, v] : d.headers) {
    // A name matching case-insensitively overwrites the value in place, keeping the header's first
    // position in the order sent.
    if (EqualNoCase(n, name)) {
      v = std::move(wireValue);
      return true;
    }
  }
  d.headers.emplace_back(std::string(name), std::move(wireValue));
  return true;
}

bool HttpRequest::Send(RawView body) {
  Impl& d = *impl_;
  if (d.state != State::Opened || d.waiting) return false;
  // The body is copied, so the caller's buffer need not outlive the transfer.
  d.body = std::string(body.view());
  d.ClearResponse();
  d.connected = false;
  d.lastUp = d.lastDown = 0;
  // Progress counters and the clock restart here, so the send and receive stall limits are
  // measured from this call.
  d.lastProgress = Clock::now();
  if (!d.Configure() || curl_multi_add_handle(d.multi.get(), d.easy.get()) != CURLM_OK) {
    d.headerList.reset();
    d.state = State::Failed;
    d.Fail(HttpOutcome::None, "the transfer could not be set up");
    return false;
  }
  d.inMulti = true;
  d.state = State::Running;
  d.Fail(HttpOutcome::Running, {});
  // One drive starts the transfer at once; an asynchronous send may already fail here and then
  // returns false.
  d.Drive();
  if (d.async) return d.state != State::Failed;
  // A synchronous send blocks without calling the wait hook.
  while (d.state == State::Running) {
    if (d.Poll(kWaitSlice)) d.Drive();
  }
  return d.state == State::Done;
}

bool HttpRequest::WaitForResponse(int timeoutSeconds) {
  Impl& d = *impl_;
  // A completed response answers at once without driving anything, so repeated waits are cheap.
  if (d.state == State::Done) return true;
  if (d.state != State::Running || d.waiting) return false;
  const auto start = Clock::now();
  const std::optional<Clock::time_point> deadline =
      timeoutSeconds < 0
          ? std::nullopt
          : std::optional<Clock::time_point>(start + std::chrono::seconds(timeoutSeconds));
  auto lastHook = start;
  d.waiting = true;
  for (;;) {
    d.Drive();
    if (d.state != State::Running) break;
    auto now = Clock::now();
    if (deadline && now >= *deadline) break;
    auto slice = kWaitSlice;
    if (deadline) {
      slice =
          std::min(slice, std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now) +
                              std::chrono::milliseconds(1));
    }
    // A failed poll ends the wait with the state as the last Drive left it.
    if (!d.Poll(slice)) break;
    now = Clock::now();
    // The hook runs at most once per slice, measured after the poll, and only when one is set.
    if (d.waitHook && now - lastHook >= kWaitSlice) {
      lastHook = now;
      d.waitHook();  // may call Abort
    }
  }
  // Cleared after the loop so that Open and another wait are allowed again.
  d.waiting = false;
  return d.state == State::Done;
}

void HttpRequest::Abort() {
  Impl& d = *impl_;
  // Only a running transfer is abandoned; in any other state, Opened included, nothing changes.
  if (d.state != State::Running) return;
  d.Detach();
  d.headerList.reset();
  d.ClearResponse();
  d.state = State::Failed;
  d.Fail(HttpOutcome::Aborted, "aborted");
}

void HttpRequest::ReleaseResponseBody() {
  impl_->ReleaseBody();
}

int HttpRequest::Status() const {
  return impl_->state == State::Done ? static_cast<int>(impl_->status) : 0;
}

LocalText HttpRequest::StatusText() const {
  return impl_->state == State::Done ? LocalText(impl_->statusText) : LocalText();
}

RawBytes HttpRequest::ResponseBody() const {
  return RawBytes(ResponseBodyView());
}

RawView HttpRequest::ResponseBodyView() const {
  return impl_->state == State::Done ? RawView(impl_->responseBody) : RawView();
}

LocalText HttpRequest::ResponseText() const {
  const std::string_view body = ResponseBodyView().view();
  if (body.empty()) return LocalText();
  // The charset parameter of Content-Type, if any.
  const std::string type = GetResponseHeader("Content-Type").str();
  std::string charset;
  // The position found in the lowercased copy is used on the original header. Example: for
  // text/html; Charset="Big5"; x=1 the value is cut at ";" to "Big5" in quotes, then its first and
  // last characters are dropped, leaving Big5.
  const std::size_t at = AsciiLower(type).find("charset=");
  if (at != std::string::npos) {
    std::string_view value = Trim(std::string_view(type).substr(at + 8));
    value = value.substr(0, value.find(';'));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
      value = value.substr(1, value.size() - 2);
    }
    charset = std::string(Trim(value));
  }
  if (charset.empty() || EqualNoCase(charset, "utf-8") || EqualNoCase(charset, "utf8")) {
    return Utf8ToLocalText(Utf8View(body));
  }
  IconvConverter converter("GB18030", charset.c_str());
  // An unknown charset name leaves the converter invalid, and the body is then read as UTF-8.
  if (!converter.Valid()) return Utf8ToLocalText(Utf8View(body));
  // Bytes the charset cannot decode each become "?".
  return LocalText(converter.ConvertLenient(body, "?", 1));
}

Variant HttpRequest::ResponseStream() const {
  if (impl_->state != State::Done) return {};
  return VariantBytes{RawBytes(impl_->responseBody)};
}

LocalText HttpRequest::GetResponseHeader(std::string_view name) const {
  if (impl_->state != State::Done || name.empty()) return LocalText();
  for (const std::string& line : impl_->headerLines) {
    const std::size_t colon = line.find(':');
    // Lines without a colon, such as the status line, are skipped; the first line whose trimmed
    // name matches wins.
    if (colon != std::string::npos && EqualNoCase(Trim(line.substr(0, colon)), name)) {
      return LocalText(Trim(std::string_view(line).substr(colon + 1)));
    }
  }
  return LocalText();
}

HttpOutcome HttpRequest::LastOutcome() const {
  return impl_->outcome;
}

Utf8Text HttpRequest::FailureReason() const {
  return Utf8Text(impl_->failureReason);
}

std::chrono::milliseconds HttpRequest::ExpiredLimit() const {
  // The stored limit is reported only for a timed-out request, so an old value never shows after
  // another outcome.
  return std::chrono::milliseconds(impl_->outcome == HttpOutcome::TimedOut ? impl_->expiredLimitMs
                                                                           : 0);
}

LocalText HttpRequest::GetAllResponseHeaders() const {
  if (impl_->state != State::Done) return LocalText();
  std::string all;
  for (const std::string& line : impl_->headerLines) {
    all += line;
    all += "\r\n";
  }
  return LocalText(std::move(all));
}

bool HttpRequest::SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
  // All four values are checked before any is stored, so (-1, 5000, -2, 0) fails and keeps the
  // previous limits.
  if (resolveMs < -1 || connectMs < -1 || sendMs < -1 || receiveMs < -1) return false;
  // -1, like 0, waits as long as it takes.
  auto limit = [](int ms) { return ms < 0 ? 0 : ms; };
  Impl& d = *impl_;
  d.resolveMs = limit(resolveMs);
  d.connectMs = limit(connectMs);
  d.sendMs = limit(sendMs);
  d.receiveMs = limit(receiveMs);
  return true;
}

bool HttpRequest::SetProxy(int setting, LocalView server, LocalView bypass) {
  Impl& d = *impl_;
  // Only the named setting needs a non-blank server without control characters; the other settings
  // clear server and bypass.
  if (setting == kProxyNamed && (Trim(server.view()).empty() || HasControl(server.view()))) {
    return false;
  }
  if (setting != kProxyDefault && setting != kProxyDirect && setting != kProxyNamed) return false;
  d.proxySetting = setting;
  d.proxyServer = setting == kProxyNamed ? LocalToUtf8(server).str() : std::string();
  d.proxyBypass = setting == kProxyNamed ? LocalToUtf8(bypass).str() : std::string();
  return true;
}

bool HttpRequest::SetCredentials(LocalView user, LocalView password, int flags) {
  Impl& d = *impl_;
  // Credentials are accepted only between Open and Send, and the next Open forgets them.
  if (d.state != State::Opened || (flags != 0 && flags != 1)) return false;
  auto credentials = std::make_pair(LocalToUtf8(user).str(), LocalToUtf8(password).str());
  (flags == 0 ? d.serverCredentials : d.proxyCredentials) = std::move(credentials);
  return true;
}

Variant HttpRequest::Option(int option) const {
  // Redirects live in their own field, not in the option map, so this option reads back as a
  // boolean.
  if (option == kOptionEnableRedirects) return impl_->redirects;
  const auto it = impl_->options.find(option);
  return it == impl_->options.end() ? Variant() : it->second;
}

bool HttpRequest::SetOption(int option, const Variant& value) {
  if (option == kOptionEnableRedirects) {
    const std::optional<bool> on = ToBool(value);
    if (!on) return false;
    impl_->redirects = *on;
    return true;
  }
  // An empty variant is refused, so Option returns an empty variant only for an option never set.
  if (std::holds_alternative<std::monostate>(value)) return false;
  impl_->options[option] = value;
  return true;
}

bool HttpRequest::SetClientCertificate(Utf8View certificate) {
  if (HasControl(certificate.view())) return false;
  impl_->clientCertificate = std::string(certificate.view());
  return true;
}

bool HttpRequest::SetAutoLogonPolicy(int policy) {
  if (policy < 0 || policy > 2) return false;
  impl_->autoLogonPolicy = policy;
  return true;
}

void HttpRequest::SetWaitHook(std::function<void()> hook) {
  impl_->waitHook = std::move(hook);
}

void HttpRequest::SetBodySink(BodySink sink) {
  // Open clears the sink, so it has to be set after Open for each request.
  impl_->bodySink = std::move(sink);
}

void HttpRequest::SetMaxBodyBytes(std::size_t limit) {
  impl_->maxBody = limit;
}

std::size_t HttpRequest::MaxBodyBytes() const {
  return impl_->maxBody;
}

}  // namespace xyx
