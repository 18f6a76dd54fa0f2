#include "gui/search/search_handler.h"

#include <utility>

namespace xyx {

SearchHandler::SearchHandler(HttpSession& session, QObject* parent)
    : QObject(parent), job_(session) {
  qRegisterMetaType<xyx::SearchOutcome>("xyx::SearchOutcome");
}

SearchHandler::~SearchHandler() {
  job_.Stop();
  job_.Wait();
}

bool SearchHandler::Start(SearchRequest request) {
  if (state_ != SearchState::Idle) return false;
  ready_ = {};
  {
    std::lock_guard lock(mutex_);
    arrived_ = {};
    withdrawn_ = false;
    outcome_.reset();
  }
  SearchJob::Events events;
  events.sink.record = [this](const RecordView& record) { building_.Add(record); };
  events.sink.pieceRead = [this] { PassOn(); };
  events.sink.reset = [this] {
    building_ = {};
    std::lock_guard lock(mutex_);
    arrived_ = {};
    withdrawn_ = true;
    Post();
  };
  events.finished = [this](const SearchOutcome& outcome) {
    PassOn();
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    Post();
  };
  if (!job_.Start(std::move(request), std::move(events))) return false;
  state_ = SearchState::Searching;
  return true;
}

void SearchHandler::Stop() {
  if (state_ != SearchState::Searching) return;
  state_ = SearchState::Stopping;
  job_.Stop();
}

ResultListModel::RecordBatch SearchHandler::TakeRows() {
  return std::exchange(ready_, {});
}

void SearchHandler::PassOn() {
  if (building_.empty()) return;
  std::lock_guard lock(mutex_);
  arrived_.Append(std::exchange(building_, {}));
  Post();
}

void SearchHandler::Post() {
  // One delivery waits at a time: while the window's thread is busy, rows gather here.
  if (posted_) return;
  posted_ = true;
  QMetaObject::invokeMethod(this, &SearchHandler::Deliver, Qt::QueuedConnection);
}

void SearchHandler::Deliver() {
  ResultListModel::RecordBatch arrived;
  bool withdrawn = false;
  std::optional<SearchOutcome> outcome;
  {
    std::lock_guard lock(mutex_);
    posted_ = false;
    arrived = std::exchange(arrived_, {});
    withdrawn = std::exchange(withdrawn_, false);
    outcome = std::exchange(outcome_, std::nullopt);
  }
  if (withdrawn) {
    ready_ = {};
    emit rowsWithdrawn();
  }
  if (!arrived.empty()) {
    ready_.Append(std::move(arrived));
    emit rowsArrived();
  }
  if (outcome) {
    job_.Wait();
    state_ = SearchState::Idle;
    emit finished(*outcome);
  }
}

}  // namespace xyx
