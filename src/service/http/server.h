// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The HTTP side of the reference search service: event-driven, so that idle and slow clients
// cost a little memory each and no thread.

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service/accounts.h"
#include "service/catalogue/search_pool.h"
#include "service/http/rate_limit.h"
#include "service/log.h"
#include "service/metrics.h"
#include "service/options.h"

namespace xyx::service {

class Connection;

// What /healthz reports: the number of entries, or why the catalogue does not answer.
struct Health {
  long long entries = -1;
  std::string reason;  // when entries < 0
};

class Server {
 public:
  // `accounts` null: uName and uPass are not checked.
  Server(const ServiceOptions& options, SearchPool& pool, Log& log, Accounts* accounts = nullptr);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds to `host` (a name or an address) and `port` (0: any free port); returns the port,
  // or -1 with `error` set.
  int Listen(const std::string& host, int port, std::string& error);

  // Serves on `threads` threads until Stop() has taken effect.
  void Run(std::size_t threads);

  // Safe from any thread: stops accepting, closes idle connections, lets replies in flight
  // finish (within the stop time-out), then makes Run() return.
  void Stop();

  // For the connections.
  const ServiceOptions& options() const { return options_; }
  SearchPool& pool() { return pool_; }
  Log& log() { return log_; }
  Metrics& metrics() { return metrics_; }
  Accounts* accounts() { return accounts_; }
  // Null without --rate.
  RateLimiter* rateLimiter() { return rateLimiter_ ? &*rateLimiter_ : nullptr; }
  std::size_t OpenConnections();
  bool stopping() const { return stopping_.load(); }
  // Calls `done` (on a searching thread, or at once) with the catalogue's state: asked of the
  // catalogue at most once a second, however many ask, so that checks cost it next to nothing.
  void CheckHealth(std::function<void(const Health&)> done);
  void Forget(std::list<std::weak_ptr<Connection>>::iterator where);

 private:
  void Accept();
  void Refuse(boost::asio::ip::tcp::socket& socket);
  void BeginStop();
  void FinishStop();

  const ServiceOptions& options_;
  SearchPool& pool_;
  Log& log_;
  Accounts* accounts_;
  std::optional<RateLimiter> rateLimiter_;
  Metrics metrics_;
  std::atomic<bool> stopping_{false};

  // Every open connection, so that a stop can reach them; guarded by the mutex.
  std::mutex mutex_;
  std::list<std::weak_ptr<Connection>> connections_;
  // Once the stop is finished (or the server is being destroyed) a connection that goes posts
  // nothing more: the last ones are destroyed with the context, after the strand.
  bool finished_ = false;

  // Declared after what the connections use: pending handlers that hold connections are
  // destroyed with the context.
  boost::asio::io_context context_;
  boost::asio::strand<boost::asio::io_context::executor_type> strand_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  boost::asio::steady_timer stopDeadline_;

  void HealthChecked(const Health& health);
  // Last, so that waiting connections go before the context and the list of connections.
  std::mutex healthMutex_;
  Health health_;
  std::optional<std::chrono::steady_clock::time_point> healthAt_;
  std::vector<std::function<void(const Health&)>> healthWaiters_;
};

}  // namespace xyx::service
