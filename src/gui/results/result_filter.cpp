#include "gui/results/result_filter.h"

#include "core/results/row_filter.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/results/filter_bar.h"
#include "gui/results/result_list_model.h"

namespace xyx {

ResultFilter::ResultFilter(ResultListModel& model, FilterBar& bar, QObject* parent)
    : QObject(parent), model_(model), bar_(bar) {
  connect(&bar_, &FilterBar::filterChanged, this, &ResultFilter::Apply);
  connect(&bar_, &FilterBar::closed, this, &ResultFilter::Close);
  // The counts follow rows that come and go while the filter is on.
  connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] {
    if (active_) ShowCounts();
  });
}

void ResultFilter::Open() {
  bar_.Open();
  Apply();
}

void ResultFilter::Apply() {
  if (bar_.isHidden()) return;
  RowFilter filter(ToLocal(bar_.Text()).view(), bar_.Bound());
  bar_.MarkUnusable(!filter.PatternUsable());
  if (filter.PassesAll()) {
    Close();
    return;
  }
  if (!active_) {
    active_ = true;
    titleBefore_ = model_.ColumnTitle(ResultListModel::Name);
  }
  model_.SetFilter(std::move(filter));
  ShowCounts();
}

void ResultFilter::Close() {
  if (!active_) return;
  active_ = false;
  model_.SetFilter(std::nullopt);
  model_.SetColumnTitle(ResultListModel::Name, titleBefore_);
}

void ResultFilter::SearchFinished() {
  if (!active_) return;
  titleBefore_ = model_.ColumnTitle(ResultListModel::Name);
  ShowCounts();
}

void ResultFilter::ShowCounts() {
  model_.SetColumnTitle(
      ResultListModel::Name,
      QStringLiteral("资源 >> 显示 %1 / 共 %2 条").arg(model_.rowCount()).arg(model_.TotalRows()));
}

}  // namespace xyx
