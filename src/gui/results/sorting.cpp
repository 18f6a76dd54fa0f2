// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/results/sorting.h"

#include "core/text/gb18030_table.h"
#include "gui/results/result_list_model.h"

namespace xyx {

SortKeys ResultListModel::BuildKeys(int column, SortKeyKind kind) const {
  SortKeys keys;
  std::u16string scratch;
  std::string local;
  switch (kind) {
    case SortKeyKind::kText:
      // Collation keys are the costly part of a sort: built in parts at the same time, each
      // with a collator of its own, while the rows are only read.
      return BuildKeysInParts(
          rows_.size(), [&](std::size_t begin, std::size_t end, SortKeys& part) {
            const CollationKeyBuilder collator;
            std::u16string cell;
            part.Reserve(end - begin, 48);
            for (std::size_t row = begin; row < end; ++row) {
              collator.AppendKey(Units(rows_[row], column, cell), part.Buffer());
              part.EndKey();
            }
          });
    case SortKeyKind::kNumber:
    case SortKeyKind::kDate:
      keys.Reserve(rows_.size(), kind == SortKeyKind::kNumber ? 62 : 14);
      for (const StoredRow& row : rows_) {
        local.clear();
        AppendUtf16AsGb18030(Units(row, column, scratch), local);
        if (kind == SortKeyKind::kNumber) {
          AppendNumberKey(local, keys.Buffer());
        } else {
          AppendDateKey(local, keys.Buffer());
        }
        keys.EndKey();
      }
      break;
    case SortKeyKind::kValue:
    case SortKeyKind::kImage:
      // The rank orders exactly as the zero-filled text key would, without writing it. Only the
      // name column shows a picture; the other cells have none.
      keys.Reserve(rows_.size(), 0);
      for (const StoredRow& row : rows_) {
        const std::int64_t key =
            kind == SortKeyKind::kValue ? row.value : (column == Name ? row.image : -1);
        keys.EndKey(IntegerRank(key));
      }
      break;
  }
  return keys;
}

void ResultListModel::Reorder(const std::vector<std::size_t>& order) {
  // Rows are a few numbers each: the new order is built beside the old one.
  std::vector<StoredRow> sorted;
  sorted.reserve(rows_.size());
  for (const std::size_t from : order) sorted.push_back(rows_[from]);
  rows_.swap(sorted);
}

bool ResultListModel::SortByKeys(int column, Qt::SortOrder order, SortKeyKind kind) {
  if (rowCount() == 0 || column < 0 || column >= ColumnCount) return false;
  // All rows are sorted, shown or not: the rows shown come out in order, and so does every
  // row once the filter is gone.
  const std::vector<std::size_t> sorted =
      SortedOrder(BuildKeys(column, kind), order == Qt::AscendingOrder);
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  Reorder(sorted);
  CollectShown();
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
