// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/server.h"

#include <sys/socket.h>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <thread>
#include <vector>

#include "service/http/connection.h"

namespace xyx::service {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A health check's answer is given again for this long.
constexpr auto kHealthKept = std::chrono::seconds(1);

// The acceptor and both timers run on strand_, so accept handlers, retries and the stop steps
// never overlap. The work guard keeps context_.run() from returning while nothing is pending,
// until FinishStop resets it. A rate limiter exists only when options.rate > 0, so rateLimiter()
// returns null otherwise.
Server::Server(const ServiceOptions& options, SearchPool& pool, Log& log, Accounts* accounts)
    : options_(options),
      pool_(pool),
      log_(log),
      accounts_(accounts),
      strand_(asio::make_strand(context_)),
      work_(asio::make_work_guard(context_)),
      acceptor_(strand_),
      retry_(strand_),
      stopDeadline_(strand_) {
  if (options.rate > 0) rateLimiter_.emplace(options.rate);
}

// Setting finished_ under the mutex means a connection that is destroyed later and calls Forget
// posts no FinishStop to a strand that is going away.
Server::~Server() {
  std::lock_guard lock(mutex_);
  finished_ = true;
}

// Each resolved endpoint is tried in turn, closing whatever the previous attempt opened, and the
// first one that opens, binds and listens is used. The returned local port is the one the system
// chose when `port` is 0. Accept() is armed here, but its handler runs only once Run() calls
// context_.run().
int Server::Listen(const std::string& host, int port, std::string& error) {
  boost::system::error_code ec;
  tcp::resolver resolver(context_);
  const auto endpoints = resolver.resolve(host, std::to_string(port), ec);
  if (ec) {
    error = "cannot resolve " + host + ": " + ec.message();
    return -1;
  }
  for (const auto& entry : endpoints) {
    acceptor_.close(ec);
    acceptor_.open(entry.endpoint().protocol(), ec);
    if (ec) continue;
    acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    acceptor_.bind(entry.endpoint(), ec);
    if (ec) continue;
    // A burst of clients connecting at once must not overflow the accept queue.
    acceptor_.listen(SOMAXCONN, ec);
    if (ec) continue;
    acceptor_.non_blocking(true, ec);
    Accept();
    return acceptor_.local_endpoint().port();
  }
  // Reached only when no endpoint could be used; `ec` holds the failure of the last attempt.
  error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
  acceptor_.close(ec);
  return -1;
}

// The calling thread is one of the `threads`, so 0 and 1 both run on the caller alone. Every
// thread returns once work_ is reset and no handler is left.
void Server::Run(std::size_t threads) {
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < threads; ++i) others.emplace_back([this] { context_.run(); });
  context_.run();
  for (auto& t : others) t.join();
}

// Posting to strand_ lets any thread call this: BeginStop then runs in turn with the accept
// handlers.
void Server::Stop() {
  asio::post(strand_, [this] { BeginStop(); });
}

// Each accepted socket gets a strand of its own, while this handler runs on strand_. Every outcome
// except an abort or a stop arms the next accept, so one accept is pending at a time.
void Server::Accept() {
  acceptor_.async_accept(
      asio::make_strand(context_),
      asio::bind_executor(strand_, [this](const boost::system::error_code& ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || stopping_) return;
        if (ec) {
          log_.Failure("cannot accept a connection: " + ec.message());
          // Out of descriptors or memory: give the open connections time to finish.
          retry_.expires_after(std::chrono::milliseconds(100));
          retry_.async_wait([this](const boost::system::error_code& waited) {
            if (!waited && !stopping_) Accept();
          });
          return;
        }
        // The slot is reserved under the same lock as the size check, so two accepts cannot both
        // take the last free place. The empty weak_ptr is filled once the Connection exists.
        // Erasing other list elements keeps `where` valid for Forget.
        std::list<std::weak_ptr<Connection>>::iterator where;
        {
          std::lock_guard lock(mutex_);
          // With maxConnections 100 and 100 entries listed, the new socket gets a 503 and is
          // closed, and accepting goes on.
          if (connections_.size() >= options_.limits.maxConnections) {
            Refuse(socket);
            Accept();
            return;
          }
          where = connections_.emplace(connections_.end());
        }
        auto connection = std::make_shared<Connection>(std::move(socket), *this, where);
        {
          std::lock_guard lock(mutex_);
          *where = connection;
        }
        // Start runs on the connection's own strand. The lambda's shared_ptr keeps the connection
        // alive until then.
        asio::dispatch(connection->socket_executor(), [connection] { connection->Start(); });
        Accept();
      }));
}

// MSG_DONTWAIT keeps a full send buffer from blocking the strand, and MSG_NOSIGNAL avoids SIGPIPE.
// The result of send is not checked, because the socket is closed either way.
void Server::Refuse(tcp::socket& socket) {
  // Answered at once and closed, never left waiting: the client can go elsewhere.
  constexpr std::string_view kBusy =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  ::send(socket.native_handle(), kBusy.data(), kBusy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  metrics_.Count(Metrics::Refusal::kConnections);
  log_.Detail("refused a connection: " + std::to_string(options_.limits.maxConnections) +
              " are open");
  boost::system::error_code ignored;
  socket.close(ignored);
}

std::size_t Server::OpenConnections() {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

// The connection leaves the list. If it was the last one during a stop that has not finished yet,
// FinishStop is posted to strand_.
void Server::Forget(std::list<std::weak_ptr<Connection>>::iterator where) {
  bool finish = false;
  {
    std::lock_guard lock(mutex_);
    connections_.erase(where);
    finish = connections_.empty() && stopping_ && !finished_;
  }
  if (finish) asio::post(strand_, [this] { FinishStop(); });
}

// The exchange makes a second call do nothing. Closing the acceptor ends the pending accept with
// operation_aborted. Connections are gathered as shared_ptrs under the lock, and each is shut down
// on its own executor outside it.
void Server::BeginStop() {
  if (stopping_.exchange(true)) return;
  boost::system::error_code ignored;
  acceptor_.close(ignored);
  retry_.cancel();
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard lock(mutex_);
    for (const auto& weak : connections_) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  if (open.empty()) {
    FinishStop();
    return;
  }
  for (auto& connection : open) {
    asio::post(connection->socket_executor(), [connection] { connection->Shutdown(); });
  }
  // This wait is cancelled by FinishStop when the last connection goes, and `ec` is then set. If
  // the time runs out first, the connections still open are aborted and the stop is finished here.
  stopDeadline_.expires_after(options_.limits.stopTimeout);
  stopDeadline_.async_wait([this](const boost::system::error_code& ec) {
    if (ec) return;
    std::vector<std::shared_ptr<Connection>> left;
    {
      std::lock_guard lock(mutex_);
      for (const auto& weak : connections_) {
        if (auto connection = weak.lock()) left.push_back(std::move(connection));
      }
    }
    if (!left.empty()) {
      log_.Failure(std::to_string(left.size()) +
                   " replies were still being written when the stop time ran out");
    }
    for (auto& connection : left) {
      asio::post(connection->socket_executor(), [connection] { connection->Abort(); });
    }
    FinishStop();
  });
}

// Resetting work_ lets every thread in Run() return once the handlers still queued are done.
void Server::FinishStop() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  stopDeadline_.cancel();
  work_.reset();
}

// A result younger than kHealthKept (1 s) is reused. Otherwise `done` is queued, and only the
// first waiter posts a check. For example, three calls against a stale cache give one check, and
// all three callbacks get its result.
void Server::CheckHealth(std::function<void(const Health&)> done) {
  {
    std::unique_lock lock(healthMutex_);
    if (healthAt_ && std::chrono::steady_clock::now() - *healthAt_ < kHealthKept) {
      const Health health = health_;
      lock.unlock();
      done(health);
      return;
    }
    healthWaiters_.push_back(std::move(done));
    if (healthWaiters_.size() > 1) return;  // a check is under way
  }
  // Urgent, so that a check waits for no search but the pages being read.
  const bool posted = pool_.Post(
      [this](Catalogue* catalogue) {
        Health health;
        if (!catalogue) {
          health.reason = pool_.OpenError();
        } else if ((health.entries = catalogue->Count()) < 0) {
          health.reason = catalogue->Error();
        }
        HealthChecked(health);
      },
      true);
  // If the pool takes no more work, the waiters are answered at once with -1 entries.
  if (!posted) HealthChecked({-1, "the service is stopping"});
}

// The waiters are taken by swap, so a caller that arrives afterwards uses the new cache or starts
// a fresh check. The callbacks run after the unlock, so one of them may call CheckHealth again
// without deadlocking.
void Server::HealthChecked(const Health& health) {
  std::vector<std::function<void(const Health&)>> waiters;
  {
    std::lock_guard lock(healthMutex_);
    health_ = health;
    healthAt_ = std::chrono::steady_clock::now();
    waiters.swap(healthWaiters_);
  }
  for (auto& done : waiters) done(health);
}

}  // namespace xyx::service
