// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/search_job.h"

#include <algorithm>
#include <utility>

#include "core/web/http_session.h"

namespace xyx {

SearchJob::SearchJob(HttpSession& session) : session_(session) {}

SearchJob::~SearchJob() {
  Stop();
  Wait();
}

bool SearchJob::Start(std::vector<SearchRequest> requests, Events events) {
  if (state_ != SearchState::Idle || requests.empty()) return false;
  Wait();  // the threads of the search before, which has finished
  stopRequested_ = false;
  requests_ = std::move(requests);
  events_ = std::move(events);
  next_ = 1;
  state_ = SearchState::Searching;
  thread_ = std::thread([this] {
    // The first service is searched through the given session; then each thread takes the next
    // service not yet searched, through a session of its own, until none is left.
    const auto searchTheRest = [this] {
      HttpSession own;
      for (std::size_t service = next_++; service < requests_.size(); service = next_++) {
        Search(service, own);
      }
    };
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < std::min(kMostAtOnce, requests_.size()); ++i) {
      others.emplace_back(searchTheRest);
    }
    Search(0, session_);
    if (requests_.size() > 1) searchTheRest();
    for (std::thread& other : others) other.join();
    if (events_.finished) events_.finished();
    state_ = SearchState::Idle;
  });
  return true;
}

void SearchJob::Search(std::size_t service, HttpSession& session) {
  // The session calls this while it waits for the transfer: the place to abandon it.
  session.SetProcessEventsHook([this, &session] {
    if (stopRequested_) session.Abort();
  });
  SearchSink sink;
  if (events_.record) {
    sink.record = [this, service](const RecordView& record) { events_.record(service, record); };
  }
  if (events_.reset) sink.reset = [this, service] { events_.reset(service); };
  if (events_.pieceRead) sink.pieceRead = [this, service] { events_.pieceRead(service); };
  if (events_.announced) {
    sink.announced = [this, service](std::uint64_t bytes) { events_.announced(service, bytes); };
  }
  SearchOutcome outcome;
  if (stopRequested_) {
    outcome.failure = SearchFailure::Aborted;
    outcome.address = requests_[service].address;
  } else {
    outcome = RunSearch(session, requests_[service], sink);
  }
  session.SetProcessEventsHook(nullptr);
  if (events_.serviceEnded) events_.serviceEnded(service, outcome);
}

void SearchJob::Stop() {
  SearchState searching = SearchState::Searching;
  if (state_.compare_exchange_strong(searching, SearchState::Stopping)) stopRequested_ = true;
}

void SearchJob::Wait() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace xyx
