// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/search/search_handler.h"

#include <utility>

namespace xyx {

SearchHandler::SearchHandler(HttpSession& session, QObject* parent)
    : QObject(parent), job_(session) {}

// The job is stopped first, and then stopping_ is set and the waiting threads woken. A service
// thread blocked in PassOn on a full queue would otherwise never return, and Wait would not end.
SearchHandler::~SearchHandler() {
  job_.Stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  taken_.notify_all();
  job_.Wait();
}

bool SearchHandler::Start(std::vector<SearchRequest> requests) {
  // A refused start touches no state, so a running search is left exactly as it was.
  if (state_ != SearchState::Idle || requests.empty()) return false;
  const std::size_t services = requests.size();
  // Rows are merged only when several services are searched. One service's rows go straight to the
  // list.
  withPrints_ = services > 1;
  ready_.clear();
  // One batch under construction per service, indexed like the requests. Each is written only by
  // its own service's thread.
  building_.assign(services, ResultListModel::RecordBatch(withPrints_));
  merger_.Clear();
  {
    std::lock_guard lock(mutex_);
    arrived_.clear();
    waitingRows_ = 0;
    stopping_ = false;
    announced_ = 0;
    // Each service starts with a default outcome; serviceEnded replaces it.
    outcomes_.assign(services, SearchOutcome{});
    ended_ = false;
  }
  SearchJob::Events events;
  events.record = [this](std::size_t service, const RecordView& record) {
    building_[service].Add(record);
  };
  events.pieceRead = [this](std::size_t service) { PassOn(service); };
  events.announced = [this](std::size_t, std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    announced_ += bytes;
    Post();
  };
  // The withdrawal is queued under mergeMutex_ as well, so it takes its place among merged batches
  // in the order they wait. scoped_lock takes both mutexes without risk of deadlock.
  events.reset = [this](std::size_t service) {
    // The rows passed on stay where they wait: other services' batches may name them.
    building_[service] = ResultListModel::RecordBatch(withPrints_);
    std::scoped_lock lock(mergeMutex_, mutex_);
    arrived_.push_back(Arrival{.service = service, .rows = {}, .withdrawn = true});
    Post();
  };
  events.serviceEnded = [this](std::size_t service, const SearchOutcome& outcome) {
    PassOn(service);
    std::lock_guard lock(mutex_);
    outcomes_[service] = outcome;
  };
  // Setting ended_ and posting makes the next Deliver hand over the outcomes.
  events.finished = [this] {
    {
      std::lock_guard merging(mergeMutex_);
      merger_.Clear();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    Post();
  };
  // If the job does not start, the state stays Idle and a later Start may try again.
  if (!job_.Start(std::move(requests), std::move(events))) return false;
  state_ = SearchState::Searching;
  return true;
}

// Stop has an effect only while Searching, so repeated clicks do nothing more.
void SearchHandler::Stop() {
  if (state_ != SearchState::Searching) return;
  state_ = SearchState::Stopping;
  job_.Stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  taken_.notify_all();
}

std::vector<SearchHandler::Arrival> SearchHandler::TakeRows() {
  return std::exchange(ready_, {});
}

void SearchHandler::PassOn(std::size_t service) {
  ResultListModel::RecordBatch& building = building_[service];
  if (building.empty()) return;
  // The full batch moves into the arrival, leaving a fresh empty batch for the next piece.
  Arrival arrival{service, std::exchange(building, ResultListModel::RecordBatch(withPrints_))};
  std::unique_lock merging(mergeMutex_, std::defer_lock);
  if (withPrints_) {
    merging.lock();
    merger_.Merge(arrival.rows);
  }
  std::unique_lock lock(mutex_);
  waitingRows_ += arrival.rows.size();
  // Rows of the same service that wait already take these after them.
  if (!arrived_.empty() && arrived_.back().service == service && !arrived_.back().withdrawn) {
    arrived_.back().rows.Append(std::move(arrival.rows));
  } else {
    arrived_.push_back(std::move(arrival));
  }
  // mergeMutex_ is released only once the batch waits, and before this thread can block below.
  if (merging.owns_lock()) merging.unlock();
  Post();
  // The thread blocks while 32768 or more rows wait. It resumes when Deliver takes them all or a
  // stop is asked.
  taken_.wait(lock, [this] { return waitingRows_ < kMostWaitingRows || stopping_; });
}

// Every caller holds mutex_, which guards posted_.
void SearchHandler::Post() {
  // One delivery waits at a time: while the window's thread is busy, rows gather here.
  if (posted_) return;
  posted_ = true;
  QMetaObject::invokeMethod(this, &SearchHandler::Deliver, Qt::QueuedConnection);
}

void SearchHandler::Deliver() {
  std::vector<Arrival> arrived;
  std::optional<std::vector<SearchOutcome>> outcomes;
  std::uint64_t announced = 0;
  {
    std::lock_guard lock(mutex_);
    // Cleared under the lock, so any Post after this queues a fresh Deliver.
    posted_ = false;
    arrived = std::exchange(arrived_, {});
    waitingRows_ = 0;
    announced = std::exchange(announced_, 0);
    // Outcomes are taken only once the job has said it finished.
    if (ended_) outcomes = std::move(outcomes_);
  }
  // Woken outside the lock: the count is zero again, so blocked service threads may go on.
  taken_.notify_all();
  if (announced > 0) emit bytesAnnounced(announced);
  if (!arrived.empty()) {
    for (Arrival& a : arrived) ready_.push_back(std::move(a));
    emit rowsArrived();
  }
  if (outcomes) {
    // Waiting for the job's threads before going Idle keeps a new Start from overlapping the old
    // job.
    job_.Wait();
    state_ = SearchState::Idle;
    emit finished(*outcomes);
  }
}

}  // namespace xyx
