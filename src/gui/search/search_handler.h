// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One search at a time for the window, of one service or several at once: the core's search
// job, with its records made into rows on the job's threads and handed to the window's thread
// in batches. With several services the rows are merged by address there too, so that the
// window's thread only appends. The window only reacts to the signals; nothing here waits.

#include <QObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "core/search/search_job.h"
#include "gui/results/result_list_model.h"

namespace xyx {

class HttpSession;

class SearchHandler final : public QObject {
  Q_OBJECT

 public:
  explicit SearchHandler(HttpSession& session, QObject* parent = nullptr);
  // Stops a running search and waits for its threads: nothing arrives after this.
  ~SearchHandler() override;

  // Searches every request's service at once. With more than one, the rows are merged by
  // address before the list gets them: a batch holds the rows new to the list and names the
  // rows listed already that its service also has. False, with nothing started, while a search
  // runs or stops, or without a request.
  bool Start(std::vector<SearchRequest> requests);
  // The running search ends within a moment; rowsArrived may still come, then finished.
  void Stop();
  SearchState state() const { return state_; }

  // Rows of one service, in the order they came; or, when `withdrawn`, word that every row of
  // the service so far is withdrawn (its reply is being read anew, and its rows come again from
  // the first).
  struct Arrival {
    std::size_t service = 0;
    ResultListModel::RecordBatch rows;
    bool withdrawn = false;
  };
  // What arrived since the last call, in the order it came: the list must take it in this
  // order, for a merged batch names rows by the order in which the merge listed them.
  std::vector<Arrival> TakeRows();

 signals:
  // Rows are waiting in TakeRows.
  void rowsArrived();
  // The replies announced this many bytes more, in all: room can be made for what they hold.
  void bytesAnnounced(qulonglong bytes);
  // The search has ended: each service's outcome, by index; state() is Idle again.
  void finished(const std::vector<xyx::SearchOutcome>& outcomes);

 private:
  // On a service's thread.
  void PassOn(std::size_t service);
  void Post();
  // On the window's thread.
  void Deliver();

  SearchJob job_;
  SearchState state_ = SearchState::Idle;
  bool withPrints_ = false;
  std::vector<Arrival> ready_;  // the window's thread: what TakeRows gives
  // Each touched only by its service's thread: rows of the piece being read.
  std::vector<ResultListModel::RecordBatch> building_;

  // Taken before mutex_ by a service's thread that merges a batch, and held until the batch
  // waits in arrived_: batches wait in the order they were merged.
  std::mutex mergeMutex_;
  ResultListModel::RowMerger merger_;

  std::mutex mutex_;  // guards what follows
  // While this many rows wait for the window's thread, the services' threads wait too (and so
  // do their transfers): what a busy window has yet to take stays bounded.
  static constexpr std::size_t kMostWaitingRows = std::size_t{1} << 15;
  std::condition_variable taken_;
  std::size_t waitingRows_ = 0;
  bool stopping_ = false;
  std::vector<Arrival> arrived_;
  std::uint64_t announced_ = 0;
  std::vector<SearchOutcome> outcomes_;
  bool ended_ = false;
  bool posted_ = false;
};

}  // namespace xyx
