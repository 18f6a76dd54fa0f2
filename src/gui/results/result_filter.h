// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The result filter: Ctrl+F opens the filter bar, and as the user types, the list shows only
// the rows whose name or actor holds the text (a wildcard pattern, as the locate reads it) and
// whose size lies within the bound. While a filter is active, column 0's title reads
// "资源 >> 显示 X / 共 Y 条"; closing the bar (Esc, its button, or a new search) shows every row
// and the title goes back to the search's.

#include <QObject>
#include <QString>

namespace xyx {

class FilterBar;
class ResultListModel;
class ResultTitle;

class ResultFilter final : public QObject {
  Q_OBJECT

 public:
  ResultFilter(ResultListModel& model, FilterBar& bar, ResultTitle& title,
               QObject* parent = nullptr);

  void Open();
  // Filters anew by what the bar says.
  void Apply();
  // Shows every row again.
  void Close();
  bool Active() const { return active_; }

 private:
  void ShowCounts();

  ResultListModel& model_;
  FilterBar& bar_;
  ResultTitle& title_;
  bool active_ = false;
};

}  // namespace xyx
