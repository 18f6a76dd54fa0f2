// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Column 0's title, the one place it is made: from the state of the search (none yet,
// searching, found N) and of the filter (showing X of Y), whichever parts change them.

#include <QCoreApplication>
#include <optional>

namespace xyx {

class ResultListModel;

class ResultTitle {
  Q_DECLARE_TR_FUNCTIONS(ResultTitle)

 public:
  explicit ResultTitle(ResultListModel& model) : model_(model) {}

  void SearchStarted();
  void SearchEnded(int found);
  // While a filter is on, the counts of the rows shown and of all rows stand in the title.
  void FilterCounts(int shown, int total);
  void FilterOff();

 private:
  void Show();

  ResultListModel& model_;
  enum class Search { None, Running, Ended } search_ = Search::None;
  int found_ = 0;
  struct Counts {
    int shown, total;
  };
  std::optional<Counts> filter_;
};

}  // namespace xyx
