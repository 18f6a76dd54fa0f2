// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/connection.h"

#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <charconv>
#include <cstdio>

#include <sodium.h>

#include "core/search/protocol.h"
#include "core/text/local_text.h"
#include "service/http/proxy_protocol.h"
#include "service/http/server.h"
#include "service/soap/soap.h"

namespace xyx::service {

namespace asio = boost::asio;
namespace http = boost::beast::http;

// The result lines of a long search go out in pieces of about this size, each read from the
// catalogue just before it is written.
constexpr std::size_t kPageBytes = 128 * 1024;
// After an error reply, what the client still sends is read and dropped for a while before
// closing: closing with unread bytes resets the connection, and the reset can destroy the
// reply before the client has read it.
constexpr auto kLinger = std::chrono::seconds(2);
// At most this many bytes are read and dropped while lingering; past that the connection is closed
// before kLinger ends.
constexpr std::size_t kMaxDrained = 1024 * 1024;

// A search from a connection that has had none for this long goes before the searches of busy
// connections: someone typing a search waits for a few searches, not behind every request of
// clients that ask again the moment they are answered. Among themselves both kinds are served
// in turn.
constexpr auto kQuietBeforeUrgent = std::chrono::seconds(1);

constexpr std::string_view kXml = "text/xml; charset=utf-8";
constexpr std::string_view kText = "text/plain; charset=utf-8";
constexpr std::string_view kHealthPath = "/healthz";
constexpr std::string_view kMetricsPath = "/metrics";
constexpr std::string_view kMetricsType = "text/plain; version=0.0.4; charset=utf-8";

// One page of a search as built on a searching thread and carried back to the connection's
// executor. noCatalogue is set when the pool passed no catalogue; error holds the catalogue's
// message when the page failed.
struct SearchPage {
  std::string text;
  Page page;
  bool noCatalogue = false;
  std::string error;
};

namespace {

// Reason phrases for the statuses this connection sends; any other status gets "Error".
std::string_view Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

// The fault of a request refused before it was read as a SOAP call (404, 405, 408, 413, 431).
std::string Fault(std::string reason) {
  return FaultResponse({true, std::move(reason)});
}

// "?wsdl" in any letter case asks for the service's description.
bool AsksForWsdl(std::string_view target) {
  // Only the text after the first "?" counts, and all of it: "?WSDL" matches, while "?wsdl=1" and
  // "?x&wsdl" do not.
  const std::size_t question = target.find('?');
  return question != std::string_view::npos && AsciiLower(target.substr(question + 1)) == "wsdl";
}

// A call in SOAP 1.2 is told by its envelope's namespace or its media type.
bool IsSoap12MediaType(std::string_view contentType) {
  constexpr std::string_view kSoap12 = "application/soap+xml";
  // The media type's start is compared without regard to case and must end there or go on with ';'
  // or a space. So "application/soap+xml; charset=utf-8" matches and "application/soap+xmlx" does
  // not.
  return contentType.size() >= kSoap12.size() &&
         AsciiLower(contentType.substr(0, kSoap12.size())) == kSoap12 &&
         (contentType.size() == kSoap12.size() || contentType[kSoap12.size()] == ';' ||
          contentType[kSoap12.size()] == ' ');
}

// %g prints 1500 ms as "1.5 s" and 30000 ms as "30 s".
std::string Seconds(std::chrono::milliseconds ms) {
  char text[32];
  const double s = static_cast<double>(ms.count()) / 1000;
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}

}  // namespace

// registered_ is this connection's place in the server's list; the destructor hands it back
// through Forget.
Connection::Connection(asio::ip::tcp::socket socket, Server& server,
                       std::list<std::weak_ptr<Connection>>::iterator registered)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      server_(server),
      registered_(registered) {}

Connection::~Connection() {
  server_.Forget(registered_);
}

// Failures to set socket options are ignored. When the peer's address cannot be had, the client is
// logged as "-".
void Connection::Start() {
  boost::system::error_code ignored;
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  // Non-blocking, so read_some and the 100-continue write_some return would_block instead of
  // holding up the executor.
  socket_.non_blocking(true, ignored);
  const auto peer = socket_.remote_endpoint(ignored);
  if (ignored) {
    client_ = "-";
  } else {
    SetClient(peer.address());
  }
  // With the proxy protocol on, the first bytes are read as a proxy header, which can replace the
  // client's address, before any request.
  awaitingProxy_ = server_.options().proxyProtocol;
  BeginRequest(true);
}

void Connection::SetClient(const asio::ip::address& address) {
  client_ = address.to_string();
  clientKey_ = KeyOf(address);
}

// Marks that no further request is taken. The connection closes at once only when no byte of a
// request has arrived; otherwise the current request is answered first and then closed.
void Connection::Shutdown() {
  closeAfterReply_ = true;
  if (phase_ == Phase::kIdle || (phase_ == Phase::kHead && !received_)) Close();
}

void Connection::Abort() {
  Close();
}

// Each request gets a fresh reader with the configured limits. received_ starts true when bytes of
// this request came in with the last one, as with pipelined requests.
void Connection::BeginRequest(bool first) {
  const Limits& limits = server_.options().limits;
  reader_.emplace(limits.maxHeaderBytes, limits.maxHeaderFields, limits.maxBodyBytes);
  received_ = !pending_.empty();
  requestLine_.clear();
  status_ = 0;
  bodyBytes_ = 0;
  chunked_ = false;
  streaming_ = false;
  searching_ = false;
  soap_ = SoapVersion::k11;
  // Between requests, with nothing buffered, a stopping server or an earlier Shutdown ends the
  // connection here rather than waiting idle.
  if (!first && !received_ && (server_.stopping() || closeAfterReply_)) {
    Close();
    return;
  }
  // The first request and an already begun one run under the head timeout; otherwise the idle
  // timeout runs until a byte arrives.
  phase_ = first || received_ ? Phase::kHead : Phase::kIdle;
  Arm(phase_ == Phase::kHead ? limits.headTimeout : limits.idleTimeout);
  if (received_) {
    // pending_ is moved out before Feed, since Feed appends to a non-empty pending_ and would
    // otherwise see the same bytes twice.
    const std::string bytes = std::move(pending_);
    pending_.clear();
    Feed(bytes);
  } else {
    // A new empty string gives the memory back, which clear() would keep.
    pending_ = std::string();  // an idle connection holds no buffer
    WaitReadable();
  }
}

// Only readiness is awaited and the read happens afterwards on a stack buffer, so a waiting
// connection holds no read buffer. The captured pointer keeps the connection alive during the
// wait.
void Connection::WaitReadable() {
  socket_.async_wait(
      asio::ip::tcp::socket::wait_read,
      [self = shared_from_this()](const boost::system::error_code& ec) { self->OnReadable(ec); });
}

void Connection::OnReadable(const boost::system::error_code& ec) {
  // Readiness that arrives once the connection is working, writing, draining or closed is ignored.
  if (phase_ != Phase::kIdle && phase_ != Phase::kHead && phase_ != Phase::kBody) return;
  if (ec) {
    // operation_aborted comes from the cancel in Reject or from Close, which have already taken
    // over.
    if (ec != asio::error::operation_aborted) Close();
    return;
  }
  char data[16 * 1024];
  boost::system::error_code readError;
  const std::size_t n = socket_.read_some(asio::buffer(data), readError);
  // A readiness report with nothing to read yields would_block on this non-blocking socket, and
  // the wait starts again.
  if (readError == asio::error::would_block || readError == asio::error::try_again) {
    WaitReadable();
    return;
  }
  // Asio reports the end of the stream as an error too. A client closing between requests is
  // closed quietly; only a half-received request is logged.
  if (readError) {
    if (received_) {
      server_.log().Detail(client_ + ": connection ended in the middle of a request (" +
                           readError.message() + ")");
    }
    Close();
    return;
  }
  // The first byte of an idle connection's next request puts it under the head timeout.
  if (!received_) {
    received_ = true;
    if (phase_ == Phase::kIdle) {
      phase_ = Phase::kHead;
      Arm(server_.options().limits.headTimeout);
    }
  }
  Feed(std::string_view(data, n));
}

void Connection::Feed(std::string_view bytes) {
  std::string_view input = bytes;
  // Leftover bytes from earlier reads (an unfinished proxy header, head or chunk line) go in front
  // of the new ones, so the parsers see them joined.
  if (!pending_.empty()) {
    pending_.append(bytes);
    input = pending_;
  }
  if (awaitingProxy_) {
    const ProxyHeader header = ReadProxyHeader(input);
    if (header.state == ProxyHeader::kBad) {
      Reject(400, header.why);
      return;
    }
    if (header.state == ProxyHeader::kNeedMore) {
      // A new string is built from input before it is assigned, since input may be a view of
      // pending_ itself.
      pending_ = std::string(input);
      WaitReadable();
      return;
    }
    awaitingProxy_ = false;
    if (header.source) SetClient(*header.source);
    // The bytes after the proxy header are the start of the HTTP request.
    input.remove_prefix(header.used);
    if (input.empty()) {
      pending_.clear();
      WaitReadable();
      return;
    }
  }
  int status = 0;
  std::string cause;
  // The reader consumes a prefix of input. A nonzero status refuses the request with that status
  // and cause.
  const std::size_t used = reader_->Feed(input, status, cause);
  if (status) {
    Reject(status, cause);
    return;
  }
  // Bytes the reader did not take are kept. Once the request is done, they are the start of the
  // next request, which BeginRequest feeds in.
  pending_ = std::string(input.substr(used));
  if (reader_->Done()) {
    Disarm();
    Dispatch();
    return;
  }
  const Limits& limits = server_.options().limits;
  // When the head has just ended, the body is timed by the idle timeout instead of the head
  // timeout.
  if (reader_->HeaderDone() && phase_ == Phase::kHead) {
    phase_ = Phase::kBody;
    Arm(limits.idleTimeout);
    if (reader_->expectContinue() && reader_->version() == 11) {
      // The send buffer is empty between requests, so these few bytes go out at once; were
      // they refused, the client sends its body after waiting a moment anyway.
      constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      boost::system::error_code ignored;
      socket_.write_some(asio::buffer(kContinue.data(), kContinue.size()), ignored);
    }
  }
  // Only an unfinished head or chunk line is kept between reads, never a body.
  if (pending_.size() > limits.maxHeaderBytes + 64 * 1024) {
    // The limit is maxHeaderBytes + 65536 buffered bytes. While still in the head this is 431, and
    // in a chunked body it is 400.
    Reject(phase_ == Phase::kHead ? 431 : 400, "an unending request line or chunk header");
    return;
  }
  WaitReadable();
}

// Routes on the target without its query: the service path (description on GET or HEAD, search on
// POST), health, metrics, or else 404. Keep-alive is decided once here, and later failures only
// turn it off.
void Connection::Dispatch() {
  phase_ = Phase::kWorking;
  const RequestReader& request = *reader_;
  requestLine_ = request.RequestLine();
  keepAlive_ = request.keep_alive() && !server_.stopping() && !closeAfterReply_;
  std::string_view path = request.target();
  path = path.substr(0, path.find('?'));
  const http::verb verb = request.verb();
  if (path == kServicePath) {
    if ((verb == http::verb::get || verb == http::verb::head) && AsksForWsdl(request.target())) {
      // The description names the address to call, built from the Host field or from the local
      // endpoint.
      Reply(200, kXml, WsdlDocument("http://" + OwnHost(request.host()) + std::string(path)));
      return;
    }
    if (verb != http::verb::post) {
      server_.log().Detail(client_ + ": 405 for " + LogSafe(request.RequestLine()));
      Reply(405, kXml, Fault("the search call is a POST"), "Allow: POST\r\n");
      return;
    }
    // Before the call is read or a password checked: a client over its rate costs little.
    if (!WithinRate()) return;
    SearchCall call = ParseSearchCall(request.body());
    // The envelope sets the version first; the media type can only raise it to 1.2.
    soap_ = call.version;
    if (IsSoap12MediaType(request.contentType())) soap_ = SoapVersion::k12;
    if (call.fault) {
      server_.metrics().Count(Metrics::Outcome::kFault);
      const int status = FaultStatus(*call.fault, soap_);
      server_.log().Detail(client_ + ": " + std::to_string(status) + " for " + call.fault->reason);
      Reply(status, SoapContentType(soap_), FaultResponse(*call.fault, soap_));
      return;
    }
    // When accounts are configured, every search passes a password check first.
    if (server_.accounts()) {
      Authenticate(std::move(call));
      return;
    }
    Search(std::move(*call.keyword));
  } else if (path == kHealthPath || path == kMetricsPath) {
    if (verb != http::verb::get && verb != http::verb::head) {
      server_.log().Detail(client_ + ": 405 for " + LogSafe(request.RequestLine()));
      Reply(405, kText, "GET or HEAD\n", "Allow: GET, HEAD\r\n");
      return;
    }
    if (server_.stopping() && path == kHealthPath) {
      Reply(503, kText, "the service is stopping\n");
      return;
    }
    const bool metrics = path == kMetricsPath;
    // CheckHealth's callback may run on another thread. Posting brings the reply back to the
    // connection's executor, where its state is touched.
    server_.CheckHealth([self = shared_from_this(), metrics](const Health& health) {
      asio::post(self->socket_.get_executor(), [self, health, metrics] {
        if (metrics) {
          self->OnMetrics(health);
        } else {
          self->OnHealth(health);
        }
      });
    });
  } else {
    server_.log().Detail(client_ + ": 404 for " + LogSafe(request.RequestLine()));
    Reply(404, kXml, Fault("no such service path"));
  }
}

// Ignored once the connection has left the working phase, for example after Close. A negative
// count means the catalogue did not answer.
void Connection::OnHealth(const Health& health) {
  if (phase_ != Phase::kWorking) return;
  if (health.entries >= 0) {
    Reply(200, kText, std::to_string(health.entries) + "\n");
  } else {
    Reply(503, kText, "the catalogue does not answer: " + health.reason + "\n");
  }
}

void Connection::OnMetrics(const Health& health) {
  if (phase_ != Phase::kWorking) return;
  Reply(200, kMetricsType, server_.metrics().Render(server_.OpenConnections(), health.entries));
}

// Counts each search at most once: searching_ is cleared on the first call. So FinishRequest after
// a request that was no search, or Close after an answered one, counts nothing.
void Connection::SearchEnded(bool answered) {
  if (!searching_) return;
  searching_ = false;
  if (answered) {
    server_.metrics().Answered(std::chrono::steady_clock::now() - searchStart_);
  } else {
    server_.metrics().Count(Metrics::Outcome::kAborted);
  }
}

bool Connection::WithinRate() {
  RateLimiter* limiter = server_.rateLimiter();
  if (!limiter) return true;
  // Take returns the seconds to wait, sent as Retry-After, or 0 when this client's search may go
  // ahead.
  const int wait = limiter->Take(clientKey_, std::chrono::steady_clock::now());
  if (wait == 0) return true;
  server_.metrics().Count(Metrics::Outcome::kLimited);
  server_.log().Detail(client_ + ": 429 for more than " + std::to_string(server_.options().rate) +
                       " searches a second");
  // The body is not parsed yet, so only the media type chooses the SOAP version of the fault.
  soap_ = IsSoap12MediaType(reader_->contentType()) ? SoapVersion::k12 : SoapVersion::k11;
  const SoapFault fault{
      true, "too many searches: at most " + std::to_string(server_.options().rate) + " a second"};
  Reply(429, SoapContentType(soap_), FaultResponse(fault, soap_),
        "Retry-After: " + std::to_string(wait) + "\r\n");
  return false;
}

void Connection::Authenticate(SearchCall call) {
  Accounts& accounts = *server_.accounts();
  // Credentials that passed before skip the slow check and search at once.
  if (accounts.Remembered(call.user, call.password)) {
    Search(std::move(*call.keyword));
    return;
  }
  // The full check takes tens of milliseconds: on a searching thread, in turn with searches,
  // so that a flood of wrong passwords waits like any other searches.
  const bool posted = server_.pool().Post(
      [self = shared_from_this(), &accounts, call = std::move(call)](Catalogue*) mutable {
        // A connection closed while the check waited in the pool is not verified. The password is
        // wiped on the searching thread either way.
        const bool match = !self->closed_.load() && accounts.Verify(call.user, call.password);
        sodium_memzero(call.password.data(), call.password.size());
        asio::post(self->socket_.get_executor(),
                   [self, match, keyword = std::move(*call.keyword)]() mutable {
                     self->OnAuthenticated(match, std::move(keyword));
                   });
      });
  // The pool refused the task, so the client gets a fault and the connection closes after it.
  if (!posted) {
    keepAlive_ = false;
    const SoapFault fault{false, "the service is stopping"};
    Reply(FaultStatus(fault, soap_), SoapContentType(soap_), FaultResponse(fault, soap_));
  }
}

void Connection::OnAuthenticated(bool match, std::string keyword) {
  // A result that arrives after the connection has left the working phase is dropped.
  if (phase_ != Phase::kWorking) return;
  if (match) {
    Search(std::move(keyword));
    return;
  }
  server_.metrics().Count(Metrics::Outcome::kDenied);
  // Neither the name nor the password: a password typed into the name field must not reach
  // the log either.
  server_.log().Detail(client_ + ": authentication failed");
  const SoapFault fault{true, "authentication failed"};
  Reply(FaultStatus(fault, soap_), SoapContentType(soap_), FaultResponse(fault, soap_));
}

// remaining_ starts at the service's row limit, and afterId_ 0 starts before the first entry.
void Connection::Search(std::string keyword) {
  searching_ = true;
  searchStart_ = std::chrono::steady_clock::now();
  keyword_ = std::move(keyword);
  afterId_ = 0;
  remaining_ = server_.options().limit;
  RequestPage();
}

void Connection::RequestPage() {
  phase_ = Phase::kWorking;
  const bool first = !streaming_;
  // Only a search's first page can go first in the pool; the later pages of a long reply wait in
  // turn with the rest.
  const bool urgent = first && std::chrono::steady_clock::now() - lastSearch_ >= kQuietBeforeUrgent;
  server_.pool().Post(
      [self = shared_from_this(), keyword = keyword_, after = afterId_, remaining = remaining_,
       first, soap = soap_](Catalogue* catalogue) {
        if (self->closed_.load()) return;
        SearchPage result;
        if (!catalogue) {
          result.noCatalogue = true;
        } else {
          // The SOAP head goes before the first page's lines and the tail after the last, so the
          // pages joined form one response.
          if (first) result.text = SearchResponseHead(soap);
          result.page =
              catalogue->AppendLines(Utf8View(keyword), after, remaining, kPageBytes, result.text);
          if (result.page.state == Page::kFailed) {
            result.error = catalogue->Error();
          } else if (result.page.state == Page::kDone) {
            result.text += SearchResponseTail(soap);
          }
        }
        asio::post(self->socket_.get_executor(), [self, result = std::move(result)]() mutable {
          self->OnPage(std::move(result));
        });
      },
      urgent);
}

void Connection::OnPage(SearchPage result) {
  if (phase_ != Phase::kWorking) return;
  lastSearch_ = std::chrono::steady_clock::now();
  if (result.noCatalogue || result.page.state == Page::kFailed) {
    if (!result.noCatalogue) server_.log().Failure("a search failed: " + result.error);
    searching_ = false;
    server_.metrics().Count(Metrics::Outcome::kFailed);
    // streaming_ means a head has already gone out with status 200.
    if (streaming_) {
      // Part of the reply is out: cutting the connection is the only way left to say that
      // the rest will not come.
      Close();
    } else {
      keepAlive_ = false;
      const SoapFault fault{false, "the catalogue cannot be read"};
      Reply(FaultStatus(fault, soap_), SoapContentType(soap_), FaultResponse(fault, soap_));
    }
    return;
  }
  server_.metrics().Rows(result.page.rows);
  // The cursor moves on: with a limit of 1000 and a page of 300 rows ending at id 5120, the next
  // page starts after 5120 with 700 remaining.
  remaining_ -= result.page.rows;
  afterId_ = result.page.lastId;
  const bool done = result.page.state == Page::kDone;
  // A search that fits in one page goes out with a Content-Length like any other reply.
  if (!streaming_ && done) {
    Reply(200, SoapContentType(soap_), std::move(result.text));
    return;
  }
  if (!streaming_) {
    status_ = 200;
    streaming_ = true;
    // An HTTP/1.0 client knows no chunks: its reply ends with the connection.
    chunked_ = reader_->version() == 11;
    if (!chunked_) keepAlive_ = false;
    // The head carries no length: the body is chunked, or ends when the connection closes.
    outHead_ =
        Head(200, SoapContentType(soap_), chunked_ ? "Transfer-Encoding: chunked\r\n" : "", {});
  } else {
    outHead_.clear();
  }
  outBody_ = std::move(result.text);
  outTail_.clear();
  // Each page is one chunk, with a hex size line before it and CRLF after it; 131072 bytes give
  // "20000\r\n". An empty page sends no chunk, since size 0 would end the body. The last page adds
  // the zero chunk.
  if (chunked_) {
    if (!outBody_.empty()) {
      char size[24];
      const auto end = std::to_chars(size, size + sizeof size, outBody_.size(), 16).ptr;
      outHead_.append(size, end);
      outHead_ += "\r\n";
      outTail_ = "\r\n";
    }
    if (done) outTail_ += "0\r\n\r\n";
  }
  // streaming_ stays true until the last page, so the write's completion asks for the next one.
  streaming_ = !done;
  Write(done);
}

std::string Connection::OwnHost(std::string_view hostField) const {
  if (IsValidHost(hostField)) return std::string(hostField);
  // Without a usable Host field: the address this connection reached.
  boost::system::error_code ec;
  const auto local = socket_.local_endpoint(ec);
  // Without a local address, the loopback address stands in.
  if (ec) return "127.0.0.1";
  std::string address = local.address().to_string();
  // A zone in a URL is written "%25zone".
  if (const std::size_t zone = address.find('%'); zone != std::string::npos) {
    // "fe80::1%eth0" becomes "fe80::1%25eth0", then "[fe80::1%25eth0]:8080".
    address.insert(zone + 1, "25");
  }
  return (local.address().is_v6() ? "[" + address + "]" : address) + ":" +
         std::to_string(local.port());
}

// The status line always says HTTP/1.1. `length` is a Content-Length or Transfer-Encoding line, or
// empty. An HTTP/1.0 client is told keep-alive outright, because it closes by default.
std::string Connection::Head(int status, std::string_view contentType, std::string_view length,
                             std::string_view extraHeaders) const {
  std::string head = "HTTP/1.1 ";
  head += std::to_string(status);
  head += ' ';
  head += Reason(status);
  head += "\r\nContent-Type: ";
  head += contentType;
  head += "\r\n";
  head += length;
  head += extraHeaders;
  if (!keepAlive_) {
    head += "Connection: close\r\n";
  } else if (reader_ && reader_->version() == 10) {
    head += "Connection: keep-alive\r\n";
  }
  head += "\r\n";
  return head;
}

void Connection::Reply(int status, std::string_view contentType, std::string body,
                       std::string_view extraHeaders) {
  status_ = status;
  streaming_ = false;
  // The length is taken from the body before a HEAD request clears it.
  outHead_ = Head(status, contentType, "Content-Length: " + std::to_string(body.size()) + "\r\n",
                  extraHeaders);
  // A HEAD request gets the head of the reply that a GET would have had.
  if (reader_ && reader_->verb() == http::verb::head) body.clear();
  outBody_ = std::move(body);
  outTail_.clear();
  Write(true);
}

// Cancelling aborts the pending read wait, so OnReadable returns on operation_aborted. 408s are
// counted by OnTimeout under their phase rather than here.
void Connection::Reject(int status, const std::string& cause) {
  server_.log().Detail(client_ + ": " + std::to_string(status) + " for " + cause);
  if (status != 408) {
    server_.metrics().Count(status == 431   ? Metrics::Refusal::kHeader
                            : status == 413 ? Metrics::Refusal::kBody
                                            : Metrics::Refusal::kBadRequest);
  }
  // The access log gets whatever request line had been read.
  if (reader_) requestLine_ = reader_->RequestLine();
  keepAlive_ = false;
  boost::system::error_code ignored;
  socket_.cancel(ignored);
  Reply(status, kXml, Fault(cause));
}

// The head, body and tail go out in one write without being joined. `last` chooses between
// finishing the request and fetching the next page.
void Connection::Write(bool last) {
  phase_ = Phase::kWriting;
  bodyBytes_ += outBody_.size();
  // A client that stops reading has as long as an idle one to start again.
  Arm(server_.options().limits.idleTimeout);
  // outHead_, outBody_ and outTail_ must stay unchanged until the completion runs, since the
  // buffers point into them.
  const std::array<asio::const_buffer, 3> buffers = {asio::buffer(outHead_), asio::buffer(outBody_),
                                                     asio::buffer(outTail_)};
  asio::async_write(
      socket_, buffers,
      [self = shared_from_this(), last](const boost::system::error_code& ec, std::size_t) {
        // A completion that arrives after Close does nothing.
        if (self->phase_ != Phase::kWriting) return;
        self->Disarm();
        if (ec) {
          self->server_.log().Detail(self->client_ + ": the reply could not be written (" +
                                     ec.message() + ")");
          self->Close();
          return;
        }
        // Assigning an empty string frees the page's memory while the next page is read.
        self->outBody_ = std::string();
        if (last) {
          self->FinishRequest();
        } else {
          self->RequestPage();
        }
      });
}

void Connection::FinishRequest() {
  SearchEnded(true);
  server_.log().Access(client_, requestLine_, status_, bodyBytes_);
  if (!keepAlive_) {
    // Without keep-alive the connection lingers before it closes, so that unread bytes cannot
    // reset it over the reply.
    LingerClose();
    return;
  }
  BeginRequest(false);
}

// The sending side is shut so the client sees the reply end. Reading goes on until the client
// closes, kLinger passes or kMaxDrained is exceeded.
void Connection::LingerClose() {
  phase_ = Phase::kDraining;
  boost::system::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  pending_ = std::string();
  drained_ = 0;
  Arm(kLinger);
  Drain();
}

void Connection::Drain() {
  socket_.async_wait(asio::ip::tcp::socket::wait_read, [self = shared_from_this()](
                                                           const boost::system::error_code& ec) {
    if (self->phase_ != Phase::kDraining) return;
    if (ec) {
      self->Close();
      return;
    }
    char data[16 * 1024];
    boost::system::error_code readError;
    const std::size_t n = self->socket_.read_some(asio::buffer(data), readError);
    if (readError == asio::error::would_block || readError == asio::error::try_again) {
      self->Drain();
      return;
    }
    // The end of the stream arrives as readError and closes, like any other read error.
    self->drained_ += n;
    if (readError || self->drained_ > kMaxDrained) {
      self->Close();
      return;
    }
    self->Drain();
  });
}

// Repeated calls do nothing. closed_ is the flag that pool tasks read from their own threads.
void Connection::Close() {
  if (phase_ == Phase::kClosed) return;
  phase_ = Phase::kClosed;
  closed_ = true;
  SearchEnded(false);
  // The wait holds this connection: end it now.
  ++timerGeneration_;
  timer_.cancel();
  boost::system::error_code ignored;
  socket_.close(ignored);
}

// deadline_ is always updated, but the timer is only reset when the new deadline is earlier.
// Example: timer due at 60 s, Arm(60 s) at 20 s sets deadline 80 s; the wait ends at 60 s and
// re-arms for 20 s more.
void Connection::Arm(std::chrono::steady_clock::duration after) {
  deadline_ = std::chrono::steady_clock::now() + after;
  // Deadlines mostly move later: the wait already set then looks again when it ends, and no
  // request costs a timer change.
  if (timerSet_ && timerExpiry_ <= deadline_) return;
  timerSet_ = true;
  timerExpiry_ = deadline_;
  timer_.expires_at(deadline_);
  timer_.async_wait([self = shared_from_this(),
                     generation = ++timerGeneration_](const boost::system::error_code& ec) {
    // A cancelled or superseded wait returns without touching timerSet_, which the newer wait
    // owns.
    if (ec || generation != self->timerGeneration_) return;
    self->timerSet_ = false;
    if (self->phase_ == Phase::kClosed || self->deadline_ == kNoDeadline) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < self->deadline_) {
      self->Arm(self->deadline_ - now);
    } else {
      self->OnTimeout();
    }
  });
}

// The timer keeps running; when it ends, kNoDeadline stops it from re-arming or timing out.
void Connection::Disarm() {
  deadline_ = kNoDeadline;
}

void Connection::OnTimeout() {
  const Limits& limits = server_.options().limits;
  // The working phase is disarmed while a search or health check runs, so it falls to the default
  // and does nothing.
  switch (phase_) {
    case Phase::kIdle:
      server_.metrics().Count(Metrics::Timeout::kIdle);
      Close();
      break;
    case Phase::kDraining:
      Close();
      break;
    case Phase::kHead:
      server_.metrics().Count(Metrics::Timeout::kHead);
      // Reject answers 408 with Connection: close and then lingers.
      Reject(408, "the request head did not arrive within " + Seconds(limits.headTimeout));
      break;
    case Phase::kBody:
      server_.metrics().Count(Metrics::Timeout::kBody);
      Reject(408, "the request body did not arrive within " + Seconds(limits.idleTimeout));
      break;
    case Phase::kWriting:
      server_.metrics().Count(Metrics::Timeout::kWrite);
      server_.log().Detail(client_ + ": the client stopped reading the reply");
      Close();
      break;
    default:
      break;
  }
}

}  // namespace xyx::service
