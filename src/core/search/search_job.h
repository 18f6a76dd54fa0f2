// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One search run as a job on threads of its own, so that whoever started it goes on with its
// own work: the same request goes to every service at the same moment (at most kMostAtOnce
// transfers at a time), and records are handed over as their lines arrive from each, then each
// service's outcome. A stop abandons every transfer at once, mid-body included; what arrived
// before it stands.

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "core/search/search_operation.h"

namespace xyx {

class HttpSession;

enum class SearchState {
  Idle,       // no search runs
  Searching,  // requests are out or replies are arriving
  Stopping,   // a stop was asked for; the outcomes are on their way
};

class SearchJob {
 public:
  // However many services there are, no more transfers than this run at once.
  static constexpr std::size_t kMostAtOnce = 16;

  // Each on the thread that searches service `service` (its index in the requests); the calls
  // for one service come one at a time and in order, those of different services at the same
  // time.
  struct Events {
    std::function<void(std::size_t service, const RecordView& record)> record{};
    // Every record of `service` handed over so far is withdrawn; they follow again.
    std::function<void(std::size_t service)> reset{};
    // A piece of `service`'s reply has been read: a moment to pass on what it gave.
    std::function<void(std::size_t service)> pieceRead{};
    std::function<void(std::size_t service, std::uint64_t bytes)> announced{};
    std::function<void(std::size_t service, const SearchOutcome& outcome)> serviceEnded{};
    // Every service has ended: the last call of a search; the job is Idle once it returns.
    std::function<void()> finished{};
  };

  // The first service is searched through `session`, which must outlive the job and serve no
  // one else while a search runs; every other one through a session of its own.
  explicit SearchJob(HttpSession& session);
  // Stops a running search and waits for its threads.
  ~SearchJob();
  SearchJob(const SearchJob&) = delete;
  SearchJob& operator=(const SearchJob&) = delete;

  // Starts a search of every request's service; false, with nothing started, while one still
  // runs or when there is no request.
  bool Start(std::vector<SearchRequest> requests, Events events);
  // Asks the running search to end; each transfer is abandoned within a few tens of
  // milliseconds, and the outcomes follow.
  void Stop();
  // Waits until the running search, if any, has finished.
  void Wait();
  SearchState state() const { return state_; }

 private:
  void Search(std::size_t service, HttpSession& session);

  HttpSession& session_;
  std::thread thread_;  // runs the search and joins the threads of the other services
  std::vector<SearchRequest> requests_;
  Events events_;
  std::atomic<std::size_t> next_{0};
  std::atomic<SearchState> state_{SearchState::Idle};
  std::atomic<bool> stopRequested_{false};
};

}  // namespace xyx
