// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/connection.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <cstdio>

#include <sodium.h>

#include "core/search/protocol.h"
#include "core/text/local_text.h"
#include "service/http/proxy_protocol.h"
#include "service/http/server.h"
#include "service/soap/soap.h"

namespace xyx::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

// The result lines of a long search go out in pieces of about this size, each read from the
// catalogue just before it is written.
constexpr std::size_t kPageBytes = 128 * 1024;
// After an error reply, what the client still sends is read and dropped for a while before
// closing: closing with unread bytes resets the connection, and the reset can destroy the
// reply before the client has read it.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr std::size_t kMaxDrained = 1024 * 1024;
// What one read asks of the socket while waiting for the first bytes of a request, and while
// draining; between requests a connection keeps no buffer larger than kIdleBuffer.
constexpr std::size_t kFirstRead = 512;
constexpr std::size_t kDrainRead = 16 * 1024;
constexpr std::size_t kIdleBuffer = 4 * 1024;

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

struct SearchPage {
  std::string text;
  Page page;
  bool noCatalogue = false;
  std::string error;
};

namespace {

// The fault of a request refused before it was read as a SOAP call (404, 405, 408, 413, 431).
std::string Fault(std::string reason) {
  return FaultResponse({true, std::move(reason)});
}

// "?wsdl" in any letter case asks for the service's description.
bool AsksForWsdl(std::string_view target) {
  const std::size_t question = target.find('?');
  return question != std::string_view::npos && AsciiLower(target.substr(question + 1)) == "wsdl";
}

// A call in SOAP 1.2 is told by its envelope's namespace or its media type.
bool IsSoap12MediaType(std::string_view contentType) {
  constexpr std::string_view kSoap12 = "application/soap+xml";
  return contentType.size() >= kSoap12.size() &&
         AsciiLower(contentType.substr(0, kSoap12.size())) == kSoap12 &&
         (contentType.size() == kSoap12.size() || contentType[kSoap12.size()] == ';' ||
          contentType[kSoap12.size()] == ' ');
}

// Beast's fields take Boost's string_view.
beast::string_view Field(std::string_view text) {
  return {text.data(), text.size()};
}

std::string Seconds(std::chrono::milliseconds ms) {
  char text[32];
  const double s = static_cast<double>(ms.count()) / 1000;
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, Server& server,
                       std::list<std::weak_ptr<Connection>>::iterator registered)
    : stream_(std::move(socket)),
      requestTimer_(stream_.get_executor()),
      server_(server),
      registered_(registered) {}

Connection::~Connection() {
  server_.Forget(registered_);
}

void Connection::Start() {
  boost::system::error_code ignored;
  stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
  const auto peer = stream_.socket().remote_endpoint(ignored);
  if (ignored) {
    client_ = "-";
  } else {
    SetClient(peer.address());
  }
  awaitingProxy_ = server_.options().proxyProtocol;
  BeginRequest(true);
}

void Connection::SetClient(const asio::ip::address& address) {
  client_ = address.to_string();
  clientKey_ = KeyOf(address);
}

void Connection::Shutdown() {
  closeAfterReply_ = true;
  if (phase_ == Phase::kIdle || (phase_ == Phase::kHead && !received_)) Close();
}

void Connection::Abort() {
  Close();
}

void Connection::BeginRequest(bool first) {
  const Limits& limits = server_.options().limits;
  reader_.emplace(limits.maxHeaderBytes, limits.maxHeaderFields, limits.maxBodyBytes);
  received_ = buffer_.size() > 0;
  requestLine_.clear();
  status_ = 0;
  bodyBytes_ = 0;
  streaming_ = false;
  searching_ = false;
  soap_ = SoapVersion::k11;
  reply_.reset();
  serializer_.reset();
  longReply_.reset();
  page_ = std::string();
  if (!first && !received_ && (server_.stopping() || closeAfterReply_)) {
    Close();
    return;
  }
  phase_ = first || received_ ? Phase::kHead : Phase::kIdle;
  if (phase_ == Phase::kHead) {
    StartRequestTimer(limits.headTimeout);
  } else {
    // Silence between requests ends the connection without a word: the stream's own time-out.
    stream_.expires_after(limits.idleTimeout);
  }
  if (!received_) {
    if (buffer_.capacity() > kIdleBuffer) buffer_.shrink_to_fit();
    ReadFirstBytes();
  } else if (awaitingProxy_) {
    ReadProxy();
  } else {
    ReadHead();
  }
}

void Connection::ReadFirstBytes() {
  // As much as the buffer already holds room for: most requests then arrive in one read.
  stream_.async_read_some(
      buffer_.prepare(std::max(kFirstRead, buffer_.capacity() - buffer_.size())),
      [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
        self->OnFirstBytes(ec, n);
      });
}

void Connection::OnFirstBytes(const boost::system::error_code& ec, std::size_t n) {
  if (phase_ != Phase::kIdle && phase_ != Phase::kHead) return;
  buffer_.commit(n);
  if (ec) {
    if (ec == beast::error::timeout && phase_ == Phase::kIdle) {
      server_.metrics().Count(Metrics::Timeout::kIdle);
      Close();
      return;
    }
    ReadFailed(ec);
    return;
  }
  received_ = true;
  if (phase_ == Phase::kIdle) {
    phase_ = Phase::kHead;
    stream_.expires_never();
    StartRequestTimer(server_.options().limits.headTimeout);
  }
  if (awaitingProxy_) {
    ReadProxy();
  } else {
    ReadHead();
  }
}

void Connection::ReadProxy() {
  const auto data = buffer_.data();
  const ProxyHeader header =
      ReadProxyHeader(std::string_view(static_cast<const char*>(data.data()), data.size()));
  if (header.state == ProxyHeader::kBad) {
    Reject({400, header.why});
    return;
  }
  if (header.state == ProxyHeader::kNeedMore) {
    // The header is short (a few kilobytes at most): more of it is read as the first bytes are.
    stream_.async_read_some(
        buffer_.prepare(kFirstRead),
        [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
          if (self->phase_ != Phase::kHead) return;
          self->buffer_.commit(n);
          if (ec) {
            self->ReadFailed(ec);
          } else {
            self->ReadProxy();
          }
        });
    return;
  }
  awaitingProxy_ = false;
  if (header.source) SetClient(*header.source);
  buffer_.consume(header.used);
  ReadHead();
}

void Connection::ReadHead() {
  // Beast reads on from what is in the buffer; a head or a chunk line that does not end
  // before the buffer is full is refused.
  buffer_.max_size(reader_->BufferLimit());
  http::async_read_header(stream_, buffer_, *reader_,
                          [self = shared_from_this()](const boost::system::error_code& ec,
                                                      std::size_t) { self->OnHead(ec); });
}

void Connection::OnHead(const boost::system::error_code& ec) {
  if (phase_ != Phase::kHead) return;
  if (ec) {
    ReadFailed(ec);
    return;
  }
  if (reader_->Done()) {
    requestTimer_.cancel();
    Dispatch();
    return;
  }
  phase_ = Phase::kBody;
  // The body has as long as an idle connection to arrive.
  StartRequestTimer(server_.options().limits.idleTimeout);
  if (reader_->expectContinue() && reader_->version() == 11 && buffer_.size() == 0) {
    // The client waits for this before it sends the body (or sends it after a moment anyway).
    auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    stream_.expires_after(server_.options().limits.idleTimeout);
    http::async_write(stream_, *interim,
                      [self = shared_from_this(), interim](const boost::system::error_code& written,
                                                           std::size_t) {
                        if (self->phase_ != Phase::kBody) return;
                        self->stream_.expires_never();
                        if (written) {
                          self->ReadFailed(written);
                        } else {
                          self->ReadBody();
                        }
                      });
    return;
  }
  ReadBody();
}

void Connection::ReadBody() {
  http::async_read(stream_, buffer_, *reader_,
                   [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                     self->OnBody(ec);
                   });
}

void Connection::OnBody(const boost::system::error_code& ec) {
  if (phase_ != Phase::kBody) return;
  if (ec) {
    ReadFailed(ec);
    return;
  }
  requestTimer_.cancel();
  Dispatch();
}

void Connection::ReadFailed(const boost::system::error_code& ec) {
  const Limits& limits = server_.options().limits;
  if (timedOut_ && phase_ == Phase::kHead) {
    server_.metrics().Count(Metrics::Timeout::kHead);
    Reject({408, "the request head did not arrive within " + Seconds(limits.headTimeout)});
    return;
  }
  if (timedOut_ && phase_ == Phase::kBody) {
    server_.metrics().Count(Metrics::Timeout::kBody);
    Reject({408, "the request body did not arrive within " + Seconds(limits.idleTimeout)});
    return;
  }
  // The parser's and the read's refusals; the client's going is no refusal.
  if (ec.category() == http::make_error_code(http::error::need_more).category() &&
      ec != http::error::end_of_stream && ec != http::error::partial_message) {
    Reject(reader_->RefusalFor(ec));
    return;
  }
  if (received_ && ec != asio::error::operation_aborted) {
    server_.log().Detail(client_ + ": connection ended in the middle of a request (" +
                         ec.message() + ")");
  }
  Close();
}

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
      Reply(200, kXml, WsdlDocument("http://" + OwnHost(request.host()) + std::string(path)));
      return;
    }
    if (verb != http::verb::post) {
      server_.log().Detail(client_ + ": 405 for " + LogSafe(request.RequestLine()));
      Reply(405, kXml, Fault("the search call is a POST"), http::field::allow, "POST");
      return;
    }
    // Before the call is read or a password checked: a client over its rate costs little.
    if (!WithinRate()) return;
    SearchCall call = ParseSearchCall(request.body());
    soap_ = call.version;
    if (IsSoap12MediaType(request.contentType())) soap_ = SoapVersion::k12;
    if (call.fault) {
      server_.metrics().Count(Metrics::Outcome::kFault);
      const int status = FaultStatus(*call.fault, soap_);
      server_.log().Detail(client_ + ": " + std::to_string(status) + " for " + call.fault->reason);
      Reply(status, SoapContentType(soap_), FaultResponse(*call.fault, soap_));
      return;
    }
    if (server_.accounts()) {
      Authenticate(std::move(call));
      return;
    }
    Search(std::move(*call.keyword));
  } else if (path == kHealthPath || path == kMetricsPath) {
    if (verb != http::verb::get && verb != http::verb::head) {
      server_.log().Detail(client_ + ": 405 for " + LogSafe(request.RequestLine()));
      Reply(405, kText, "GET or HEAD\n", http::field::allow, "GET, HEAD");
      return;
    }
    if (server_.stopping() && path == kHealthPath) {
      Reply(503, kText, "the service is stopping\n");
      return;
    }
    const bool metrics = path == kMetricsPath;
    server_.CheckHealth([self = shared_from_this(), metrics](const Health& health) {
      asio::post(self->stream_.get_executor(), [self, health, metrics] {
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
  const int wait = limiter->Take(clientKey_, std::chrono::steady_clock::now());
  if (wait == 0) return true;
  server_.metrics().Count(Metrics::Outcome::kLimited);
  server_.log().Detail(client_ + ": 429 for more than " + std::to_string(server_.options().rate) +
                       " searches a second");
  soap_ = IsSoap12MediaType(reader_->contentType()) ? SoapVersion::k12 : SoapVersion::k11;
  const SoapFault fault{
      true, "too many searches: at most " + std::to_string(server_.options().rate) + " a second"};
  Reply(429, SoapContentType(soap_), FaultResponse(fault, soap_), http::field::retry_after,
        std::to_string(wait));
  return false;
}

void Connection::Authenticate(SearchCall call) {
  Accounts& accounts = *server_.accounts();
  if (accounts.Remembered(call.user, call.password)) {
    Search(std::move(*call.keyword));
    return;
  }
  // The full check takes tens of milliseconds: on a searching thread, in turn with searches,
  // so that a flood of wrong passwords waits like any other searches.
  const bool posted =
      server_.pool().Post([self = shared_from_this(), &accounts,
                           call = std::move(call)](const Outcome<Catalogue*>&) mutable {
        const bool match = !self->closed_.load() && accounts.Verify(call.user, call.password);
        sodium_memzero(call.password.data(), call.password.size());
        asio::post(self->stream_.get_executor(),
                   [self, match, keyword = std::move(*call.keyword)]() mutable {
                     self->OnAuthenticated(match, std::move(keyword));
                   });
      });
  if (!posted) {
    keepAlive_ = false;
    const SoapFault fault{false, "the service is stopping"};
    Reply(FaultStatus(fault, soap_), SoapContentType(soap_), FaultResponse(fault, soap_));
  }
}

void Connection::OnAuthenticated(bool match, std::string keyword) {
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
  const bool urgent = first && std::chrono::steady_clock::now() - lastSearch_ >= kQuietBeforeUrgent;
  server_.pool().Post(
      [self = shared_from_this(), keyword = keyword_, after = afterId_, remaining = remaining_,
       first, soap = soap_](const Outcome<Catalogue*>& catalogue) {
        if (self->closed_.load()) return;
        SearchPage result;
        if (!catalogue) {
          result.noCatalogue = true;
        } else {
          if (first) result.text = SearchResponseHead(soap);
          const auto page =
              (*catalogue)
                  ->AppendLines(Utf8View(keyword), after, remaining, kPageBytes, result.text);
          if (!page) {
            result.page.state = Page::kFailed;
            result.error = page.reason();
          } else {
            result.page = *page;
            if (result.page.state == Page::kDone) result.text += SearchResponseTail(soap);
          }
        }
        asio::post(self->stream_.get_executor(), [self, result = std::move(result)]() mutable {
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
  remaining_ -= result.page.rows;
  afterId_ = result.page.lastId;
  const bool done = result.page.state == Page::kDone;
  if (!streaming_ && done) {
    Reply(200, SoapContentType(soap_), std::move(result.text));
    return;
  }
  if (!streaming_) {
    // A reply of more than one page goes out as its pages are read: never whole in memory.
    status_ = 200;
    streaming_ = true;
    longReply_.emplace(http::status::ok, 11);
    longReply_->set(http::field::content_type, Field(SoapContentType(soap_)));
    // An HTTP/1.0 client knows no chunks: its reply ends with the connection.
    if (reader_->version() == 11) {
      longReply_->chunked(true);
    } else {
      keepAlive_ = false;
    }
    SetConnectionField(*longReply_);
    serializer_.emplace(*longReply_);
  }
  page_ = std::move(result.text);
  http::buffer_body::value_type& body = longReply_->body();
  body.data = page_.empty() ? nullptr : page_.data();
  body.size = page_.size();
  body.more = !done;
  WritePage(done);
}

std::string Connection::OwnHost(std::string_view hostField) const {
  if (IsValidHost(hostField)) return std::string(hostField);
  // Without a usable Host field: the address this connection reached.
  boost::system::error_code ec;
  const auto local = stream_.socket().local_endpoint(ec);
  if (ec) return "127.0.0.1";
  std::string address = local.address().to_string();
  // A zone in a URL is written "%25zone".
  if (const std::size_t zone = address.find('%'); zone != std::string::npos) {
    address.insert(zone + 1, "25");
  }
  return (local.address().is_v6() ? "[" + address + "]" : address) + ":" +
         std::to_string(local.port());
}

void Connection::SetConnectionField(http::fields& fields) const {
  // Replies are HTTP/1.1 whatever the request's version: a 1.0 client kept alive is told so.
  if (!keepAlive_) {
    fields.set(http::field::connection, "close");
  } else if (reader_ && reader_->version() == 10) {
    fields.set(http::field::connection, "keep-alive");
  }
}

void Connection::Reply(int status, std::string_view contentType, std::string body,
                       http::field extraField, std::string_view extraValue) {
  status_ = status;
  streaming_ = false;
  reply_.emplace(static_cast<http::status>(status), 11);
  reply_->set(http::field::content_type, Field(contentType));
  if (extraField != http::field::unknown) reply_->set(extraField, Field(extraValue));
  SetConnectionField(*reply_);
  reply_->content_length(body.size());
  // A HEAD request gets the head of the reply that a GET would have had.
  if (!reader_ || reader_->verb() != http::verb::head) reply_->body() = std::move(body);
  bodyBytes_ += reply_->body().size();
  phase_ = Phase::kWriting;
  // A client that stops reading has as long as an idle one to start again.
  stream_.expires_after(server_.options().limits.idleTimeout);
  http::async_write(stream_, *reply_,
                    [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                      self->Written(ec, true);
                    });
}

void Connection::Reject(const Refusal& refusal) {
  server_.log().Detail(client_ + ": " + std::to_string(refusal.status) + " for " + refusal.cause);
  if (refusal.status != 408) {
    server_.metrics().Count(refusal.status == 431   ? Metrics::Refusal::kHeader
                            : refusal.status == 413 ? Metrics::Refusal::kBody
                                                    : Metrics::Refusal::kBadRequest);
  }
  if (reader_) requestLine_ = reader_->RequestLine();
  requestTimer_.cancel();
  keepAlive_ = false;
  Reply(refusal.status, kXml, Fault(refusal.cause));
}

void Connection::WritePage(bool last) {
  phase_ = Phase::kWriting;
  bodyBytes_ += page_.size();
  stream_.expires_after(server_.options().limits.idleTimeout);
  http::async_write(stream_, *serializer_,
                    [self = shared_from_this(), last](boost::system::error_code ec, std::size_t) {
                      // The page is out and the body waits for the next one.
                      if (ec == http::error::need_buffer) ec = {};
                      self->Written(ec, last);
                    });
}

void Connection::Written(const boost::system::error_code& ec, bool last) {
  if (phase_ != Phase::kWriting) return;
  if (ec) {
    if (ec == beast::error::timeout) {
      server_.metrics().Count(Metrics::Timeout::kWrite);
      server_.log().Detail(client_ + ": the client stopped reading the reply");
    } else {
      server_.log().Detail(client_ + ": the reply could not be written (" + ec.message() + ")");
    }
    Close();
    return;
  }
  stream_.expires_never();
  page_ = std::string();
  if (last) {
    FinishRequest();
  } else {
    RequestPage();
  }
}

void Connection::FinishRequest() {
  SearchEnded(true);
  server_.log().Access(client_, requestLine_, status_, bodyBytes_);
  if (!keepAlive_) {
    LingerClose();
    return;
  }
  BeginRequest(false);
}

void Connection::LingerClose() {
  phase_ = Phase::kDraining;
  boost::system::error_code ignored;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  buffer_.clear();
  buffer_.max_size(kDrainRead);
  drained_ = 0;
  // One deadline for all the reads of the drain.
  stream_.expires_after(kLinger);
  Drain();
}

void Connection::Drain() {
  stream_.async_read_some(
      buffer_.prepare(kDrainRead),
      [self = shared_from_this()](const boost::system::error_code& ec, std::size_t n) {
        if (self->phase_ != Phase::kDraining) return;
        self->drained_ += n;
        if (ec || self->drained_ > kMaxDrained) {
          self->Close();
          return;
        }
        self->Drain();
      });
}

void Connection::Close() {
  if (phase_ == Phase::kClosed) return;
  phase_ = Phase::kClosed;
  closed_ = true;
  SearchEnded(false);
  // The waits hold this connection: end them now.
  requestTimer_.cancel();
  stream_.close();
}

void Connection::StartRequestTimer(std::chrono::steady_clock::duration after) {
  timedOut_ = false;
  requestTimer_.expires_after(after);
  requestTimer_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
    self->OnRequestTimer(ec);
  });
}

void Connection::OnRequestTimer(const boost::system::error_code& ec) {
  // A wait that was cancelled, or that ended just as the timer was set anew.
  if (ec || requestTimer_.expiry() > std::chrono::steady_clock::now()) return;
  if (phase_ != Phase::kHead && phase_ != Phase::kBody) return;
  // The read under way ends with operation_aborted, and ReadFailed answers 408.
  timedOut_ = true;
  stream_.cancel();
}

}  // namespace xyx::service
