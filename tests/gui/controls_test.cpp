// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The control kinds' extra events (the search button's right press, the list's clicks after
// selecting) and the file dialog's filter text and start folder.

#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "gui/app/controls.h"
#include "gui/platform/file_dialog.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

// Each private slot runs as one Qt Test function; nameFilters runs once per row that
// nameFilters_data adds.
class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void searchButtonReportsRightPress();
  void listReportsClicksAfterSelecting();
  void nameFilters_data();
  void nameFilters();
  void initialDirectoryMapsIntoWinePrefix();
};

namespace {

// The row's name also ends its qvod address, so every row differs in both columns.
ResultRow Row(const QString& name, std::int64_t value) {
  return ResultRow{
      {name, QStringLiteral("1 GB"), QStringLiteral("actor"), QStringLiteral("qvod://") + name},
      0,
      value};
}

}  // namespace

void ControlsTest::searchButtonReportsRightPress() {
  SearchButton button(QStringLiteral("搜  索 >>"));
  button.resize(159, 32);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  QSignalSpy right(&button, &SearchButton::rightPressed);
  QSignalSpy clicked(&button, &QAbstractButton::clicked);
  // The right button is reported on press, before any release, and the release that follows must
  // not count as a click.
  QTest::mousePress(&button, Qt::RightButton);
  QCOMPARE(right.count(), 1);
  QTest::mouseRelease(&button, Qt::RightButton);
  QCOMPARE(clicked.count(), 0);
  // A left click emits clicked but not rightPressed again, so the counts end at one each.
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(right.count(), 1);
  QCOMPARE(clicked.count(), 1);
}

void ControlsTest::listReportsClicksAfterSelecting() {
  ResultListModel model;
  for (int i = 0; i < 3; ++i) model.AppendRow(Row(QString::number(i), i));
  ResultListView view;
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setModel(&model);
  view.resize(400, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // No row is current until one is clicked.
  QCOMPARE(view.CurrentRow(), -1);

  // -2 marks that the handler never ran, apart from the -1 that means no current row.
  int rowAtSignal = -2;
  // CurrentRow is read inside the signal, so this checks that the right click selects the row
  // before rightClicked is emitted.
  QObject::connect(&view, &ResultListView::rightClicked, [&] { rowAtSignal = view.CurrentRow(); });
  // Column 1 is clicked on purpose: with SelectRows any column makes the whole row current.
  const QPoint second = view.visualRect(model.index(2, 1)).center();
  QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, second);
  QCOMPARE(rowAtSignal, 2);

  QSignalSpy doubled(&view, &ResultListView::listDoubleClicked);
  // One double click must both emit listDoubleClicked once and make row 1 current.
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                     view.visualRect(model.index(1, 0)).center());
  QCOMPARE(doubled.count(), 1);
  QCOMPARE(view.CurrentRow(), 1);

  view.SetCurrentRow(0);
  QCOMPARE(view.CurrentRow(), 0);
  // -1 clears the current row again.
  view.SetCurrentRow(-1);
  QCOMPARE(view.CurrentRow(), -1);
}

void ControlsTest::nameFilters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("expected");
  // Each pair of the pipe-separated filter is a description and its patterns; a description that
  // already ends in its patterns in parentheses is kept as it is, otherwise " (patterns)" is
  // appended.
  QTest::newRow("player") << "快播主程序(QvodPlayer.exe)|QvodPlayer.exe|程序文件|*.exe|全部文件|*.*"
                          << QStringList{"快播主程序(QvodPlayer.exe)", "程序文件 (*.exe)",
                                         "全部文件 (*.*)"};
  QTest::newRow("export") << "文本文件(*.txt)|*.txt|全部文件(*.*)|*.*"
                          << QStringList{"文本文件(*.txt)", "全部文件(*.*)"};
  // Semicolon-separated patterns become space-separated inside the parentheses.
  QTest::newRow("several patterns") << "图片|*.png;*.jpg" << QStringList{"图片 (*.png *.jpg)"};
  // A last description with no pattern after it is dropped, and an empty filter gives no entries
  // at all.
  QTest::newRow("dangling description") << "文本|*.txt|其他" << QStringList{"文本 (*.txt)"};
  QTest::newRow("empty") << "" << QStringList{};
}

void ControlsTest::nameFilters() {
  QFETCH(QString, filter);
  QFETCH(QStringList, expected);
  QCOMPARE(ToQtNameFilters(filter), expected);
}

void ControlsTest::initialDirectoryMapsIntoWinePrefix() {
  QTemporaryDir prefix;
  QVERIFY(prefix.isValid());
  QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("drive_c/Program Files/QvodPlayer")));
  // WINEPREFIX is set for this process only, so drive C: resolves under the temporary prefix; it
  // is unset at the end so later code does not see it.
  qputenv("WINEPREFIX", prefix.path().toUtf8());
  // "C:\" maps to drive_c in the prefix and the backslashes become slashes; this only succeeds
  // because the folder was created above.
  QCOMPARE(LocalInitialDirectory(QStringLiteral("C:\\Program Files\\QvodPlayer")),
           prefix.path() + QStringLiteral("/drive_c/Program Files/QvodPlayer"));
  // Missing in the prefix, or not a directory path at all: the home directory.
  QCOMPARE(LocalInitialDirectory(QStringLiteral("D:\\Games")), QDir::homePath());
  // A Unix path that does not exist falls back to the home directory, as a missing Windows path
  // does.
  QCOMPARE(LocalInitialDirectory(QStringLiteral("/no/such/dir")), QDir::homePath());
  // An existing Unix path comes back unchanged.
  QCOMPARE(LocalInitialDirectory(prefix.path()), prefix.path());
  qunsetenv("WINEPREFIX");
}

}  // namespace xyx

// QTEST_MAIN creates the application object and runs ControlsTest's private slots.
QTEST_MAIN(xyx::ControlsTest)
#include "controls_test.moc"
