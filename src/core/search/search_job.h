#pragma once
// One search run as a job on a thread of its own, so that whoever started it goes on with its
// own work: records are handed over as their lines arrive, then the outcome. A stop abandons
// the transfer at once, mid-body included; what arrived before it stands.

#include <atomic>
#include <functional>
#include <thread>

#include "core/search/search_operation.h"

namespace xyx {

class HttpSession;

enum class SearchState {
  Idle,       // no search runs
  Searching,  // the request is out or the reply is arriving
  Stopping,   // a stop was asked for; the outcome is on its way
};

class SearchJob {
 public:
  struct Events {
    SearchSink sink{};  // on the job's thread
    // On the job's thread, the last call of a search; the job is Idle once it returns.
    std::function<void(const SearchOutcome& outcome)> finished{};
  };

  // The job's searches go through `session`, which must outlive it and serve no one else
  // while a search runs.
  explicit SearchJob(HttpSession& session);
  // Stops a running search and waits for its thread.
  ~SearchJob();
  SearchJob(const SearchJob&) = delete;
  SearchJob& operator=(const SearchJob&) = delete;

  // Starts a search; false, with nothing started, while one still runs.
  bool Start(SearchRequest request, Events events);
  // Asks the running search to end; its transfer is abandoned within a few tens of
  // milliseconds, and `finished` follows.
  void Stop();
  // Waits until the running search, if any, has finished.
  void Wait();
  SearchState state() const { return state_; }

 private:
  HttpSession& session_;
  std::thread thread_;
  std::atomic<SearchState> state_{SearchState::Idle};
  std::atomic<bool> stopRequested_{false};
};

}  // namespace xyx
