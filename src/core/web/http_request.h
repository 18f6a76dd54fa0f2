// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An HTTP request object over libcurl: open a request, set its headers, send it (blocking, or
// started in the background and completed by WaitForResponse), then read the last response.
// Every call fails quietly: a call out of order or a failed exchange gives false or the empty
// result of its kind, and the response reads stay empty until a response is complete.
//
// Only http and https are spoken. The URL, header values and texts cross this interface as local
// text and go out as UTF-8 (response headers come back decoded from UTF-8); bodies are bytes as
// sent; libcurl's failure reasons are UTF-8.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/text/typed_text.h"
#include "core/web/variant.h"

namespace xyx {

// How the last request of a request object ended.
enum class HttpOutcome {
  None,        // nothing was sent (never sent, or the request could not be set up)
  Running,     // still under way (a wait ended before the response did)
  Complete,    // a whole response arrived, whatever its status
  Unresolved,  // the host name could not be resolved
  Refused,     // no connection could be made
  TimedOut,    // the connect limit passed, or sending or receiving stalled too long
  TooLarge,    // the body was larger than the cap
  Aborted,     // Abort was called
  CutShort,    // the head arrived, then the connection ended before the whole body had
  Failed,      // anything else: a broken response, a refused redirect, TLS
};

class HttpRequest {
 public:
  // Room for a reply of a million rows.
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{256} << 20;
  static constexpr int kMaxRedirects = 10;
  // Option numbers of Option and SetOption. Any number holds a value; these two also act.
  static constexpr int kOptionUserAgentString = 0;
  static constexpr int kOptionSslErrorIgnoreFlags = 4;  // flags below
  static constexpr int kOptionEnableRedirects = 6;      // a boolean, on by default
  // Certificate errors that kOptionSslErrorIgnoreFlags lets pass on https.
  static constexpr std::int32_t kIgnoreUnknownAuthority = 0x100;
  static constexpr std::int32_t kIgnoreWrongUsage = 0x200;
  static constexpr std::int32_t kIgnoreNameMismatch = 0x1000;
  static constexpr std::int32_t kIgnoreExpired = 0x2000;
  // Proxy settings of SetProxy.
  static constexpr int kProxyDefault = 0;  // the environment's http_proxy / no_proxy
  static constexpr int kProxyDirect = 1;
  static constexpr int kProxyNamed = 2;

  HttpRequest();
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // False when libcurl could not be set up; every other call then fails.
  bool Valid() const;

  // Starts a new request; headers, body and credentials of the previous one are forgotten, time
  // limits, proxy and options are kept. A transfer still running is abandoned. The URL must be
  // absolute with the scheme http or https.
  bool Open(std::string_view method, LocalView url, bool async = false);
  // Sets (or replaces, keeping its place) one request header between Open and Send. Headers go
  // out in the order they were first set; an empty value sends the header empty.
  bool SetRequestHeader(std::string_view name, LocalView value);
  // Sends the opened request with `body` (bytes, sent as they are). Synchronous opens return when
  // the exchange has ended, true when a response arrived; asynchronous ones start the transfer.
  bool Send(RawView body = {});
  // Drives an asynchronous transfer for at most `timeoutSeconds` (negative: no limit). True when
  // the response is complete; false when it failed or the time is up, in which case the transfer
  // goes on and a later wait may still complete it. The wait hook runs every few tens of
  // milliseconds while waiting.
  bool WaitForResponse(int timeoutSeconds = -1);
  // Abandons a running transfer; the response reads are then empty.
  void Abort();

  // Response reads, empty (0) until a response is complete. Headers are those of the last
  // response only, not of redirect hops.
  int Status() const;
  LocalText StatusText() const;
  RawBytes ResponseBody() const;
  RawView ResponseBodyView() const;
  // The body as text, decoded by the charset of its Content-Type (UTF-8 when none is named).
  LocalText ResponseText() const;
  Variant ResponseStream() const;
  LocalText GetResponseHeader(std::string_view name) const;  // the first one, name case ignored
  LocalText GetAllResponseHeaders() const;                   // each line ended by CR LF
  // Empties the response body once the caller has taken what it needs from it, and gives back
  // the memory of a large one (a search reply can be hundreds of megabytes, otherwise held
  // until the next request). Status, headers and outcome stay.
  void ReleaseResponseBody();
  // How the last request ended, and for a failure, why, in libcurl's words.
  HttpOutcome LastOutcome() const;
  Utf8Text FailureReason() const;
  // The time limit that ended the last request when it timed out (the connect limit, or the
  // send or receive limit that passed without progress); zero otherwise.
  std::chrono::milliseconds ExpiredLimit() const;

  // Milliseconds, 0 or -1 meaning no limit; below -1 the call fails and changes nothing. Name
  // resolution and connect together bound the time to connect; send and receive bound the time
  // without progress while sending the request and while waiting for or receiving the response.
  bool SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);
  // `server` is "host:port" or a per-scheme list "http=host:port;https=host:port"; `bypass`
  // lists hosts reached directly, separated by ";" or ",".
  bool SetProxy(int setting, LocalView server = {}, LocalView bypass = {});
  // Basic authentication, after Open: flags 0 for the server, 1 for the proxy.
  bool SetCredentials(LocalView user, LocalView password, int flags = 0);
  Variant Option(int option) const;
  bool SetOption(int option, const Variant& value);
  // A PEM file holding the client certificate and its key, used for https.
  bool SetClientCertificate(Utf8View certificate);
  // Accepted for compatibility; there is no automatic logon here.
  bool SetAutoLogonPolicy(int policy);

  // Called while WaitForResponse waits, so that a window can repaint.
  void SetWaitHook(std::function<void()> hook);
  // After Open: each piece of the response body goes to `sink` as it arrives instead of being
  // kept (ResponseBody stays empty); the body cap counts the pieces handed over.
  struct BodyPiece {
    int status = 0;               // the response's status code
    std::int64_t announced = -1;  // the length the response announced; -1: none
    RawView bytes{};
  };
  using BodySink = std::function<void(const BodyPiece& piece)>;
  void SetBodySink(BodySink sink);
  // Responses larger than this fail like any other failure.
  void SetMaxBodyBytes(std::size_t limit);
  std::size_t MaxBodyBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace xyx
