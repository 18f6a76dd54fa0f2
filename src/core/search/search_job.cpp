#include "core/search/search_job.h"

#include <utility>

#include "core/web/http_session.h"

namespace xyx {

SearchJob::SearchJob(HttpSession& session) : session_(session) {}

SearchJob::~SearchJob() {
  Stop();
  Wait();
}

bool SearchJob::Start(SearchRequest request, Events events) {
  if (state_ != SearchState::Idle) return false;
  Wait();  // the thread of the search before, which has finished
  stopRequested_ = false;
  state_ = SearchState::Searching;
  thread_ = std::thread([this, request = std::move(request), events = std::move(events)] {
    // The session calls this while it waits for the transfer: the place to abandon it.
    session_.SetProcessEventsHook([this] {
      if (stopRequested_) session_.Abort();
    });
    const SearchOutcome outcome = RunSearch(session_, request, events.sink);
    session_.SetProcessEventsHook(nullptr);
    if (events.finished) events.finished(outcome);
    state_ = SearchState::Idle;
  });
  return true;
}

void SearchJob::Stop() {
  SearchState searching = SearchState::Searching;
  if (state_.compare_exchange_strong(searching, SearchState::Stopping)) stopRequested_ = true;
}

void SearchJob::Wait() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace xyx
