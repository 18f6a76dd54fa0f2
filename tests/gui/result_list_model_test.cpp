// The result list model on its own: rows in and out, titles, the size role, and sorting with a
// layout change that keeps rows whole, stable and exactly reversed, with nothing left selected.

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "gui/results/result_list_model.h"

namespace xyx {

class ResultListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void appendsReadsWritesAndClears();
  void outOfRangeIsQuiet();
  void sortIsALayoutChangeThatKeepsRowsWhole();
  void sortLeavesNothingSelected();
};

namespace {

ResultRow Row(const QString& name, std::int64_t value) {
  return ResultRow{
      {name, QStringLiteral("1 GB"), QStringLiteral("actor"), QStringLiteral("qvod://") + name},
      0,
      value};
}

QStringList Names(const ResultListModel& model) {
  QStringList names;
  for (int row = 0; row < model.rowCount(); ++row)
    names << model.CellText(row, ResultListModel::Name);
  return names;
}

}  // namespace

void ResultListModelTest::appendsReadsWritesAndClears() {
  ResultListModel model;
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QCOMPARE(model.AppendRow(Row(QStringLiteral("a"), 1)), 0);
  std::vector<ResultRow> batch;
  const std::int64_t big = std::int64_t{5} << 30;  // beyond 32 bits
  batch.push_back(Row(QStringLiteral("b"), big));
  batch.push_back(Row(QStringLiteral("c"), 3));
  model.AppendRows(std::move(batch));
  QCOMPARE(inserted.count(), 2);
  QCOMPARE(inserted.at(1).at(1).toInt(), 1);
  QCOMPARE(inserted.at(1).at(2).toInt(), 2);

  QCOMPARE(model.rowCount(), 3);
  QCOMPARE(model.CellText(1, 0), QStringLiteral("b"));
  QCOMPARE(model.CellText(1, 3), QStringLiteral("qvod://b"));
  QCOMPARE(model.RowValue(1), big);
  QCOMPARE(model.data(model.index(1, 0), ResultListModel::SizeBytesRole).toLongLong(), big);

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetCellText(2, 2, QStringLiteral("someone"));
  QCOMPARE(model.CellText(2, 2), QStringLiteral("someone"));
  QCOMPARE(model.data(model.index(2, 2)).toString(), QStringLiteral("someone"));
  QCOMPARE(changed.count(), 1);

  model.SetColumnTitle(0, QStringLiteral("资源 >> 正在搜索中.."));
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("资源 >> 正在搜索中.."));

  model.Clear();
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.ColumnTitle(0), QStringLiteral("资源 >> 正在搜索中.."));
}

void ResultListModelTest::outOfRangeIsQuiet() {
  ResultListModel model;
  model.AppendRow(Row(QStringLiteral("a"), 1));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  for (const auto& [row, column] : {std::pair{-1, 0}, {1, 0}, {0, 4}, {0, -1}}) {
    QVERIFY(model.CellText(row, column).isEmpty());
    model.SetCellText(row, column, QStringLiteral("x"));
  }
  QCOMPARE(changed.count(), 0);
  QCOMPARE(model.RowValue(5), 0);
  QVERIFY(model.ColumnTitle(7).isEmpty());
  model.AppendRows({});
  QCOMPARE(model.rowCount(), 1);
}

void ResultListModelTest::sortIsALayoutChangeThatKeepsRowsWhole() {
  ResultListModel model;
  // Equal sizes in a, c and e: the sort is stable, and descending is the exact reverse.
  model.AppendRows({Row("a", 5), Row("b", 9), Row("c", 5), Row("d", -1), Row("e", 5)});
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy aboutToChange(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);

  model.sort(ResultListModel::Size, Qt::AscendingOrder);
  QCOMPARE(Names(model), (QStringList{"d", "a", "c", "e", "b"}));
  model.sort(ResultListModel::Size, Qt::DescendingOrder);
  QCOMPARE(Names(model), (QStringList{"b", "e", "c", "a", "d"}));
  for (int row = 0; row < model.rowCount(); ++row) {
    const QString name = model.CellText(row, ResultListModel::Name);
    QCOMPARE(model.CellText(row, ResultListModel::Address), QStringLiteral("qvod://") + name);
    QCOMPARE(model.data(model.index(row, 0), ResultListModel::SizeBytesRole).toLongLong(),
             model.RowValue(row));
  }
  // The other columns sort by their text.
  model.sort(ResultListModel::Name, Qt::AscendingOrder);
  QCOMPARE(Names(model), (QStringList{"a", "b", "c", "d", "e"}));

  QCOMPARE(reset.count(), 0);
  QCOMPARE(aboutToChange.count(), 3);
  QCOMPARE(changed.count(), 3);
  QCOMPARE(changed.at(0).at(1).value<QAbstractItemModel::LayoutChangeHint>(),
           QAbstractItemModel::VerticalSortHint);

  // Nothing to sort, or no such column: no change at all.
  model.sort(ResultListModel::ColumnCount, Qt::AscendingOrder);
  ResultListModel empty;
  QSignalSpy emptyChanged(&empty, &QAbstractItemModel::layoutChanged);
  empty.sort(ResultListModel::Name, Qt::AscendingOrder);
  QCOMPARE(changed.count(), 3);
  QCOMPARE(emptyChanged.count(), 0);
}

void ResultListModelTest::sortLeavesNothingSelected() {
  ResultListModel model;
  model.AppendRows({Row("a", 1), Row("b", 2), Row("c", 3)});
  QTreeView view;
  view.setModel(&model);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.selectionModel()->setCurrentIndex(
      model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QVERIFY(view.selectionModel()->hasSelection());

  model.sort(ResultListModel::Size, Qt::DescendingOrder);
  QVERIFY(!view.selectionModel()->hasSelection());
  QVERIFY(!view.currentIndex().isValid());
  QCOMPARE(Names(model), (QStringList{"c", "b", "a"}));
}

}  // namespace xyx

QTEST_MAIN(xyx::ResultListModelTest)
#include "result_list_model_test.moc"
