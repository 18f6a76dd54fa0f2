// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The result list model on its own: rows in and out, titles, the size role, and sorting with a
// layout change that keeps rows whole, stable and exactly reversed, with nothing left selected.

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "core/search/result_text.h"
#include "gui/platform/local_text_qt.h"
#include "gui/results/result_list_model.h"

namespace xyx {

// QtTest cases for ResultListModel on its own, with no window; each private slot runs as one test
// with a fresh model.
class ResultListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void appendsReadsWritesAndClears();
  void recordsKeepTheirFieldsAndMakeTheRest();
  void outOfRangeIsQuiet();
  void sortIsALayoutChangeThatKeepsRowsWhole();
  void sortLeavesNothingSelected();
  void rowsOfSeveralSourcesAreMergedByAddress();
};

namespace {

ResultRow Row(const QString& name, std::int64_t value) {
  return ResultRow{
      {name, QStringLiteral("1 GB"), QStringLiteral("actor"), QStringLiteral("qvod://") + name},
      0,
      value};
}

// Reads the Name column top to bottom, so a whole row order can be checked with one QStringList
// comparison.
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
  // AppendRow returns the index of the new row: 0, 1 and 2 for three appends to an empty model.
  QCOMPARE(model.AppendRow(Row(QStringLiteral("a"), 1)), 0);
  // 5 << 30 is 5368709120, above the 32-bit int range, so a value cut to int would show up in
  // RowValue or the size role.
  const std::int64_t big = std::int64_t{5} << 30;  // beyond 32 bits
  QCOMPARE(model.AppendRow(Row(QStringLiteral("b"), big)), 1);
  QCOMPARE(model.AppendRow(Row(QStringLiteral("c"), 3)), 2);
  QCOMPARE(inserted.count(), 3);
  // rowsInserted carries (parent, first, last); the third append announces exactly row 2, so each
  // append is one signal for one row.
  QCOMPARE(inserted.at(2).at(1).toInt(), 2);
  QCOMPARE(inserted.at(2).at(2).toInt(), 2);

  QCOMPARE(model.rowCount(), 3);
  QCOMPARE(model.CellText(1, 0), QStringLiteral("b"));
  QCOMPARE(model.CellText(1, 3), QStringLiteral("qvod://b"));
  QCOMPARE(model.RowValue(1), big);
  // The size role is read through column 0, not the size column, so the value belongs to the whole
  // row.
  QCOMPARE(model.data(model.index(1, 0), ResultListModel::SizeBytesRole).toLongLong(), big);

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetCellText(2, 2, QStringLiteral("someone"));
  QCOMPARE(model.CellText(2, 2), QStringLiteral("someone"));
  QCOMPARE(model.data(model.index(2, 2)).toString(), QStringLiteral("someone"));
  // One cell write gives exactly one dataChanged.
  QCOMPARE(changed.count(), 1);

  model.SetColumnTitle(0, QStringLiteral("资源 >> 正在搜索中.."));
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("资源 >> 正在搜索中.."));

  model.Clear();
  QCOMPARE(model.rowCount(), 0);
  // Clear drops the rows but keeps the column titles set before it.
  QCOMPARE(model.ColumnTitle(0), QStringLiteral("资源 >> 正在搜索中.."));
}

void ResultListModelTest::recordsKeepTheirFieldsAndMakeTheRest() {
  // Fields as a search reads them, in local text.
  const auto record = [](const char* size, const char* hash, const char* actor, const char* name) {
    ResourceRecord r;
    r.size = ToLocal(QString::fromUtf8(size));
    r.hash = ToLocal(QString::fromUtf8(hash));
    r.actor = ToLocal(QString::fromUtf8(actor));
    r.name = ToLocal(QString::fromUtf8(name));
    return r;
  };
  const struct {
    ResourceRecord record;
    const char* sizeText;
    std::int64_t value;
    const char* address;
  } rows[] = {
      {record("4700000000", "ABC", "周星驰", "功夫 HD"), "4.38 GB", 4700000000,
       "qvod://4700000000|ABC|功夫 HD|"},
      // A size field that does not read as its value's digits stays as it came.
      {record(" 12", "AB", "", "a|b"), "12 B", 12, "qvod:// 12|AB|a|b|"},
      {record("+5x", "", "x", ""), "5 B", 5, "qvod://+5x|||"},
      {record("abc", "é", "y", "z"), "0 B", 0, "qvod://abc|é|z|"},
      // A hash that is not bytes below 256, and one that is Latin-1 of odd length.
      {record("0", "哈希值", "y", "名"), "0 B", 0, "qvod://0|哈希值|名|"},
      {record("-1", "ÿÀ1", "y", "n"), "-1 B", -1, "qvod://-1|ÿÀ1|n|"},
  };
  ResultListModel model;
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  // AddRecord only queues a record; nothing reaches the view until CommitRecords.
  for (const auto& row : rows) model.AddRecord(row.record);
  // Added rows wait until they are shown all at once.
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.PendingRecords(), std::size(rows));
  model.CommitRecords();
  // All six queued records arrive in a single rowsInserted, not one per record.
  QCOMPARE(inserted.count(), 1);
  QCOMPARE(model.rowCount(), static_cast<int>(std::size(rows)));
  for (int i = 0; i < model.rowCount(); ++i) {
    const auto& want = rows[i];
    // Name and actor come back as the record's local text decoded again, so they are compared with
    // that decoding rather than with the UTF-8 literal.
    QCOMPARE(model.CellText(i, ResultListModel::Name), FromLocal(LocalView(want.record.name)));
    QCOMPARE(model.CellText(i, ResultListModel::Actor), FromLocal(LocalView(want.record.actor)));
    QCOMPARE(model.CellText(i, ResultListModel::Size), QString::fromUtf8(want.sizeText));
    QCOMPARE(model.CellText(i, ResultListModel::Address), QString::fromUtf8(want.address));
    QCOMPARE(model.RowValue(i), want.value);
    // data() on column 1 shows the same size text as CellText for the Size column.
    QCOMPARE(model.data(model.index(i, 1)).toString(), QString::fromUtf8(want.sizeText));
  }
  // Sorting moves record rows whole; changing one cell keeps the others.
  model.sort(ResultListModel::Size, Qt::DescendingOrder);
  // 4700000000 is the largest value, so a descending size sort puts that record first; its address
  // still matches, so the row moved whole.
  QCOMPARE(model.CellText(0, ResultListModel::Address), QString::fromUtf8(rows[0].address));
  model.SetCellText(0, ResultListModel::Actor, QStringLiteral("成龙"));
  QCOMPARE(model.CellText(0, ResultListModel::Actor), QStringLiteral("成龙"));
  // Editing the actor cell leaves the size text and address of the same row untouched.
  QCOMPARE(model.CellText(0, ResultListModel::Size), QStringLiteral("4.38 GB"));
  QCOMPARE(model.CellText(0, ResultListModel::Address), QString::fromUtf8(rows[0].address));
  model.Clear();
  QCOMPARE(model.rowCount(), 0);
  // After Clear the model takes and commits records again as from new.
  model.AddRecord(rows[0].record);
  model.CommitRecords();
  QCOMPARE(model.CellText(0, ResultListModel::Name), QStringLiteral("功夫 HD"));
}

// Each index outside the model (row -1, row equal to rowCount, column equal to ColumnCount, column
// -1) reads as empty text and ignores writes.
void ResultListModelTest::outOfRangeIsQuiet() {
  ResultListModel model;
  model.AppendRow(Row(QStringLiteral("a"), 1));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  for (const auto& [row, column] :
       {std::pair{-1, 0}, {1, 0}, {0, int{ResultListModel::ColumnCount}}, {0, -1}}) {
    QVERIFY(model.CellText(row, column).isEmpty());
    model.SetCellText(row, column, QStringLiteral("x"));
  }
  // None of the ignored writes emitted dataChanged.
  QCOMPARE(changed.count(), 0);
  // An out-of-range row has value 0, and an unknown column has an empty title.
  QCOMPARE(model.RowValue(5), 0);
  QVERIFY(model.ColumnTitle(7).isEmpty());
  QCOMPARE(model.rowCount(), 1);
}

// Values are a 5, b 9, c 5, d -1, e 5: ascending gives d, a, c, e, b with the ties in insertion
// order, and descending gives b, e, c, a, d, the exact reverse, not b, a, c, e, d.
void ResultListModelTest::sortIsALayoutChangeThatKeepsRowsWhole() {
  ResultListModel model;
  // Equal sizes in a, c and e: the sort is stable, and descending is the exact reverse.
  for (const auto& row : {Row("a", 5), Row("b", 9), Row("c", 5), Row("d", -1), Row("e", 5)}) {
    model.AppendRow(row);
  }
  // Spies start after the rows are added, so only signals from sorting are counted.
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy aboutToChange(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);

  model.sort(ResultListModel::Size, Qt::AscendingOrder);
  QCOMPARE(Names(model), (QStringList{"d", "a", "c", "e", "b"}));
  model.sort(ResultListModel::Size, Qt::DescendingOrder);
  QCOMPARE(Names(model), (QStringList{"b", "e", "c", "a", "d"}));
  for (int row = 0; row < model.rowCount(); ++row) {
    const QString name = model.CellText(row, ResultListModel::Name);
    // Each address still ends in its row's name and each size role still equals RowValue, so no
    // cell was left behind by the sort.
    QCOMPARE(model.CellText(row, ResultListModel::Address), QStringLiteral("qvod://") + name);
    QCOMPARE(model.data(model.index(row, 0), ResultListModel::SizeBytesRole).toLongLong(),
             model.RowValue(row));
  }
  // The other columns sort by their text.
  model.sort(ResultListModel::Name, Qt::AscendingOrder);
  QCOMPARE(Names(model), (QStringList{"a", "b", "c", "d", "e"}));

  // Three sorts give three layout-change pairs and never a model reset.
  QCOMPARE(reset.count(), 0);
  QCOMPARE(aboutToChange.count(), 3);
  QCOMPARE(changed.count(), 3);
  // layoutChanged carries (parents, hint); the hint tells views the rows were reordered
  // vertically.
  QCOMPARE(changed.at(0).at(1).value<QAbstractItemModel::LayoutChangeHint>(),
           QAbstractItemModel::VerticalSortHint);

  // Nothing to sort, or no such column: no change at all.
  model.sort(ResultListModel::ColumnCount, Qt::AscendingOrder);
  ResultListModel empty;
  QSignalSpy emptyChanged(&empty, &QAbstractItemModel::layoutChanged);
  empty.sort(ResultListModel::Name, Qt::AscendingOrder);
  // A column past the last and a sort of an empty model both emit no layoutChanged.
  QCOMPARE(changed.count(), 3);
  QCOMPARE(emptyChanged.count(), 0);
}

// A view with a selected row loses both its selection and its current index when the model sorts.
void ResultListModelTest::sortLeavesNothingSelected() {
  ResultListModel model;
  for (const auto& row : {Row("a", 1), Row("b", 2), Row("c", 3)}) model.AppendRow(row);
  QTreeView view;
  view.setModel(&model);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  // Row 1 ("b") is made current and selected as a whole row before the sort.
  view.selectionModel()->setCurrentIndex(
      model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QVERIFY(view.selectionModel()->hasSelection());

  model.sort(ResultListModel::Size, Qt::DescendingOrder);
  QVERIFY(!view.selectionModel()->hasSelection());
  QVERIFY(!view.currentIndex().isValid());
  // Values 3, 2, 1 put c, b, a first to last in descending order.
  QCOMPARE(Names(model), (QStringList{"c", "b", "a"}));
}

// Rows from two sources are joined when they have the same address, and each row lists the sources
// it came from.
void ResultListModelTest::rowsOfSeveralSourcesAreMergedByAddress() {
  ResultListModel model;
  // The names here are indexed by the source number passed to AddBatch, and listed in that order
  // in the Sources column.
  model.SetSources({QStringLiteral("甲"), QStringLiteral("乙")});
  // A merged batch of records "size|hash|actor|extra|name".
  ResultListModel::RowMerger merger;
  // One merger lives across every batch, so rows already met in one source's batch can be matched
  // when another source sends them.
  const auto batch = [&merger](std::initializer_list<const char*> lines) {
    ResultListModel::RecordBatch rows(true);
    for (const char* line : lines) rows.Add(SplitResultLine(LocalView(line))->View());
    merger.Merge(rows);
    return rows;
  };
  // Source 0 gives shared, only 甲 and an empty row; source 1 gives shared, only 乙, the same empty
  // row and one with size 5, so shared and the empty row are joined and five rows remain.
  model.AddBatch(batch({"1|A|x|0|shared", "2|B|x|0|only 甲", "0|||||"}), 0);
  model.AddBatch(batch({"1|A|x|0|shared", "3|C|x|0|only 乙", "0|||||", "5|||||"}), 1);
  model.CommitRecords();
  QCOMPARE(model.rowCount(), 5);
  const auto sources = [&model](int row) { return model.CellText(row, ResultListModel::Sources); };
  QCOMPARE(sources(0), QStringLiteral("甲, 乙"));
  QCOMPARE(sources(1), QStringLiteral("甲"));
  QCOMPARE(sources(2), QStringLiteral("甲, 乙"));  // a row without any text has its own place
  QCOMPARE(sources(3), QStringLiteral("乙"));
  QCOMPARE(sources(4), QStringLiteral("乙"));
  // Sorted, each row keeps its sources.
  model.sort(ResultListModel::Size, Qt::DescendingOrder);
  QCOMPARE(model.CellText(0, ResultListModel::Name), QStringLiteral(""));
  // The size-5 row, which has no name, is the largest and comes first; it still lists only source
  // 1.
  QCOMPARE(model.RowValue(0), 5);
  QCOMPARE(sources(0), QStringLiteral("乙"));

  // 甲's rows are withdrawn: what only 甲 had goes, the rest loses 甲, and its rows may come
  // again.
  model.WithdrawSource(0);
  // Withdrawing source 0 removes only its own row ("only 甲"), going from 5 rows to 4, and drops 甲
  // from the joined rows.
  QCOMPARE(model.rowCount(), 4);
  for (int row = 0; row < model.rowCount(); ++row) {
    QCOMPARE(sources(row), QStringLiteral("乙"));
    QVERIFY(model.CellText(row, ResultListModel::Name) != QStringLiteral("only 甲"));
  }
  model.AddBatch(batch({"2|B|x|0|only 甲", "1|A|x|0|shared"}), 0);
  model.CommitRecords();
  QCOMPARE(model.rowCount(), 5);
  // Source 0 can send its rows again: "only 甲" comes back as a fifth row at the end with 甲 as its
  // only source.
  QCOMPARE(sources(4), QStringLiteral("甲"));
}

}  // namespace xyx

// QTEST_MAIN makes the application object and runs every private slot of the class as a test.
QTEST_MAIN(xyx::ResultListModelTest)
#include "result_list_model_test.moc"
