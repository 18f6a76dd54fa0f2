// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One client connection: reads requests within the limits, answers them, and keeps the
// connection open between requests for as long as the idle time-out allows. Every member runs
// on the connection's strand.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/http/rate_limit.h"
#include "service/http/request_reader.h"
#include "service/soap/soap.h"

namespace xyx::service {

class Server;
struct Health;
struct SearchPage;

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(boost::asio::ip::tcp::socket socket, Server& server,
             std::list<std::weak_ptr<Connection>>::iterator registered);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start();
  // A stop: an idle connection closes now, one with a request in flight after its reply.
  void Shutdown();
  // The stop's time is up: the reply in flight is cut off and its search ends; a page being
  // read is the last one.
  void Abort();
  boost::asio::any_io_executor socket_executor() { return stream_.get_executor(); }

 private:
  enum class Phase { kIdle, kHead, kBody, kWorking, kWriting, kDraining, kClosed };

  void BeginRequest(bool first);
  // Waits for the first bytes of a request (or, first, the PROXY header's).
  void ReadFirstBytes();
  void OnFirstBytes(const boost::system::error_code& ec, std::size_t n);
  void ReadProxy();
  void ReadHead();
  void OnHead(const boost::system::error_code& ec);
  void ReadBody();
  void OnBody(const boost::system::error_code& ec);
  // A read of the request ended in `ec`: a time-out, a refusal or the client gone.
  void ReadFailed(const boost::system::error_code& ec);
  void Dispatch();
  void OnHealth(const Health& health);
  void OnMetrics(const Health& health);
  // A search call ends: counted once, with its outcome.
  void SearchEnded(bool answered);
  // With accounts on, the password is checked before the search runs.
  void Authenticate(SearchCall call);
  void OnAuthenticated(bool match, std::string keyword);
  void Search(std::string keyword);
  void SetClient(const boost::asio::ip::address& address);
  // With --rate: false, and the search answered 429, when the client is over its rate.
  bool WithinRate();
  void RequestPage();
  void OnPage(SearchPage page);
  void Reply(int status, std::string_view contentType, std::string body,
             boost::beast::http::field extraField = boost::beast::http::field::unknown,
             std::string_view extraValue = {});
  void Reject(const Refusal& refusal);
  // The host of the service's own address: the request's Host field when it is a valid host.
  std::string OwnHost(std::string_view hostField) const;
  // The Connection field that the reply's keep-alive decision needs.
  void SetConnectionField(boost::beast::http::fields& fields) const;
  void WritePage(bool last);
  void Written(const boost::system::error_code& ec, bool last);
  void FinishRequest();
  void LingerClose();
  void Drain();
  void Close();
  // The head and the body have time-outs of their own, not the stream's: the stream closes
  // the socket when its time is up, and a slow request is answered 408 first.
  void StartRequestTimer(std::chrono::steady_clock::duration after);
  void OnRequestTimer(const boost::system::error_code& ec);

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  boost::asio::steady_timer requestTimer_;
  bool timedOut_ = false;  // the request timer ended the read
  Server& server_;
  std::list<std::weak_ptr<Connection>>::iterator registered_;
  std::string client_;          // the client's address, for the logs
  ClientKey clientKey_{};       // and for its rate
  bool awaitingProxy_ = false;  // the PROXY header has yet to be read

  Phase phase_ = Phase::kHead;
  // Set with phase_ kClosed, read by the searching threads: a page not yet begun is not read.
  std::atomic<bool> closed_{false};
  bool received_ = false;  // bytes of the current request have arrived
  std::optional<RequestReader> reader_;
  bool keepAlive_ = false;
  bool closeAfterReply_ = false;

  // The reply being written: whole, or a long search reply page by page.
  int status_ = 0;
  std::string requestLine_;
  std::uint64_t bodyBytes_ = 0;
  std::optional<boost::beast::http::response<boost::beast::http::string_body>> reply_;
  std::optional<boost::beast::http::response<boost::beast::http::buffer_body>> longReply_;
  std::optional<boost::beast::http::response_serializer<boost::beast::http::buffer_body>>
      serializer_;
  std::string page_;        // the page the long reply's body points into
  bool streaming_ = false;  // a long reply is being written
  std::string keyword_;
  bool searching_ = false;  // a search call is being answered: its outcome not yet counted
  std::chrono::steady_clock::time_point searchStart_;
  SoapVersion soap_ = SoapVersion::k11;  // the envelope of the call being answered
  long long afterId_ = 0;
  long long remaining_ = 0;
  std::size_t drained_ = 0;
  // When this connection's last search reply was finished; none yet: the epoch.
  std::chrono::steady_clock::time_point lastSearch_{};
};

}  // namespace xyx::service
