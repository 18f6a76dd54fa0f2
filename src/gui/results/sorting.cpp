#include "gui/results/sorting.h"

#include "gui/platform/local_text_qt.h"
#include "gui/results/result_list_model.h"

namespace xyx {

namespace {

// Only the name column shows a picture; the other cells have none.
int CellImage(const ResultRow& row, int column) {
  return column == ResultListModel::Name ? row.imageIndex : -1;
}

}  // namespace

SortKeys ResultListModel::BuildKeys(int column, SortKeyKind kind) const {
  const auto at = static_cast<std::size_t>(column);
  SortKeys keys;
  switch (kind) {
    case SortKeyKind::kText: {
      const CollationKeyBuilder collator;
      keys.Reserve(rows_.size(), 48);
      for (const ResultRow& row : rows_) {
        collator.AppendKey(Utf16View(row.texts[at]), keys.Buffer());
        keys.EndKey();
      }
      break;
    }
    case SortKeyKind::kNumber:
      keys.Reserve(rows_.size(), 62);
      for (const ResultRow& row : rows_) {
        AppendNumberKey(ToLocal(row.texts[at]).view(), keys.Buffer());
        keys.EndKey();
      }
      break;
    case SortKeyKind::kDate:
      keys.Reserve(rows_.size(), 14);
      for (const ResultRow& row : rows_) {
        AppendDateKey(ToLocal(row.texts[at]).view(), keys.Buffer());
        keys.EndKey();
      }
      break;
    case SortKeyKind::kValue:
    case SortKeyKind::kImage:
      // The rank orders exactly as the zero-filled text key would, without writing it.
      keys.Reserve(rows_.size(), 0);
      for (const ResultRow& row : rows_) {
        keys.EndKey(IntegerRank(kind == SortKeyKind::kValue ? row.value : CellImage(row, column)));
      }
      break;
  }
  return keys;
}

void ResultListModel::Reorder(const std::vector<std::size_t>& order) {
  // In place, one cycle of the permutation at a time: row i takes the row at order[i].
  std::vector<bool> placed(rows_.size(), false);
  for (std::size_t start = 0; start < rows_.size(); ++start) {
    if (placed[start]) continue;
    ResultRow first = std::move(rows_[start]);
    std::size_t at = start;
    while (order[at] != start) {
      rows_[at] = std::move(rows_[order[at]]);
      placed[at] = true;
      at = order[at];
    }
    rows_[at] = std::move(first);
    placed[at] = true;
  }
}

bool ResultListModel::SortByKeys(int column, Qt::SortOrder order, SortKeyKind kind) {
  if (rows_.empty() || column < 0 || column >= ColumnCount) return false;
  const std::vector<std::size_t> sorted =
      SortedOrder(BuildKeys(column, kind), order == Qt::AscendingOrder);
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  Reorder(sorted);
  // Nothing stays selected or current: every index the views hold on to (their selection and
  // current row among them) becomes invalid.
  const QModelIndexList held = persistentIndexList();
  changePersistentIndexList(held, QModelIndexList(held.size()));
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  return true;
}

void ResultListModel::sort(int column, Qt::SortOrder order) {
  SortByKeys(column, order, column == Size ? SortKeyKind::kValue : SortKeyKind::kText);
}

bool SortListByColumn(ResultListModel& list, int column, int direction, int keyKind) {
  SortKeyKind kind;
  if (!ToSortKeyKind(keyKind, kind)) return false;
  return list.SortByKeys(column, direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder, kind);
}

}  // namespace xyx
