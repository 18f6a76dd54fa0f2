// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The libcurl side of HttpRequest: setting up one transfer, its callbacks, and driving it.

#include <climits>
#include <mutex>

#include "core/text/encoding.h"
#include "core/web/http_request_impl.h"

namespace xyx {

using namespace http_detail;

namespace http_detail {

void GlobalInit() {
  static std::once_flag once;
  // call_once makes the global init run a single time, even when several threads create requests
  // at once.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace http_detail

namespace {

// The proxy for `url` out of "host:port" or "http=host:port;https=host:port"; empty: none.
std::string ProxyFor(std::string_view server, std::string_view url) {
  const std::string_view scheme = StartsNoCase(url, "https://") ? "https" : "http";
  std::string plain;
  while (!server.empty()) {
    const std::size_t semi = server.find(';');
    const std::string_view entry = Trim(server.substr(0, semi));
    server = semi == std::string_view::npos ? std::string_view() : server.substr(semi + 1);
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      if (plain.empty()) plain = std::string(entry);
    } else if (EqualNoCase(Trim(entry.substr(0, eq)), scheme)) {
      return std::string(Trim(entry.substr(eq + 1)));
    }
  }
  return plain;
}

// curl's no-proxy list: comma separated; "<local>" has no equivalent and is dropped.
std::string NoProxyList(std::string_view bypass) {
  // "<local>; *.corp a.b" becomes "*.corp,a.b": semicolons, commas, spaces and tabs all separate
  // items, and empty items are skipped.
  std::string out;
  std::string item;
  auto flush = [&] {
    if (!item.empty() && item != "<local>") out += (out.empty() ? "" : ",") + item;
    item.clear();
  };
  for (char c : bypass) {
    if (c == ';' || c == ',' || c == ' ' || c == '\t') {
      flush();
    } else {
      item += c;
    }
  }
  flush();
  return out;
}
}  // namespace

std::size_t HttpRequest::Impl::OnHeader(char* data, std::size_t size, std::size_t count,
                                        void* self) {
  auto* impl = static_cast<Impl*>(self);
  // curl calls this once per header line, including the status line and the blank line. Returning
  // n lets the transfer go on, and returning 0 aborts it.
  const std::size_t n = size * count;
  impl->lastProgress = Clock::now();
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (StartsNoCase(line, "HTTP/")) {
    // A new response begins (after an interim 1xx or a redirect hop): only the last one counts.
    impl->headerLines.clear();
    impl->headersComplete = false;
    impl->status = 0;
    impl->statusText.clear();
    const std::size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      std::string_view rest = line.substr(sp + 1);
      const std::size_t sp2 = rest.find(' ');
      const std::string_view code = rest.substr(0, sp2);
      long value = 0;
      for (char c : code) {
        // Digits are read up to the first non-digit, and the cap on value stops the loop before it
        // can overflow. "HTTP/1.1 200 OK" gives status 200 and text "OK"; "HTTP/1.1 204" has no
        // second space and leaves the text empty.
        if (c < '0' || c > '9' || value > 99999) break;
        value = value * 10 + (c - '0');
      }
      impl->status = value;
      if (sp2 != std::string_view::npos)
        impl->statusText = Utf8ToLocalText(Utf8View(rest.substr(sp2 + 1))).str();
    }
    return n;
  }
  if (line.empty()) {
    impl->headersComplete = true;
    // End of one response's headers. Never follow a redirect from https down to http.
    if (impl->redirects && impl->status >= 300 && impl->status < 400) {
      const char* current = nullptr;
      curl_easy_getinfo(impl->easy.get(), CURLINFO_EFFECTIVE_URL, &current);
      for (const std::string& h : impl->headerLines) {
        const std::size_t colon = h.find(':');
        if (colon == std::string::npos || !EqualNoCase(Trim(h.substr(0, colon)), "Location")) {
          continue;
        }
        if (current && StartsNoCase(current, "https:") &&
            StartsNoCase(Trim(std::string_view(h).substr(colon + 1)), "http:")) {
          impl->StopInCallback(Stop::InsecureRedirect);
          // Returning 0 makes curl end the transfer with a write error, and Finish reads stoppedBy
          // to report it as a refused redirect.
          return 0;
        }
      }
    }
    return n;
  }
  impl->headerLines.push_back(Utf8ToLocalText(Utf8View(line)).str());
  return n;
}

std::size_t HttpRequest::Impl::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* impl = static_cast<Impl*>(self);
  const std::size_t n = size * count;
  impl->lastProgress = Clock::now();
  if (impl->bodySink) {
    // The check subtracts rather than adds so the sum cannot overflow; bodyBytes never exceeds
    // maxBody. With maxBody 100, 90 bytes already passed and a 20-byte chunk, 20 > 10 stops the
    // transfer.
    if (n > impl->maxBody - impl->bodyBytes) {
      impl->StopInCallback(Stop::TooLarge);
      return 0;
    }
    curl_off_t length = -1;
    // The declared length is looked up only for the first chunk; later chunks hand the sink -1.
    if (impl->bodyBytes == 0) {
      curl_easy_getinfo(impl->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    }
    impl->bodyBytes += n;
    impl->bodySink({static_cast<int>(impl->status), static_cast<std::int64_t>(length),
                    RawView(std::string_view(data, n))});
    return n;
  }
  if (n > impl->maxBody - impl->responseBody.size()) {
    impl->StopInCallback(Stop::TooLarge);
    return 0;  // over the cap: abort the transfer
  }
  // Reserving the declared length once, when it fits under the cap, saves repeated regrowth of the
  // buffer as chunks are appended.
  if (impl->responseBody.empty()) {
    curl_off_t length = -1;
    curl_easy_getinfo(impl->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0 && static_cast<std::uint64_t>(length) <= impl->maxBody) {
      impl->responseBody.reserve(static_cast<std::size_t>(length));
    }
  }
  impl->responseBody.append(data, n);
  return n;
}

int HttpRequest::Impl::OnConnected(void* self, char*, char*, int, int) {
  auto* impl = static_cast<Impl*>(self);
  // curl runs this after the connection is made and before the request goes out; from then on
  // OnProgress enforces the send and receive stall limits.
  impl->connected = true;
  impl->lastProgress = Clock::now();
  return CURL_PREREQFUNC_OK;
}

int HttpRequest::Impl::OnProgress(void* self, curl_off_t, curl_off_t dlNow, curl_off_t,
                                  curl_off_t ulNow) {
  auto* impl = static_cast<Impl*>(self);
  const auto now = Clock::now();
  // Only a change in either byte count counts as progress here; the header and body callbacks also
  // renew lastProgress.
  if (dlNow != impl->lastDown || ulNow != impl->lastUp) {
    impl->lastDown = dlNow;
    impl->lastUp = ulNow;
    impl->lastProgress = now;
  }
  if (!impl->connected) return 0;  // the connect limit is curl's own
  // With a 1000-byte body and 400 bytes uploaded, sendMs applies, and receiveMs applies once all
  // 1000 have gone out. An empty body always uses receiveMs.
  const bool sending = ulNow < static_cast<curl_off_t>(impl->body.size());
  const int limit = sending ? impl->sendMs : impl->receiveMs;
  if (limit > 0 && now - impl->lastProgress > std::chrono::milliseconds(limit)) {
    impl->stallLimitMs = limit;
    impl->StopInCallback(Stop::Stalled);
    // A nonzero return makes curl abort the transfer, and Finish classifies it through stoppedBy.
    return 1;  // no progress for too long
  }
  return 0;
}

bool HttpRequest::Impl::Configure() {
  CURL* h = easy.get();
  // The reset removes every option left over from the previous transfer on this reused handle.
  curl_easy_reset(h);
  bool ok = true;
  auto set = [&](CURLoption option, auto value) {
    // After the first failure the `ok &&` short-circuits, so later options are not applied at all,
    // and Configure returns false.
    ok = ok && curl_easy_setopt(h, option, value) == CURLE_OK;
  };
  // The buffer is emptied so that Finish does not report an error text left from an earlier
  // transfer.
  errorBuffer[0] = '\0';
  set(CURLOPT_ERRORBUFFER, errorBuffer);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_FOLLOWLOCATION, redirects ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // HTTP/2, which libcurl would negotiate over https, writes header names in lower case; the
  // status text and the cookie reads rely on them as the server wrote them.
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
  // Replies run to megabytes: a larger receive buffer takes them in fewer rounds.
  set(CURLOPT_BUFFERSIZE, 256L * 1024);

  // For example, connectMs 60000 with resolveMs 0 gives 60000; a result of 0 becomes LONG_MAX,
  // which in effect means no connect limit.
  const int connectLimit = ConnectLimitMs();
  set(CURLOPT_CONNECTTIMEOUT_MS, connectLimit > 0 ? static_cast<long>(connectLimit) : LONG_MAX);

  set(CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
  set(CURLOPT_PREREQFUNCTION, &Impl::OnConnected);
  set(CURLOPT_PREREQDATA, static_cast<void*>(this));

  // "GET" or "HEAD" with a body goes to the POST branch. "PUT" with a body sends the body under a
  // custom verb, "DELETE" without one sends only the custom verb, and an empty "POST" sends a
  // zero-length body.
  if (method == "GET" && body.empty()) {
    set(CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD" && body.empty()) {
    set(CURLOPT_NOBODY, 1L);
  } else if (method == "POST" || !body.empty()) {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_POSTFIELDS, body.data());
    if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    set(CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  curl_slist* list = nullptr;
  auto append = [&](const std::string& line) {
    if (curl_slist* next = curl_slist_append(list, line.c_str())) {
      list = next;
    } else {
      // A failed append keeps the list built so far but makes Configure report failure.
      ok = false;
    }
  };
  for (const auto& [name, value] : headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    append(value.empty() ? name + ";" : name + ": " + value);
  }
  append("Expect:");  // no 100-continue round trip before a body
  // headerList owns the list while curl uses it; Finish and FinishMulti free it after the handle
  // is detached.
  headerList.reset(list);
  set(CURLOPT_HTTPHEADER, headerList.get());

  // An empty proxy string turns proxies off altogether. Settings other than direct or named leave
  // curl's proxy options as the reset left them.
  if (proxySetting == kProxyDirect) {
    set(CURLOPT_PROXY, "");
  } else if (proxySetting == kProxyNamed) {
    // The proxy is chosen anew for each request, because it depends on the scheme of this
    // request's URL.
    proxyText = ProxyFor(proxyServer, url);
    noProxyText = NoProxyList(proxyBypass);
    set(CURLOPT_PROXY, proxyText.c_str());
    set(CURLOPT_NOPROXY, noProxyText.c_str());
  }
  if (serverCredentials) {
    set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    set(CURLOPT_USERNAME, serverCredentials->first.c_str());
    set(CURLOPT_PASSWORD, serverCredentials->second.c_str());
  }
  if (proxyCredentials) {
    set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    set(CURLOPT_PROXYUSERNAME, proxyCredentials->first.c_str());
    set(CURLOPT_PROXYPASSWORD, proxyCredentials->second.c_str());
  }
  const auto ignore = options.find(kOptionSslErrorIgnoreFlags);
  // The option is honoured only when it holds an int32; any other value type counts as not set.
  const std::int32_t* ignoreFlags =
      ignore == options.end() ? nullptr : std::get_if<std::int32_t>(&ignore->second);
  // Any one of these three flags turns off verification of the peer's certificate; a name mismatch
  // separately turns off the host-name check.
  if (ignoreFlags &&
      (*ignoreFlags & (kIgnoreUnknownAuthority | kIgnoreWrongUsage | kIgnoreExpired))) {
    set(CURLOPT_SSL_VERIFYPEER, 0L);
  }
  if (ignoreFlags && (*ignoreFlags & kIgnoreNameMismatch)) set(CURLOPT_SSL_VERIFYHOST, 0L);
  // The same path is given as both the certificate and its key.
  if (!clientCertificate.empty()) {
    set(CURLOPT_SSLCERT, clientCertificate.c_str());
    set(CURLOPT_SSLKEY, clientCertificate.c_str());
  }
  return ok;
}

void HttpRequest::Impl::Finish(CURLcode code) {
  // Detaching first frees the easy handle for the next request, whatever the outcome.
  Detach();
  headerList.reset();
  // A reply cut off inside its headers is no response, even when curl accepts it.
  if (code == CURLE_OK && !failedInCallback && headersComplete && status > 0) {
    state = State::Done;
    outcome = HttpOutcome::Complete;
    return;
  }
  // The stop reason and whether the reply had begun are read before ClearResponse resets them.
  const Stop why = stoppedBy;
  const bool replyBegun = headersComplete && status > 0;
  std::string reason = errorBuffer[0] != '\0' ? std::string(errorBuffer)
                       : code != CURLE_OK     ? std::string(curl_easy_strerror(code))
                                              : std::string("incomplete response");
  ClearResponse();
  state = State::Failed;
  // A callback's own stop reason is checked before curl's code, since curl reports such aborts
  // only as a write or callback error.
  if (why == Stop::TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    Fail(HttpOutcome::TooLarge,
         "the response is larger than " + std::to_string(maxBody) + " bytes");
  } else if (why == Stop::Stalled || code == CURLE_OPERATION_TIMEDOUT) {
    Fail(HttpOutcome::TimedOut,
         why == Stop::Stalled ? "no progress within the time limit" : reason);
    // This is set after Fail, which zeroes it. A stall reports its send or receive limit; a curl
    // timeout can only be the connect limit, the one limit curl is given.
    expiredLimitMs = why == Stop::Stalled ? stallLimitMs : ConnectLimitMs();
  } else if (why == Stop::InsecureRedirect) {
    Fail(HttpOutcome::Failed, "redirect from https to http refused");
  } else if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY) {
    Fail(HttpOutcome::Unresolved, reason);
  } else if (code == CURLE_COULDNT_CONNECT) {
    Fail(HttpOutcome::Refused, reason);
  } else if (replyBegun && (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR)) {
    // The service was reached and began its reply: that is no failure to connect.
    Fail(HttpOutcome::CutShort, reason);
  } else {
    Fail(HttpOutcome::Failed, reason);
  }
}

void HttpRequest::Impl::FinishMulti(CURLMcode code) {
  Detach();
  headerList.reset();
  // A multi failure discards whatever part of the response had arrived, just as a failed transfer
  // does.
  ClearResponse();
  state = State::Failed;
  Fail(HttpOutcome::Failed, std::string("the transfer failed: ") + curl_multi_strerror(code));
}

void HttpRequest::Impl::Drive() {
  if (!multi) return FinishMulti(CURLM_BAD_HANDLE);
  int running = 0;
  // Each call advances the transfer by one step; the count of running transfers goes unused, and
  // completion is learned from the messages read below.
  const CURLMcode performed = curl_multi_perform(multi.get(), &running);
  if (performed != CURLM_OK) return FinishMulti(performed);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
    // Only a done message for this request's own easy handle finishes it.
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy.get()) Finish(msg->data.result);
  }
}

bool HttpRequest::Impl::Poll(std::chrono::milliseconds slice) {
  // The call waits up to `slice` for socket activity and does not treat a quiet socket as a
  // failure; a missing multi handle counts as a failed wait.
  const CURLMcode polled =
      multi ? curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(slice.count()), nullptr)
            : CURLM_BAD_HANDLE;
  if (polled == CURLM_OK) return true;
  FinishMulti(polled);
  return false;
}

}  // namespace xyx
