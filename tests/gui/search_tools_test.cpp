// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What users of search tools expect, on the real window: the keyboard, the search history, the
// result filter, Qt's own texts in Chinese, and what assistive technology sees of the window.

#include <httplib.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "core/results/player_locator.h"
#include "core/search/failure_facts.h"
#include "core/search/protocol.h"
#include "core/web/http_session.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/app/settings_dialog.h"
#include "gui/platform/clipboard.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/message_box.h"
#include "gui/platform/translations.h"
#include "gui/results/filter_bar.h"
#include "gui/results/result_filter.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/search/search_controller.h"
#include "gui/search/search_history_controller.h"
#include "support/test_servers.h"
#include "window_fixture.h"
#include "window_test_main.h"

namespace xyx {

namespace {

const QString kCopied = QStringLiteral(
    "已复制该资源的快播地址。可以到快播‘网络任务’栏右键‘添加网络任务’粘贴本地址即可播放！");

ResultRow Row(const QString& name, const QString& actor, std::int64_t size) {
  return ResultRow{{name, QStringLiteral("%1 B").arg(size), actor,
                    QStringLiteral("qvod://%1|H|%2|").arg(size).arg(name)},
                   0,
                   size};
}

// Answers every search with the same rows, after `delayMs`, keeping the keywords it was sent.
class Service {
 public:
  explicit Service(int delayMs = 0) {
    server_.server().Post(std::string(kServicePath), [this, delayMs](const httplib::Request& req,
                                                                     httplib::Response& res) {
      for (int waited = 0; waited < delayMs && !stopping_; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      const std::size_t from = req.body.find("<SKeyWord xsi:type=\"xsd:string\">");
      const std::size_t to = req.body.find("</SKeyWord>");
      if (from != std::string::npos && to != std::string::npos) {
        std::lock_guard lock(mutex_);
        keywords_.push_back(req.body.substr(from + 32, to - from - 32));
      }
      res.set_content(
          "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">"
          "100|A|周星驰|0|功夫\n2000000000|B|Anna|0|Sea story\n3000|C|Bob|0|sea lion\n"
          "</return></Envelope>",
          "text/xml; charset=utf-8");
    });
    server_.Start();
  }
  ~Service() {
    stopping_ = true;
    server_.Stop();
  }
  LocalText Address() const {
    return ServiceAddress(LocalView("127.0.0.1:" + std::to_string(server_.port())));
  }
  std::vector<std::string> Keywords() {
    std::lock_guard lock(mutex_);
    return keywords_;
  }

 private:
  test::HttplibServer server_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> keywords_;
};

}  // namespace

class SearchToolsTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void enterSearchesAndStops();
  void keysActOnTheCurrentRow();
  void rowMenuFromTheKeyboard();
  void historyOffersEarlierKeywords();
  void historySwitchedOffKeepsNothing();
  void filterShowsMatchingRowsUntilClosed();
  void filteredRowsAreWhatTheCommandsSee();
  void qtTextsInTheUsersLanguage();
  void everyControlIsNamedByWhatItShows();
  void settingsChangeWhatTheWindowSearches();
  void assistiveTechnologyIsAnsweredDuringARequest();

 private:
  FilterBar* Bar() const { return Find<FilterBar>("过滤栏"); }
  // Types `keyword` into the box and presses Enter, as a user searches; the search runs on
  // while this returns.
  void EnterSearch(const QString& keyword) {
    Edit()->setFocus();
    Edit()->setText(keyword);
    QTest::keyClick(Edit(), Qt::Key_Return);
  }
  void Fill(std::vector<ResultRow> rows) {
    Model()->Clear();
    for (const ResultRow& row : rows) Model()->AppendRow(row);
  }
  // Runs `pick` on the menu that pops up next.
  static void OnNextMenu(const std::function<void(QMenu*)>& pick) {
    QTimer::singleShot(0, [pick] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) {
        OnNextMenu(pick);  // not up yet
        return;
      }
      pick(menu);
    });
  }
  // Chooses the menu's item `text` as the keyboard does.
  static void Choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() != text) continue;
      menu->setActiveAction(action);
      QTest::keyClick(menu, Qt::Key_Return);
      return;
    }
    QFAIL("no such menu item");
  }
};

void SearchToolsTest::init() {
  OpenWindow(Wait::Active);
}

void SearchToolsTest::cleanup() {
  CloseWindow();
}

void SearchToolsTest::enterSearchesAndStops() {
  Service service;
  window_->searchController()->SetServiceAddress(service.Address());
  EnterSearch(QStringLiteral("功夫"));
  QVERIFY(SearchEnds());
  QCOMPARE(Model()->rowCount(), 3);
  QCOMPARE(service.Keywords(), (std::vector<std::string>{"功夫"}));

  // Enter during a search stops it, as a second click does: the reply is not waited for.
  Service slow(3000);
  window_->searchController()->SetServiceAddress(slow.Address());
  EnterSearch(QStringLiteral("功夫"));
  QCOMPARE(Button()->text(), SearchController::SearchingCaption());
  QTest::keyClick(Edit(), Qt::Key_Enter);
  QCOMPARE(Button()->text(), SearchController::StoppingCaption());
  QElapsedTimer stopping;
  stopping.start();
  QVERIFY(SearchEnds());
  QVERIFY2(stopping.elapsed() < 2000, "the stop waited for the reply");
  QCOMPARE(Model()->rowCount(), 0);
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 已找到 0 条快播资源(双击自动播放)"));
}

void SearchToolsTest::keysActOnTheCurrentRow() {
  Fill({Row("功夫", "周星驰", 100), Row("Sea story", "Anna", 2000)});
  List()->setFocus();
  const QString status = window_->StatusText();
  // Nothing selected: the keys do nothing.
  QTest::keySequence(List(), QKeySequence::Copy);
  QTest::keyClick(List(), Qt::Key_Return);
  QCOMPARE(MessageBox::shownCount(), 0);
  QVERIFY(Clipboard::lastText() != QStringLiteral("qvod://2000|H|Sea story|"));

  List()->SetCurrentRow(1);
  QTest::keySequence(List(), QKeySequence::Copy);
  QCOMPARE(Clipboard::lastText(), QStringLiteral("qvod://2000|H|Sea story|"));
  QCOMPARE(window_->StatusText(), kCopied);
  // Enter plays as a double-click does: with no player anywhere, it says so and asks for one.
  MessageBox::setNextAnswer(QMessageBox::Ok);
  FileDialog::instance()->setNextFileName(QString());
  QTest::keyClick(List(), Qt::Key_Return);
  QCOMPARE(MessageBox::shownCount(), 1);
  QCOMPARE(MessageBox::lastShown().title, QStringLiteral("程序找不到快播在哪里"));
  QVERIFY(FileDialog::instance()->lastSettings().has_value());
  Q_UNUSED(status);
}

void SearchToolsTest::rowMenuFromTheKeyboard() {
  Fill({Row("功夫", "周星驰", 100), Row("Sea story", "Anna", 2000)});
  List()->setFocus();
  List()->SetCurrentRow(0);
  QStringList offered;
  OnNextMenu([&](QMenu* menu) {
    for (QAction* action : menu->actions()) offered << action->text();
    Choose(menu, QStringLiteral("复制名称"));
  });
  QTest::keyClick(List(), Qt::Key_Menu);
  QCOMPARE(offered, (QStringList{"播放", "复制地址", "复制名称"}));
  QCOMPARE(Clipboard::lastText(), QStringLiteral("功夫"));
  QCOMPARE(window_->StatusText(), QStringLiteral("已复制资源名称：功夫"));

  OnNextMenu([](QMenu* menu) { Choose(menu, QStringLiteral("复制地址")); });
  QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier);
  QCOMPARE(Clipboard::lastText(), QStringLiteral("qvod://100|H|功夫|"));
  QCOMPARE(window_->StatusText(), kCopied);

  // The mouse is as it was: a right click copies, no menu.
  Clipboard::SetText(QString());
  QTest::mouseClick(List()->viewport(), Qt::RightButton, Qt::NoModifier,
                    List()->visualRect(Model()->index(1, 0)).center());
  QCOMPARE(Clipboard::lastText(), QStringLiteral("qvod://2000|H|Sea story|"));
  QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void SearchToolsTest::historyOffersEarlierKeywords() {
  Service service;
  window_->searchController()->SetServiceAddress(service.Address());
  // The hint is searched as it stands, but it is nobody's keyword.
  QVERIFY(Edit()->font().italic());
  QTest::mouseClick(Button(), Qt::LeftButton);
  QVERIFY(SearchEnds());
  QVERIFY(window_->searchHistory()->Keywords().isEmpty());
  Edit()->setFocus();
  for (const QString& keyword :
       {QStringLiteral("功夫"), QStringLiteral("Metropolis"), QStringLiteral("功夫")}) {
    Edit()->setText(keyword);
    QTest::keyClick(Edit(), Qt::Key_Return);
    QVERIFY(SearchEnds());
  }
  QCOMPARE(window_->searchHistory()->Keywords(), (QStringList{"功夫", "Metropolis"}));

  // Kept for the next run; offered as the user types, in any letter case, anywhere in the word.
  ShowWindow(Wait::Active);
  QCOMPARE(window_->searchHistory()->Keywords(), (QStringList{"功夫", "Metropolis"}));
  QCOMPARE(Edit()->completer(), window_->searchHistory()->completer());
  Edit()->setFocus();
  Edit()->clear();
  QTest::keyClicks(Edit(), QStringLiteral("TROP"));
  QTRY_VERIFY(Edit()->completer()->popup()->isVisible());
  QCOMPARE(Edit()->completer()->completionCount(), 1);
  QCOMPARE(Edit()->completer()->currentCompletion(), QStringLiteral("Metropolis"));
  QTest::keyClick(Edit()->completer()->popup(), Qt::Key_Escape);

  // The box's own menu clears them.
  OnNextMenu([](QMenu* menu) { Choose(menu, QStringLiteral("清除搜索记录")); });
  QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              Edit()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Edit(), &menuEvent);
  QVERIFY(window_->searchHistory()->Keywords().isEmpty());
  ShowWindow(Wait::Active);
  QVERIFY(window_->searchHistory()->Keywords().isEmpty());
}

void SearchToolsTest::historySwitchedOffKeepsNothing() {
  QDir().mkpath(dir_->filePath(QStringLiteral("config/xiyingxia")));
  QFile settings(dir_->filePath(QStringLiteral("config/xiyingxia/registry.ini")));
  QVERIFY(settings.open(QIODevice::WriteOnly));
  settings.write("[xiyingxia]\nhistory=0\n");
  settings.close();
  ShowWindow(Wait::Active);
  QVERIFY(Edit()->completer() == nullptr);
  Service service;
  window_->searchController()->SetServiceAddress(service.Address());
  EnterSearch(QStringLiteral("功夫"));
  QVERIFY(SearchEnds());
  QCOMPARE(Model()->rowCount(), 3);
  QVERIFY(window_->searchHistory()->Keywords().isEmpty());
  QVERIFY(settings.open(QIODevice::ReadOnly));
  QCOMPARE(settings.readAll(), QByteArray("[xiyingxia]\nhistory=0\n"));
}

void SearchToolsTest::filterShowsMatchingRowsUntilClosed() {
  Fill({Row("Sea story", "Anna", 2'000'000'000), Row("功夫", "周星驰", 100),
        Row("other", "sea lion", 3'000'000'000), Row("nothing", "x", 5)});
  const int listHeight = List()->height();
  QVERIFY(Bar()->isHidden());

  QTest::keySequence(window_.get(), QKeySequence::Find);
  QVERIFY(Bar()->isVisible());
  QVERIFY(Find<QLineEdit>("过滤框")->hasFocus());
  QCOMPARE(List()->height(), listHeight - FilterBar::kHeight);
  QCOMPARE(Bar()->geometry().top(), List()->geometry().bottom() + 1);

  QTest::keyClicks(Find<QLineEdit>("过滤框"), QStringLiteral("SEA"));
  QCOMPARE(Model()->rowCount(), 2);
  QCOMPARE(Model()->CellText(1, 0), QStringLiteral("other"));  // by its actor
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 显示 2 / 共 4 条"));

  // A size bound: at least 2.5 GB.
  Find<QLineEdit>("大小数值")->setText(QStringLiteral("2.5"));
  QCOMPARE(Model()->rowCount(), 1);
  QCOMPARE(Model()->CellText(0, 0), QStringLiteral("other"));
  Find<QComboBox>("大小比较")->setCurrentIndex(1);  // at most
  QCOMPARE(Model()->rowCount(), 1);
  QCOMPARE(Model()->CellText(0, 0), QStringLiteral("Sea story"));
  // A bound that cannot be read is no bound, and its field says so.
  Find<QLineEdit>("大小数值")->setText(QStringLiteral("2,5x"));
  QCOMPARE(Model()->rowCount(), 2);
  QVERIFY(!Find<QLineEdit>("大小数值")->styleSheet().isEmpty());
  // Any text works: wildcard characters and regular-expression ones alike.
  Find<QLineEdit>("大小数值")->clear();
  Find<QLineEdit>("过滤框")->setText(QStringLiteral("(*[\\"));
  QCOMPARE(Model()->rowCount(), 0);
  Find<QLineEdit>("过滤框")->setText(QStringLiteral("功*|lion"));
  QCOMPARE(Model()->rowCount(), 2);

  // Esc shows every row again, and the title and layout as they were (no search yet).
  QTest::keyClick(Find<QLineEdit>("过滤框"), Qt::Key_Escape);
  QVERIFY(Bar()->isHidden());
  QCOMPARE(Model()->rowCount(), 4);
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源"));
  QCOMPARE(List()->height(), listHeight);

  // A new search closes the filter before it lists what it finds.
  QTest::keySequence(window_.get(), QKeySequence::Find);
  QCOMPARE(Model()->rowCount(), 2);  // the text is kept
  Service service(300);
  window_->searchController()->SetServiceAddress(service.Address());
  QTest::mouseClick(Button(), Qt::LeftButton);
  QVERIFY(Bar()->isHidden());
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 正在搜索中.."));
  // A filter opened while the search runs: its counts show, following the rows that arrive,
  // and closing it shows the search's own title.
  QTest::keySequence(window_.get(), QKeySequence::Find);
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 显示 0 / 共 0 条"));
  QVERIFY(SearchEnds());
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 显示 2 / 共 3 条"));
  QTest::keyClick(Find<QLineEdit>("过滤框"), Qt::Key_Escape);
  QCOMPARE(Model()->rowCount(), 3);
  QCOMPARE(Model()->ColumnTitle(0), QStringLiteral("资源 >> 已找到 3 条快播资源(双击自动播放)"));
}

void SearchToolsTest::filteredRowsAreWhatTheCommandsSee() {
  Fill({Row("b sea", "", 2), Row("a", "", 1), Row("c sea", "", 3), Row("d sea", "", 4)});
  QTest::keySequence(window_.get(), QKeySequence::Find);
  Find<QLineEdit>("过滤框")->setText(QStringLiteral("sea"));
  QCOMPARE(Model()->rowCount(), 3);
  // Sorting orders the rows shown; the others come back in order too.
  window_->resultListController()->ColumnHeaderClicked(1);  // descending by size
  QCOMPARE(Model()->CellText(0, 0), QStringLiteral("d sea"));
  QCOMPARE(Model()->CellText(2, 0), QStringLiteral("b sea"));
  // Locate steps through the rows shown.
  List()->SetCurrentRow(0);
  Edit()->setText(QStringLiteral("b"));
  QTest::mousePress(Button(), Qt::RightButton);
  QCOMPARE(List()->CurrentRow(), 2);
  // The export writes the rows shown.
  const QString target = dir_->filePath(QStringLiteral("shown.txt"));
  FileDialog::instance()->setNextFileName(target);
  MessageBox::setNextAnswer(QMessageBox::Ok);
  window_->resultListController()->ExportAddressList();
  QTRY_VERIFY(!window_->resultListController()->exporting());
  QFile file(target);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(),
           QByteArray("qvod://4|H|d sea|\r\nqvod://3|H|c sea|\r\nqvod://2|H|b sea|\r\n"));
  // Copy acts on the row shown.
  List()->SetCurrentRow(1);
  window_->resultListController()->ListRightClicked();
  QCOMPARE(Clipboard::lastText(), QStringLiteral("qvod://3|H|c sea|"));
  Bar()->Close();
  QCOMPARE(Model()->rowCount(), 4);
  QCOMPARE(Model()->CellText(0, 0), QStringLiteral("d sea"));
  QCOMPARE(Model()->CellText(3, 0), QStringLiteral("a"));
}

void SearchToolsTest::qtTextsInTheUsersLanguage() {
  // The tests run in Simplified Chinese, and Qt's own texts with them.
  QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
  QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
  QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
}

void SearchToolsTest::everyControlIsNamedByWhatItShows() {
  for (const char* name :
       {"图片框横幅", "图片指定快播程序", "文字指定快播程序", "文字导出资源列表",
        "图片导出资源列表", "标签横幅", "图片垣禾软件", "文字软件主页", "图片软件主页", "按钮搜索",
        "编辑框搜索", "列表框", "状态条", "过滤栏", "过滤框", "大小比较", "大小数值", "大小单位"}) {
    QWidget* control = Find<QWidget>(name);
    QVERIFY2(control != nullptr, name);
    if (QByteArray(name) != "状态条") {
      QVERIFY2(!control->accessibleDescription().isEmpty(), name);
    }
  }
  // What a screen reader says is what the eye reads, never a design name: a link by its words,
  // a picture by what it does, the status bar by its message.
  Bar()->Open();
  for (QWidget* control : window_->findChildren<QWidget*>()) {
    // Qt names the parts of its own widgets "qt_..."; those are not controls of the design.
    if (control->objectName().isEmpty() || control->objectName().startsWith(u"qt_") ||
        control->isHidden()) {
      continue;
    }
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
    QVERIFY(spoken != nullptr);
    const QString name = spoken->text(QAccessible::Name);
    QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
    QVERIFY2(name != control->objectName(), qPrintable(control->objectName()));
  }
  const auto spokenName = [this](const char* designName) {
    return QAccessible::queryAccessibleInterface(Find<QWidget>(designName))
        ->text(QAccessible::Name);
  };
  QCOMPARE(spokenName("文字导出资源列表"), QStringLiteral("导出资源列表"));
  QCOMPARE(spokenName("图片导出资源列表"), QStringLiteral("导出资源列表"));
  QCOMPARE(spokenName("图片指定快播程序"), QStringLiteral("指定快播程序"));
  QCOMPARE(spokenName("图片垣禾软件"), QStringLiteral("打开垣禾软件主页"));
  QCOMPARE(spokenName("文字软件主页"), QStringLiteral("软件主页"));
  QCOMPARE(spokenName("过滤框"), QStringLiteral("过滤："));
  // The list reports its rows; the status bar its text.
  Fill({Row("a", "", 1), Row("b", "", 2)});
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
  QVERIFY(list != nullptr);
  QCOMPARE(list->role(), QAccessible::Table);
  QVERIFY(list->tableInterface() != nullptr);
  QCOMPARE(list->tableInterface()->rowCount(), 2);
  window_->SetStatusText(QStringLiteral("右击可复制该资源地址：qvod://1|H|a|"));
  QAccessibleInterface* status = QAccessible::queryAccessibleInterface(Find<QStatusBar>("状态条"));
  QCOMPARE(status->text(QAccessible::Name), QStringLiteral("右击可复制该资源地址：qvod://1|H|a|"));
  // A text wider than the bar is shown shortened; the whole of it is the bar's tooltip.
  const QString longAddress = QStringLiteral("右击可复制该资源地址：qvod://") + QString(400, u'长');
  window_->SetStatusText(longAddress);
  QCOMPARE(Find<QStatusBar>("状态条")->toolTip(), longAddress);
  QCOMPARE(window_->StatusText(), longAddress);
}

void SearchToolsTest::settingsChangeWhatTheWindowSearches() {
  Service first;
  Service second;
  const auto host = [](const LocalText& address) {
    return QString::fromStdString(AddressHost(address));
  };
  // Ctrl+, opens the dialog; the two services go in through its table, and OK writes them.
  bool shown = false;
  SettingsDialog::setNextHook([&](SettingsDialog& dialog) {
    shown = true;
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("服务表"));
    table->item(0, SettingsDialog::kNameColumn)->setText(QStringLiteral("甲"));
    table->item(0, SettingsDialog::kAddressColumn)->setText(host(first.Address()));
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("添加服务")),
                      Qt::LeftButton);
    table->item(1, SettingsDialog::kNameColumn)->setText(QStringLiteral("乙"));
    table->item(1, SettingsDialog::kAddressColumn)->setText(host(second.Address()));
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("确定")), Qt::LeftButton);
  });
  QTest::keyClick(window_.get(), Qt::Key_Comma, Qt::ControlModifier);
  QVERIFY(shown);
  const auto& services = window_->searchController()->services();
  QCOMPARE(services.size(), std::size_t{2});
  QCOMPARE(services[1].name, QStringLiteral("乙"));
  EnterSearch(QStringLiteral("功夫"));
  QVERIFY(SearchEnds());
  QCOMPARE(first.Keywords().size(), std::size_t{1});
  QCOMPARE(second.Keywords().size(), std::size_t{1});
  // Both had the same three rows: listed once, each naming both.
  QCOMPARE(Model()->rowCount(), 3);
  QCOMPARE(Model()->CellText(0, ResultListModel::Sources), QStringLiteral("甲, 乙"));
  // The link in the banner opens the same dialog; Cancel changes nothing.
  shown = false;
  SettingsDialog::setNextHook([&](SettingsDialog& dialog) {
    shown = true;
    dialog.reject();
  });
  QTest::mousePress(Find<QWidget>("文字设置"), Qt::LeftButton);
  QVERIFY(shown);
  QCOMPARE(window_->searchController()->services().size(), std::size_t{2});
}

void SearchToolsTest::assistiveTechnologyIsAnsweredDuringARequest() {
  // A screen reader's look at the window comes as calls into the window's thread, one after
  // another; they are answered while the request runs (the service answers only once they all
  // have been). How fast is measured by bench_gui_fill.
  std::atomic<bool> looked{false};
  test::HttplibServer server;
  server.server().Post(
      std::string(kServicePath), [&](const httplib::Request&, httplib::Response& res) {
        for (int waited = 0; !looked && waited < 30000; waited += 10) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        res.set_content("<return xsi:type=\"xsd:string\">1|A|b|0|c\n</return>", "text/xml");
      });
  server.Start();
  window_->searchController()->SetServiceAddress(
      ServiceAddress(LocalView("127.0.0.1:" + std::to_string(server.port()))));
  std::atomic<int> answeredDuringRequest{0};
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int call = 0; call < 20; ++call) {
      QMetaObject::invokeMethod(
          window_.get(),
          [&] {
            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
            for (int i = 0; window != nullptr && i < window->childCount(); ++i) {
              if (QAccessibleInterface* child = window->child(i))
                (void)child->text(QAccessible::Name);
            }
            if (Button()->text() == SearchController::SearchingCaption()) ++answeredDuringRequest;
          },
          Qt::BlockingQueuedConnection);
    }
    looked = true;
  });
  Edit()->setText(QStringLiteral("功夫"));
  QTest::mouseClick(Button(), Qt::LeftButton);
  // The window's thread waits for nothing: it goes on answering while the search runs.
  QVERIFY(SearchEnds());
  reader.join();
  QCOMPARE(answeredDuringRequest.load(), 20);
  QCOMPARE(Model()->rowCount(), 1);
}

}  // namespace xyx

XIYINGXIA_WINDOW_TEST_MAIN(xyx::SearchToolsTest)
#include "search_tools_test.moc"
