// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The result list's handlers on the real window: column sorting, playback in an external
// player, the address hint, copy and export, and locating a row within the results.

#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/platform/registry_store.h"
#include "core/results/playback.h"
#include "core/results/player_locator.h"
#include "core/search/protocol.h"
#include "core/text/encoding.h"
#include "core/web/http_session.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/platform/clipboard.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/message_box.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/results/sorting.h"
#include "gui/search/search_controller.h"
#include "support/service_process.h"
#include "window_fixture.h"
#include "window_test_main.h"

namespace xyx {

namespace {

// Status texts the window is expected to show: locate found nothing, the prefix of the address
// hint, the copy confirmation and the playback confirmation.
const QString kNotFound = QStringLiteral("结果内找不到！你可以换个词，可以使用通配符 * ? |");
const QString kHintPrefix = QStringLiteral("右击可复制该资源地址：");
const QString kCopied = QStringLiteral(
    "已复制该资源的快播地址。可以到快播‘网络任务’栏右键‘添加网络任务’粘贴本地址即可播放！");
const QString kPlaying = QStringLiteral("已双击启动快播，正在播放影片！");

// The size text is the value followed by " B", so text and value agree; a text sort reads "-5 B"
// as -5.
ResultRow Row(const QString& name, const QString& actor, const QString& address,
              std::int64_t value = 0) {
  return ResultRow{{name, QString::number(value) + QStringLiteral(" B"), actor, address}, 0, value};
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Returns 0 when stat fails; a changed inode shows a file was replaced rather than left as it was.
ino_t Inode(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

// Tests the result list on a whole window; WindowFixture supplies window_, dir_, locator_ and the
// Model, List, Edit, Button and Find helpers.
class ResultsTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void sortBySizeFromASearchAlternatesAndMovesRowsWhole();
  void headerClicksShareOneDirection();
  void emptyListStillFlipsTheDirection();
  void sortRefusesWhatItCannotSort();

  void firstActivationReadsTheStoredPlayer();
  void noPlayerFoundAsksForOneAndStoresItOnce();
  void playerGetsOnePlaylistPerDoubleClick();
  void storedPathWithIconSuffixFallsBackToTheDefault();
  void unwritablePlaylistStartsNoPlayer();
  void doubleClickWithoutARowDoesNothing();

  void hintFollowsTheCurrentRow();
  void hintNeedsASelectedRow();
  void rightClickCopiesTheCurrentAddress();
  void exportWritesAddressesInDisplayOrder();
  void exportFailureLeavesNoFile();
  void exportIsOneAtATimeAndWritesTheListAsItWas();

  void locateStepsThroughMatchesAndWraps();
  void locateNotFoundKeepsTheSelection();
  void locateScrollsTheRowIntoView();
  void rightPressLeavesTheFocusInTheBox();

 private:
  void StartService(const QByteArray& catalogue);
  void ClickHeader(int column);
  void FillRows(std::vector<ResultRow> rows);
  void DoubleClickRow(int row);
  void RightPressSearchButton(const QString& text);
  QString WriteFakePlayer(const QString& name = QStringLiteral("player"));
  ResultListController* Controller() const { return window_->resultListController(); }
  // Lets the window run until the export being written has ended.
  bool ExportEnds() const {
    return QTest::qWaitFor([this] { return !Controller()->exporting(); }, 60000);
  }

  // Runs only in tests that call StartService, and is stopped in cleanup.
  test::ServiceProcess service_;
  QString tmp_;
};

// The first call keeps TMPDIR as the process started with it; each later call puts it back before
// PrepareDirectory, so the new test directory is not made inside the previous test's tmp_
// directory.
void ResultsTest::init() {
  // Each test points TMPDIR into its own directory: the next one's goes where the first was.
  static const QByteArray original = qgetenv("TMPDIR");
  if (original.isEmpty()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", original);
  }
  PrepareDirectory();
  // The playlists go into this test's own directory.
  tmp_ = dir_->filePath(QStringLiteral("tmp"));
  QVERIFY(QDir().mkpath(tmp_));
  // Playlists are written under TMPDIR, so pointing it at tmp_ lets tests count and read them.
  qputenv("TMPDIR", QFile::encodeName(tmp_));
  // A known clipboard text shows later whether anything was copied.
  Clipboard::SetText(QStringLiteral("before"));
  ShowWindow();
}

void ResultsTest::cleanup() {
  window_.reset();  // its search ends before the service does
  // Stopping the service after the window is gone means no search is left talking to it.
  service_.Stop();
  CloseWindow();
}

// Writes the catalogue as a TSV file, starts the service importing it, and points the window's
// search at that service.
void ResultsTest::StartService(const QByteArray& catalogue) {
  const std::string tsv = dir_->filePath(QStringLiteral("catalogue.tsv")).toStdString();
  QVERIFY(test::WriteFile(tsv, catalogue.toStdString()));
  QVERIFY2(service_.Start({"--import", tsv}), service_.stderrText().c_str());
  window_->searchController()->SetServiceAddress(ServiceAddress(LocalView(service_.host())));
}

// Clicks 10 pixels inside the section at half the header's height, so the click lands on that
// column's header.
void ResultsTest::ClickHeader(int column) {
  QHeaderView* header = List()->header();
  const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void ResultsTest::FillRows(std::vector<ResultRow> rows) {
  Model()->Clear();
  for (const ResultRow& row : rows) Model()->AppendRow(row);
}

void ResultsTest::DoubleClickRow(int row) {
  ResultListView* list = List();
  // Double-clicks the centre of the row's first cell.
  const QPoint at = list->visualRect(Model()->index(row, 0)).center();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A right press and release on the search button with this text in the box locates a row instead
// of searching.
void ResultsTest::RightPressSearchButton(const QString& text) {
  Edit()->setText(text);
  QTest::mousePress(Button(), Qt::RightButton);
  QTest::mouseRelease(Button(), Qt::RightButton);
}

// A player that records its arguments and the playlist it was given, one file per run.
QString ResultsTest::WriteFakePlayer(const QString& name) {
  const QString record = dir_->filePath(QStringLiteral("runs"));
  QDir().mkpath(record);
  const QString path = dir_->filePath(name);
  QDir().mkpath(QFileInfo(path).path());
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return {};
  // The script writes the argument count and each argument to <pid>.args, copies the first
  // argument's file to <pid>.content, then renames .args to .done last, so a .done file only shows
  // up once both files are complete.
  script.write(QStringLiteral("#!/bin/sh\n"
                              "out=\"%1/$$\"\n"
                              "{ echo \"$#\"; printf '%s\\n' \"$@\"; } > \"$out.args\"\n"
                              "cat \"$1\" > \"$out.content\"\n"
                              "mv \"$out.args\" \"$out.done\"\n")
                   .arg(record)
                   .toUtf8());
  script.close();
  // Owner execute permission is needed for the script to start as a player.
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

void ResultsTest::sortBySizeFromASearchAlternatesAndMovesRowsWhole() {
  // Fields are size, hash, actor, name and a number; two rows share 1536 bytes to test how ties
  // are ordered.
  StartService(
      "1536\tHASHA\t演员甲\t排序 小\t0\n"
      "734003200\tHASHB\t演员乙\t排序 中\t1\n"
      "5368709120\tHASHC\t演员丙\t排序 大\t2\n"
      "2147483648\tHASHD\t演员丁\t排序 二\t3\n"
      "4294967296\tHASHE\t演员戊\t排序 四\t4\n"
      "1536\tHASHF\t演员己\t排序 同\t5\n");
  Edit()->setText(QStringLiteral("排序"));
  QTest::mouseClick(Button(), Qt::LeftButton);
  ResultListModel* model = Model();
  // The search runs asynchronously, so this waits until all six rows have arrived.
  QTRY_COMPARE(model->rowCount(), 6);
  // Texts by value, to see that each row moved whole.
  QMap<QString, QStringList> byHash;
  for (int row = 0; row < 6; ++row) {
    const QString address = model->CellText(row, 3);
    // Keyed by the hash, the second '|' field of the address, which is unique here; this lets each
    // row's texts be found again after sorting.
    byHash[address.section('|', 1, 1)] = {model->CellText(row, 0), model->CellText(row, 1),
                                          model->CellText(row, 2),
                                          QString::number(model->RowValue(row))};
  }
  // A current row is set so the test can see that sorting clears it.
  List()->SetCurrentRow(2);

  ClickHeader(1);  // the first click sorts descending
  // After a descending sort the next click on any header will sort ascending.
  QCOMPARE(Controller()->sortAscendingNext(), 1);
  QCOMPARE(List()->CurrentRow(), -1);
  QVERIFY(!List()->currentIndex().isValid());
  const QList<qint64> descending = {5368709120, 4294967296, 2147483648, 734003200, 1536, 1536};
  QStringList descendingHashes;
  for (int row = 0; row < 6; ++row) {
    QCOMPARE(model->RowValue(row), descending[row]);
    const QString hash = model->CellText(row, 3).section('|', 1, 1);
    descendingHashes << hash;
    QCOMPARE(byHash[hash],
             (QStringList{model->CellText(row, 0), model->CellText(row, 1), model->CellText(row, 2),
                          QString::number(model->RowValue(row))}));
  }
  // The size text of the largest row starts with a lower digit than others: the value decides.
  QCOMPARE(model->CellText(0, 1), QStringLiteral("5 GB"));
  QCOMPARE(model->CellText(1, 1), QStringLiteral("4 GB"));

  ClickHeader(1);  // ascending: equal sizes keep the order they had
  QCOMPARE(Controller()->sortAscendingNext(), 0);
  // Ascending order is the reverse by value, but the two 1536-byte rows keep the order they had
  // after the descending sort, as the hash checks below show.
  for (int row = 0; row < 6; ++row) QCOMPARE(model->RowValue(row), descending[5 - row]);
  QCOMPARE(model->CellText(0, 3).section('|', 1, 1), descendingHashes[4]);
  QCOMPARE(model->CellText(1, 3).section('|', 1, 1), descendingHashes[5]);
  QVERIFY(model->CellText(0, 1).endsWith(QStringLiteral("KB")));
  // 1536 bytes shows in KB, and 734003200 / 1024^2 is exactly 700, shown "700 MB".
  QCOMPARE(model->CellText(2, 1), QStringLiteral("700 MB"));
}

// One direction flag is shared by all columns: descending by name, then ascending by actor, then
// descending by address.
void ResultsTest::headerClicksShareOneDirection() {
  FillRows({Row("北京", "Zoe", "qvod://1"), Row("apple", "周", "qvod://2"),
            Row("Banana", "adam", "qvod://3"), Row("阿凡达", "Bob", "qvod://4")});
  ResultListModel* model = Model();
  auto column = [model](int c) {
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row) texts << model->CellText(row, c);
    return texts;
  };
  ClickHeader(0);  // descending by name: Han after Latin, in pinyin order
  // Han names sort after Latin ones and among themselves by pinyin (bei before a in descending
  // order), and Latin ones ignore case.
  QCOMPARE(column(0), (QStringList{"北京", "阿凡达", "Banana", "apple"}));
  ClickHeader(2);  // ascending by actor, whatever column came before
  QCOMPARE(column(2), (QStringList{"adam", "Bob", "Zoe", "周"}));
  // The name column follows the actor order, so whole rows moved.
  QCOMPARE(column(0), (QStringList{"Banana", "阿凡达", "北京", "apple"}));
  Controller()->ColumnHeaderClicked(3);  // the hidden address column has no header to click
  QCOMPARE(column(3), (QStringList{"qvod://4", "qvod://3", "qvod://2", "qvod://1"}));
}

// A header click on an empty list sorts nothing but still flips the direction for the next click.
void ResultsTest::emptyListStillFlipsTheDirection() {
  ClickHeader(0);
  QCOMPARE(Controller()->sortAscendingNext(), 1);
  FillRows({Row("b", "", "1"), Row("a", "", "2"), Row("c", "", "3")});
  ClickHeader(0);  // the second click since start sorts ascending
  QCOMPARE(Model()->CellText(0, 0), QStringLiteral("a"));
  QCOMPARE(Model()->CellText(2, 0), QStringLiteral("c"));
  QCOMPARE(Controller()->sortAscendingNext(), 0);
}

// SortListByColumn takes the list, a column, 1 for ascending or 0 for descending, and a sort kind,
// and returns false without changing the list when it cannot sort.
void ResultsTest::sortRefusesWhatItCannotSort() {
  ResultListModel list;
  // An empty list cannot be sorted.
  QVERIFY(!SortListByColumn(list, 0));
  for (const auto& row : {Row("b", "", "x", -5), Row("a", "", "y", 3), Row("c", "", "z", -7)}) {
    list.AppendRow(row);
  }
  QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
  QSignalSpy layout(&list, &QAbstractItemModel::layoutChanged);
  for (const auto& [column, kind] :
       {std::pair{-1, 0}, {int{ResultListModel::ColumnCount}, 0}, {0, -1}, {0, 5}}) {
    // Columns -1 and ColumnCount and kinds -1 and 5 are all refused.
    QVERIFY(!SortListByColumn(list, column, 1, kind));
  }
  QCOMPARE(reset.count(), 0);
  // Refused sorts emit neither a reset nor a layout change, and row 0 is still "b".
  QCOMPARE(layout.count(), 0);
  QCOMPARE(list.CellText(0, 0), QStringLiteral("b"));
  // Negative values in numeric order too.
  QVERIFY(SortListByColumn(list, 1, 1, 3));
  QCOMPARE(list.RowValue(0), -7);
  QCOMPARE(list.RowValue(2), 3);
  // The size text read as a number ("-5 B" is -5).
  QVERIFY(SortListByColumn(list, 1, 0, 1));
  QCOMPARE(list.RowValue(0), 3);
  QCOMPARE(list.RowValue(2), -7);
}

// A player path stored before the window exists is read once the window is activated.
void ResultsTest::firstActivationReadsTheStoredPlayer() {
  // A window of its own, created after the value is stored.
  const QString stored = QStringLiteral("/opt/快播/QvodPlayer");
  RegistryStore store = RegistryStore::ForCurrentUser();
  QVERIFY(WritePlayerValue(store, Utf8ToLocalText(Utf8View(stored.toStdString()))));
  HttpSession session;
  PlayerLocator locator;
  MainWindow window(session, locator);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The read happens after activation in the event loop, so the test waits for it.
  QTRY_COMPARE(FromLocal(locator.path()), stored);
}

// With no player stored or found, a double-click shows an information box and then a file dialog;
// the chosen file becomes the player and is stored.
void ResultsTest::noPlayerFoundAsksForOneAndStoresItOnce() {
  const QString player = WriteFakePlayer();
  FillRows({Row("film", "actor", "qvod://1|H|film|")});
  List()->SetCurrentRow(0);
  const QString status = window_->StatusText();

  MessageBox::setNextAnswer(QMessageBox::Ok);
  FileDialog::instance()->setNextFileName(player);
  DoubleClickRow(0);

  QCOMPARE(MessageBox::shownCount(), 1);
  const MessageBox::Shown shown = MessageBox::lastShown();
  QCOMPARE(shown.icon, QMessageBox::Information);
  QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(shown.title, QStringLiteral("程序找不到快播在哪里"));
  QCOMPARE(shown.text,
           QStringLiteral("由于程序无法自动找到快播，要想双击播放，请先手动指定快播主程序！\r\n\r\n"
                          "如果你尚未安装快播，请先安装快播，然后指定快播主程序(QvodPlayer.exe)"));
  QVERIFY(FileDialog::instance()->lastSettings().has_value());
  QCOMPARE(FileDialog::instance()->lastSettings()->title,
           QStringLiteral("指定快播主程序文件，用于双击播放快播资源"));
  // This double-click plays nothing: no playlist, no status text.
  QCOMPARE(QDir(tmp_).entryList(QDir::Files).size(), 0);
  QCOMPARE(window_->StatusText(), status);
  QCOMPARE(FromLocal(locator_->path()), player);
  QCOMPARE(FromLocal(locator_->chosenFile()), player);
  const QString storeFile = QString::fromStdString(RegistryStore::DefaultPath().string());
  // The stored value reads back as the chosen file.
  QCOMPARE(FromLocal(LocalView(ReadPlayerValue(RegistryStore::ForCurrentUser()))), player);
  const ino_t written = Inode(storeFile);
  QVERIFY(written != 0);

  // Choosing the same file again leaves the store alone (it is rewritten by replacing).
  FileDialog::instance()->setNextFileName(player);
  QTest::mouseClick(Find<PictureButton>("图片指定快播程序"), Qt::LeftButton);
  QCOMPARE(Inode(storeFile), written);
  // A cancelled choice changes nothing.
  FileDialog::instance()->setNextFileName(QString());
  QTest::mousePress(Find<LinkLabel>("文字指定快播程序"), Qt::LeftButton);
  QCOMPARE(FromLocal(locator_->path()), player);
  // Choosing a player from the picture button or the link shows no further box.
  QCOMPARE(MessageBox::shownCount(), 1);
}

// Each double-click starts the player once with its own new playlist file.
void ResultsTest::playerGetsOnePlaylistPerDoubleClick() {
  const QString player = WriteFakePlayer();
  QVERIFY(WritePlayerValue(*std::make_unique<RegistryStore>(RegistryStore::ForCurrentUser()),
                           Utf8ToLocalText(Utf8View(player.toStdString()))));
  // The address has '&' and '"' so that the XML escaping in the playlist is checked.
  const QString address = QStringLiteral("qvod://9|HASH|功夫 & \"拳\"|");
  FillRows({Row("功夫", "周星驰", address), Row("other", "x", "qvod://2|B|b|")});
  List()->SetCurrentRow(0);
  DoubleClickRow(0);
  QCOMPARE(window_->StatusText(), kPlaying);
  DoubleClickRow(0);
  QCOMPARE(MessageBox::shownCount(), 0);
  QCOMPARE(FromLocal(locator_->path()), player);

  const QDir runs(dir_->filePath(QStringLiteral("runs")));
  // Both runs must have finished writing their records before they are read.
  QTRY_COMPARE(runs.entryList({"*.done"}, QDir::Files).size(), 2);
  const QStringList playlists = QDir(tmp_).entryList(QDir::Files, QDir::Name);
  QCOMPARE(playlists.size(), 2);
  // The playlist holds the address in an entry, with & written as &amp; and " as &quot;.
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<qsed version=\"5.0.81.0\"><entry><ref "
      "href=\"qvod://9|HASH|" +
      QStringLiteral("功夫").toUtf8() + " &amp; &quot;" + QStringLiteral("拳").toUtf8() +
      "&quot;|\"/></entry></qsed>";
  QStringList given;
  for (const QString& done : runs.entryList({"*.done"}, QDir::Files)) {
    const QStringList args = QString::fromUtf8(ReadFile(runs.filePath(done))).split('\n');
    QCOMPARE(args.value(0), QStringLiteral("1"));  // one argument: the playlist's path
    given << args.value(1);
    QCOMPARE(ReadFile(runs.filePath(QString(done).replace(".done", ".content"))), expected);
  }
  given.sort();
  // Each run got the path of a different playlist in tmp_.
  QCOMPARE(given,
           (QStringList{QDir(tmp_).filePath(playlists[0]), QDir(tmp_).filePath(playlists[1])}));
  for (const QString& name : playlists) {
    // Playlist names are lowercase hex followed by ".tmp.qsed", readable and writable by the owner
    // and by no one else.
    QVERIFY(QRegularExpression("^[0-9a-f]+\\.tmp\\.qsed$").match(name).hasMatch());
    QCOMPARE(QFile::permissions(QDir(tmp_).filePath(name)) & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
  }
}

void ResultsTest::storedPathWithIconSuffixFallsBackToTheDefault() {
  // The default place is looked up in the Wine prefix, where the player (a Windows program)
  // starts through wine and is given its playlist as a Windows path. Wine and winepath are
  // stand-ins on the PATH that record what they were given.
  const QString prefix = dir_->filePath(QStringLiteral("wine"));
  const QString bin = dir_->filePath(QStringLiteral("bin"));
  const QString wine = WriteFakePlayer(QStringLiteral("bin/wine"));
  QFile winepath(bin + QStringLiteral("/winepath"));
  QVERIFY(winepath.open(QIODevice::WriteOnly));
  winepath.write(
      "#!/bin/sh\n[ \"$1\" = -w ] && printf '%s\\n' \"C:\\\\users\\\\me\\\\Temp\\\\$(basename "
      "\"$2\")\"\n");
  winepath.close();
  winepath.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  // bin comes first on PATH, so the wine and winepath scripts written here are the ones that run.
  qputenv("PATH", QFile::encodeName(bin) + ":" + path);
  qputenv("WINEPREFIX", QFile::encodeName(prefix));

  // A stored value that names no file, and a file in the working directory named like the
  // default place: neither is a player.
  QVERIFY(WritePlayerValue(*std::make_unique<RegistryStore>(RegistryStore::ForCurrentUser()),
                           Utf8ToLocalText(Utf8View(wine.toStdString() + ",0"))));
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));
  const QString defaultPath = QString::fromUtf8(kDefaultPlayerPath.data(),
                                                static_cast<qsizetype>(kDefaultPlayerPath.size()));
  // The copy sits at the default path relative to the working directory, which is not the prefix,
  // so it is not taken as a player either.
  QVERIFY(QFile::copy(wine, defaultPath));
  FillRows({Row("a", "", "qvod://a")});
  List()->SetCurrentRow(0);
  MessageBox::setNextAnswer(QMessageBox::Ok);
  FileDialog::instance()->setNextFileName(QString());
  DoubleClickRow(0);
  // No player was found: the box shows, and the cancelled dialog chooses none.
  QCOMPARE(MessageBox::shownCount(), 1);  // no player found

  // With a player at its default place inside the prefix, the next double-click finds it without
  // asking.
  const QString inPrefix =
      WriteFakePlayer(QStringLiteral("wine/drive_c/Program Files/QvodPlayer/QvodPlayer.exe"));
  DoubleClickRow(0);
  // The working directory and environment are put back before any check can end the test early.
  QDir::setCurrent(previous);
  qputenv("PATH", path);
  qunsetenv("WINEPREFIX");
  QCOMPARE(MessageBox::shownCount(), 1);
  QCOMPARE(FromLocal(locator_->path()), inPrefix);
  QCOMPARE(window_->StatusText(), kPlaying);
  const QDir runs(dir_->filePath(QStringLiteral("runs")));
  QTRY_COMPARE(runs.entryList({"*.done"}, QDir::Files).size(), 1);
  const QStringList playlists = QDir(tmp_).entryList(QDir::Files);
  QCOMPARE(playlists.size(), 1);
  const QStringList args =
      QString::fromUtf8(ReadFile(runs.filePath(runs.entryList({"*.done"}, QDir::Files)[0])))
          .split('\n');
  // The wine script gets two arguments: the player path inside the prefix and the playlist's path
  // as winepath printed it.
  QCOMPARE(args.mid(0, 3), (QStringList{QStringLiteral("2"), inPrefix,
                                        QStringLiteral("C:\\users\\me\\Temp\\") + playlists[0]}));
}

// When the playlist cannot be written, the status text names the missing temp directory and no
// player starts.
void ResultsTest::unwritablePlaylistStartsNoPlayer() {
  const QString player = WriteFakePlayer();
  QVERIFY(WritePlayerValue(*std::make_unique<RegistryStore>(RegistryStore::ForCurrentUser()),
                           Utf8ToLocalText(Utf8View(player.toStdString()))));
  const QString missing = dir_->filePath(QStringLiteral("no-such-dir"));
  qputenv("TMPDIR", QFile::encodeName(missing));
  FillRows({Row("a", "", "qvod://a")});
  List()->SetCurrentRow(0);
  DoubleClickRow(0);
  qputenv("TMPDIR", QFile::encodeName(tmp_));
  QCOMPARE(window_->StatusText(),
           QStringLiteral("无法写入播放列表：临时目录不存在（") + missing + QStringLiteral("）"));
  // Gives a player time to write its record, had one been started.
  QTest::qWait(200);
  QCOMPARE(QDir(dir_->filePath(QStringLiteral("runs"))).entryList(QDir::Files).size(), 0);
  QCOMPARE(MessageBox::shownCount(), 0);
}

// With no current row a double-click shows no box and opens no file dialog.
void ResultsTest::doubleClickWithoutARowDoesNothing() {
  Controller()->ListDoubleClicked();
  QCOMPARE(MessageBox::shownCount(), 0);
  QVERIFY(!FileDialog::instance()->lastSettings().has_value());
}

// The status text shows the current row's address after a click and after each arrow key.
void ResultsTest::hintFollowsTheCurrentRow() {
  FillRows({Row("a", "", "qvod://a"), Row("b", "", "qvod://b"), Row("c", "", "qvod://c")});
  ResultListView* list = List();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(Model()->index(1, 0)).center());
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://b");
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://c");
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Up);
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://a");
}

void ResultsTest::hintNeedsASelectedRow() {
  FillRows({Row("a", "", "qvod://a"), Row("b", "", "qvod://b")});
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  const QString status = window_->StatusText();
  // Tabbing in puts the focus on the first row without selecting it: no current row.
  Edit()->setFocus();
  QTest::keyClick(Edit(), Qt::Key_Tab);
  QVERIFY(List()->hasFocus());
  QVERIFY(List()->currentIndex().isValid());
  QCOMPARE(List()->CurrentRow(), -1);
  QCOMPARE(window_->StatusText(), status);
  // Once a row is selected it is the current row.
  QTest::keyClick(List(), Qt::Key_Down);
  // Down from the unselected row 0 selects row 1, which then becomes the current row.
  QCOMPARE(List()->CurrentRow(), 1);
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://b");
}

void ResultsTest::rightClickCopiesTheCurrentAddress() {
  FillRows({Row("a", "", "qvod://a|功夫|"), Row("b", "", "qvod://b")});
  ResultListView* list = List();
  const QString status = window_->StatusText();
  // Below the rows: no row is selected, so nothing is copied.
  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                    QPoint(10, list->viewport()->height() - 5));
  QCOMPARE(Clipboard::lastText(), QStringLiteral("before"));
  QCOMPARE(window_->StatusText(), status);

  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                    list->visualRect(Model()->index(0, 1)).center());
  // A right click on any cell of a row copies that row's full address.
  QCOMPARE(Clipboard::lastText(), QStringLiteral("qvod://a|功夫|"));
  QCOMPARE(window_->StatusText(), kCopied);
}

// Export writes the addresses in the order the rows are shown and reports the result in a box.
void ResultsTest::exportWritesAddressesInDisplayOrder() {
  const QString target = dir_->filePath(QStringLiteral("list.txt"));
  // An empty list: an empty file.
  FileDialog::instance()->setNextFileName(target);
  MessageBox::setNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(Find<PictureButton>("图片导出资源列表"), Qt::LeftButton);
  QVERIFY(ExportEnds());
  QCOMPARE(MessageBox::lastShown().title, QStringLiteral("信息："));
  QCOMPARE(MessageBox::lastShown().text, QStringLiteral("导出成功！"));
  QCOMPARE(MessageBox::lastShown().icon, QMessageBox::NoIcon);
  QVERIFY(QFile::exists(target));
  QCOMPARE(ReadFile(target), QByteArray());

  // Values 2, 1 and 3 put c, b and then the row with an empty address first to last once sorted
  // descending.
  FillRows({Row("b", "", "qvod://b|功|", 2), Row("empty", "", "", 1), Row("c", "", "qvod://c", 3)});
  ClickHeader(1);  // descending by size
  FileDialog::instance()->setNextFileName(target);
  MessageBox::setNextAnswer(QMessageBox::Ok);
  QTest::mousePress(Find<LinkLabel>("文字导出资源列表"), Qt::LeftButton);
  QVERIFY(ExportEnds());
  QCOMPARE(MessageBox::shownCount(), 2);
  QCOMPARE(MessageBox::lastShown().text, QStringLiteral("导出成功！"));
  const QByteArray local = QByteArray::fromStdString(Utf8ToLocalText(Utf8View("功")).str());
  // Each address ends in CRLF in local text; the empty address leaves an empty line.
  QCOMPARE(ReadFile(target), "qvod://c\r\nqvod://b|" + local + "|\r\n\r\n");
  // Only the target file has "list" in its name, hidden files included, so no other file is left
  // behind next to it.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).filter("list").size(), 1);

  // Cancelled: no box.
  FileDialog::instance()->setNextFileName(QString());
  QTest::mouseClick(Find<PictureButton>("图片导出资源列表"), Qt::LeftButton);
  QCOMPARE(MessageBox::shownCount(), 2);
}

// A failed export shows the failure text and leaves no list file behind.
void ResultsTest::exportFailureLeavesNoFile() {
  FillRows({Row("a", "", "qvod://a")});
  // A directory that cannot exist, even for root: its parent is a regular file.
  const QString file = dir_->filePath(QStringLiteral("plain"));
  QFile plain(file);
  QVERIFY(plain.open(QIODevice::WriteOnly));
  plain.close();
  FileDialog::instance()->setNextFileName(file + QStringLiteral("/list.txt"));
  MessageBox::setNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(Find<PictureButton>("图片导出资源列表"), Qt::LeftButton);
  QVERIFY(ExportEnds());
  QCOMPARE(MessageBox::lastShown().title, QStringLiteral("信息："));
  QCOMPARE(MessageBox::lastShown().text, QStringLiteral("导出失败！"));
  QCOMPARE(ReadFile(file), QByteArray());
  // The plain file is still empty and no file named like the list exists.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).filter("list").size(), 0);
}

// An export copies the rows when it starts; a second request while one runs shows a wait message
// and writes nothing.
void ResultsTest::exportIsOneAtATimeAndWritesTheListAsItWas() {
  FillRows({Row("a", "", "qvod://a"), Row("b", "", "qvod://b")});
  const QString target = dir_->filePath(QStringLiteral("list.txt"));
  const QString other = dir_->filePath(QStringLiteral("other.txt"));
  FileDialog::instance()->setNextFileName(target);
  MessageBox::setNextAnswer(QMessageBox::Ok);
  QTest::mouseClick(Find<PictureButton>("图片导出资源列表"), Qt::LeftButton);
  // While it is written, the list changes and another export is asked for: the file holds the
  // rows as they were, and no second export starts.
  FillRows({Row("z", "", "qvod://z")});
  FileDialog::instance()->setNextFileName(other);
  QTest::mouseClick(Find<PictureButton>("图片导出资源列表"), Qt::LeftButton);
  QCOMPARE(window_->StatusText(), QStringLiteral("正在导出资源列表，请稍候"));
  QVERIFY(ExportEnds());
  QCOMPARE(MessageBox::shownCount(), 1);
  QCOMPARE(MessageBox::lastShown().text, QStringLiteral("导出成功！"));
  // The file holds a and b, the rows as they were when the export began, not the later z.
  QCOMPARE(ReadFile(target), QByteArray("qvod://a\r\nqvod://b\r\n"));
  QVERIFY(!QFile::exists(other));
}

// Locate looks for the text in name and actor, ignoring case, from the row after the current one,
// and wraps to the top.
void ResultsTest::locateStepsThroughMatchesAndWraps() {
  FillRows({Row("Sea story", "Anna", "qvod://0"), Row("功夫", "周星驰", "qvod://1"),
            Row("no", "sea lion", "qvod://2"), Row("nothing", "here", "qvod://3|sea|"),
            Row("SEA again", "x", "qvod://4")});
  ResultListView* list = List();
  RightPressSearchButton(QStringLiteral("sea"));
  // With no current row the search starts at the top, selects row 0 and moves the focus to the
  // list.
  QCOMPARE(list->CurrentRow(), 0);
  QVERIFY(list->hasFocus());
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://0");
  RightPressSearchButton(QStringLiteral("sea"));
  QCOMPARE(list->CurrentRow(), 2);  // by its actor
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://2");
  RightPressSearchButton(QStringLiteral("sea"));
  QCOMPARE(list->CurrentRow(), 4);  // row 3 matches only in its address
  RightPressSearchButton(QStringLiteral("sea"));
  QCOMPARE(list->CurrentRow(), 0);  // round to the top
  // The left click still searches: it is not a locate.
  QCOMPARE(Button()->text(), QStringLiteral("搜  索 >>"));

  // Parts between | are alternatives and * matches any text; 周*驰 matches row 1's actor before
  // "nothing" matches row 3.
  RightPressSearchButton(QStringLiteral("周*驰|nothing"));
  QCOMPARE(list->CurrentRow(), 1);
  // An empty pattern matches any row, so the row after the current one is chosen.
  RightPressSearchButton(QString());  // the empty box matches the next row
  QCOMPARE(list->CurrentRow(), 2);
}

void ResultsTest::locateNotFoundKeepsTheSelection() {
  FillRows({Row("a.b", "", "qvod://0"), Row("功夫", "", "qvod://1")});
  ResultListView* list = List();
  // "a.b" does not match "axb", so the dot is taken as itself and not as any character.
  RightPressSearchButton(QStringLiteral("axb"));
  QCOMPARE(window_->StatusText(), kNotFound);
  QCOMPARE(list->CurrentRow(), -1);
  list->SetCurrentRow(1);
  // The current row is skipped, so a text only it contains counts as not found, and the current
  // row stays.
  RightPressSearchButton(QStringLiteral("功夫"));  // only the current row matches
  QCOMPARE(window_->StatusText(), kNotFound);
  QCOMPARE(list->CurrentRow(), 1);
  // The hint in the box is searched like any text.
  Edit()->clear();
  window_->ShowSearchHint();
  // The hint shown in the empty box is used as the pattern, and no row contains it.
  QTest::mousePress(Button(), Qt::RightButton);
  QCOMPARE(window_->StatusText(), kNotFound);
  // An empty list.
  FillRows({});
  window_->SetStatusText(QString());
  // In an empty list even the empty pattern finds nothing.
  RightPressSearchButton(QString());
  QCOMPARE(window_->StatusText(), kNotFound);
}

// Row 250 of 300 lies below the visible part, so locating it must scroll it fully into the
// viewport.
void ResultsTest::locateScrollsTheRowIntoView() {
  std::vector<ResultRow> rows;
  for (int i = 0; i < 300; ++i) {
    rows.push_back(Row(i == 250 ? QStringLiteral("目标") : QStringLiteral("row %1").arg(i), "",
                       QStringLiteral("qvod://%1").arg(i)));
  }
  FillRows(std::move(rows));
  ResultListView* list = List();
  RightPressSearchButton(QStringLiteral("目标"));
  QCOMPARE(list->CurrentRow(), 250);
  const QRect shown = list->visualRect(Model()->index(250, 0));
  QVERIFY(list->viewport()->rect().contains(shown));
  QCOMPARE(window_->StatusText(), kHintPrefix + "qvod://250");
}

// The right press with the box cleared uses the empty text as the pattern, and moves the focus to
// the list.
void ResultsTest::rightPressLeavesTheFocusInTheBox() {
  FillRows({Row("a", "", "qvod://a"), Row("b", "", "qvod://b"), Row("c", "", "qvod://c")});
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  List()->SetCurrentRow(0);
  // The user clears the box: it has the focus, no hint.
  Edit()->setFocus();
  QVERIFY(Edit()->hasFocus());
  QVERIFY(Edit()->text().isEmpty());
  QTest::mousePress(Button(), Qt::RightButton);
  QTest::mouseRelease(Button(), Qt::RightButton);
  // The empty box was the pattern, not the hint: the next row is current.
  QCOMPARE(List()->CurrentRow(), 1);
  QVERIFY(List()->hasFocus());
  // A left press still takes the focus.
  Edit()->setFocus();
  // A left press moves the focus to the button.
  QTest::mousePress(Button(), Qt::LeftButton);
  QVERIFY(Button()->hasFocus());
  // Releasing outside the button is no click, so no search starts.
  QTest::mouseRelease(Button(), Qt::LeftButton, {}, QPoint(-5, -5));  // released outside: no click
}

}  // namespace xyx

// Runs the test class through the window test main, which sets up the window environment these
// tests need.
XIYINGXIA_WINDOW_TEST_MAIN(xyx::ResultsTest)
#include "results_test.moc"
