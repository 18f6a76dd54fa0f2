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
  boost::asio::any_io_executor socket_executor() { return socket_.get_executor(); }

 private:
  enum class Phase { kIdle, kHead, kBody, kWorking, kWriting, kDraining, kClosed };

  void BeginRequest(bool first);
  void WaitReadable();
  void OnReadable(const boost::system::error_code& ec);
  void Feed(std::string_view bytes);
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
             std::string_view extraHeaders = {});
  void Reject(int status, const std::string& cause);
  // The host of the service's own address: the request's Host field when it is a valid host.
  std::string OwnHost(std::string_view hostField) const;
  std::string Head(int status, std::string_view contentType, std::string_view length,
                   std::string_view extraHeaders) const;
  void Write(bool last);
  void FinishRequest();
  void LingerClose();
  void Drain();
  void Close();
  void Arm(std::chrono::steady_clock::duration after);
  void Disarm();
  void OnTimeout();

  boost::asio::ip::tcp::socket socket_;
  boost::asio::steady_timer timer_;
  std::uint64_t timerGeneration_ = 0;
  static constexpr auto kNoDeadline = std::chrono::steady_clock::time_point::max();
  std::chrono::steady_clock::time_point deadline_ = kNoDeadline;
  std::chrono::steady_clock::time_point timerExpiry_;
  bool timerSet_ = false;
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
  std::string pending_;  // bytes read but not yet used: an unfinished head or a next request
  bool keepAlive_ = false;
  bool closeAfterReply_ = false;

  // The reply being written.
  int status_ = 0;
  std::string requestLine_;
  std::uint64_t bodyBytes_ = 0;
  std::string outHead_;
  std::string outBody_;
  std::string outTail_;
  bool chunked_ = false;    // the search reply goes out in pieces
  bool streaming_ = false;  // more pieces of the search reply follow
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
