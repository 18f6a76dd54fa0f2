#pragma once
// One search at a time for the window: the core's search job, with its records made into rows
// on the job's thread and handed to the window's thread in batches. The window only reacts to
// the signals; nothing here waits.

#include <QObject>
#include <mutex>
#include <optional>

#include "core/search/search_job.h"
#include "gui/results/result_list_model.h"

namespace xyx {

class HttpSession;

class SearchHandler final : public QObject {
  Q_OBJECT

 public:
  explicit SearchHandler(HttpSession& session, QObject* parent = nullptr);
  // Stops a running search and waits for its thread: nothing arrives after this.
  ~SearchHandler() override;

  // False, with nothing started, while a search runs or stops.
  bool Start(SearchRequest request);
  // The running search ends within a moment; rowsArrived may still come, then finished.
  void Stop();
  SearchState state() const { return state_; }

  // The rows that arrived since the last call, in reply order.
  ResultListModel::RecordBatch TakeRows();

 signals:
  // Rows are waiting in TakeRows.
  void rowsArrived();
  // Every row of this search so far is withdrawn: the reply is being read anew, and its rows
  // come again from the first.
  void rowsWithdrawn();
  // The search has ended; state() is Idle again.
  void finished(const xyx::SearchOutcome& outcome);

 private:
  // On the job's thread.
  void PassOn();
  void Post();
  // On the window's thread.
  void Deliver();

  SearchJob job_;
  SearchState state_ = SearchState::Idle;
  ResultListModel::RecordBatch ready_;     // the window's thread: what TakeRows gives
  ResultListModel::RecordBatch building_;  // the job's thread: rows of the piece being read

  std::mutex mutex_;  // guards what follows
  ResultListModel::RecordBatch arrived_;
  bool withdrawn_ = false;
  std::optional<SearchOutcome> outcome_;
  bool posted_ = false;
};

}  // namespace xyx
