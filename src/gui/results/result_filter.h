#pragma once
// The result filter: Ctrl+F opens the filter bar, and as the user types, the list shows only
// the rows whose name or actor holds the text (a wildcard pattern, as the locate reads it) and
// whose size lies within the bound. While a filter is active, column 0's title reads
// "资源 >> 显示 X / 共 Y 条"; closing the bar (Esc, its button, or a new search) shows every row
// and puts the title back.

#include <QObject>
#include <QString>

namespace xyx {

class FilterBar;
class ResultListModel;

class ResultFilter final : public QObject {
  Q_OBJECT

 public:
  ResultFilter(ResultListModel& model, FilterBar& bar, QObject* parent = nullptr);

  void Open();
  // Filters anew by what the bar says.
  void Apply();
  // Shows every row again.
  void Close();
  // A search has just set its final title: that is the title to put back, and while the filter
  // is on, the counts show instead.
  void SearchFinished();
  bool Active() const { return active_; }

 private:
  void ShowCounts();

  ResultListModel& model_;
  FilterBar& bar_;
  bool active_ = false;
  QString titleBefore_;  // the title the filter's replaced
};

}  // namespace xyx
