// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings dialog, driven through its controls: a bad entry keeps it open and says why
// beside the field, OK writes the settings file, Cancel writes nothing, and "测试" asks a real
// local service.

#include <httplib.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/platform/registry_store.h"
#include "core/results/playback.h"
#include "core/search/protocol.h"
#include "core/search/search_history.h"
#include "core/search/search_settings.h"
#include "core/search/services.h"
#include "core/text/encoding.h"
#include "gui/app/settings_dialog.h"
#include "gui/platform/file_dialog.h"
#include "support/read_file.h"
#include "support/test_servers.h"
#include "window_test_main.h"

namespace xyx {

// Qt Test runs init() before each private slot and cleanup() after it, so every test starts with
// an empty temporary settings folder and a dialog already opened on it; a test that needs seeded
// settings writes them first and then calls Open() again.
class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void badEntryKeepsItOpenUntilFixed();
  void otherSettingsAreWrittenOnOk();
  void cancelWritesNothing();
  void testAsksTheSelectedService();
  void runIsAnsweredByItsHook();
  void everyControlIsNamed();

 private:
  // Assigning the new dialog destroys any earlier one, and the dialog reads the current user's
  // store as it is now. Waiting for exposure matters because mouse clicks sent before the window
  // is mapped would not reach its buttons.
  void Open() {
    dialog_ = std::make_unique<SettingsDialog>(RegistryStore::ForCurrentUser(), nullptr);
    dialog_->show();
    dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  template <typename T>
  T* Find(const char* name) const {
    // Controls are looked up by their UTF-8 design names. A misspelt name stops the whole run
    // through qFatal rather than letting a test dereference null.
    T* found = dialog_->findChild<T*>(QString::fromUtf8(name));
    if (!found) qFatal("no control %s", name);
    return found;
  }
  QTableWidget* Table() const { return Find<QTableWidget>("服务表"); }
  void Click(const char* name) const {
    QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
  }
  // Chinese arrives from an input method as committed text; the rest as keys.
  static void Type(QWidget* widget, const QString& text) {
    // A single code unit at or above 0x80 sends the whole string through the input method, so
    // "alice" is typed key by key while "乙" arrives as one committed string.
    bool ascii = true;
    for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(widget, text);
      return;
    }
    // The commit string is inserted where a user's input method would put it. EditCell selects the
    // old text first, so that text is replaced.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
  }
  // Types into a cell as a user does: the cell's editor opens, takes the text and Enter.
  void EditCell(int row, int column, const QString& text) {
    QTableWidget* table = Table();
    // A table cell's editor is a QLineEdit that lives under the viewport; the visible one is the
    // editor that is open now.
    const auto openEditor = [table]() -> QLineEdit* {
      for (QLineEdit* e : table->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) return e;
      }
      return nullptr;
    };
    // A new row's name is being edited already.
    QLineEdit* editor = openEditor();
    // The open editor is reused only when it belongs to the requested cell. For example, right
    // after clicking 添加服务 the new row's name editor is already open, so EditCell(1, kNameColumn,
    // …) types straight into it; any other cell gets its own editor opened.
    if (!editor || table->currentRow() != row || table->currentColumn() != column) {
      table->setCurrentCell(row, column);
      table->editItem(table->item(row, column));
      editor = openEditor();
    }
    QVERIFY(editor);
    editor->selectAll();
    Type(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on its next turn of the event loop.
    QTRY_COMPARE(table->item(row, column)->text(), text);
  }
  // Tests check whether this file exists, or compare its bytes, to tell whether the dialog wrote
  // anything.
  std::filesystem::path StoreFile() const { return RegistryStore::DefaultPath(); }
  // Reads the services back through a fresh store, so the comparison sees what was saved rather
  // than what the dialog holds.
  std::vector<SearchService> Stored() const {
    return LoadServices(RegistryStore::ForCurrentUser());
  }

  // Cleanup releases this only after the dialog, which works on the settings inside it.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsDialog> dialog_;
};

void SettingsDialogTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // Following the fixture's convention, the settings live in the "config" folder of this
  // directory, so each test's store starts empty and never touches the real user's.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
  // Clears any file name left queued by an earlier test, so it cannot answer this test's file
  // dialog.
  FileDialog::instance()->resetHooks();
  // The dialog is opened after the environment is set, so it reads the new, empty store.
  Open();
}

void SettingsDialogTest::cleanup() {
  dialog_.reset();
  dir_.reset();
}

void SettingsDialogTest::badEntryKeepsItOpenUntilFixed() {
  // The default service, named by its address.
  QCOMPARE(Table()->rowCount(), 1);
  // With an empty store the table holds one default service, and its name is its address.
  QCOMPARE(Table()->item(0, 0)->text(), QStringLiteral("127.0.0.1:8080"));

  Click("添加服务");
  QCOMPARE(Table()->rowCount(), 2);
  EditCell(1, SettingsDialog::kNameColumn, QStringLiteral("乙"));
  // The port 99999 lies outside 1 to 65535, so OK must refuse it.
  EditCell(1, SettingsDialog::kAddressColumn, QStringLiteral("127.0.0.1:99999"));
  EditCell(1, SettingsDialog::kUserColumn, QStringLiteral("alice"));
  // The password is not a table column; it has its own field, and that field shows the password of
  // the current row.
  QTest::keyClicks(Find<QLineEdit>("服务密码"), QStringLiteral("s3cret"));

  // A refused OK leaves the dialog visible. It names the row counting from 1, tints the bad cell,
  // moves the current row to it, and writes no file at all.
  Click("确定");
  QVERIFY(dialog_->isVisible());
  auto* problem = Find<QLabel>("服务问题");
  QVERIFY(problem->isVisible());
  QCOMPARE(problem->text(), QStringLiteral("第 2 行：端口应是 1 到 65535 之间的数字"));
  QVERIFY(Table()->item(1, SettingsDialog::kAddressColumn)->data(Qt::BackgroundRole).isValid());
  QCOMPARE(Table()->currentRow(), 1);
  QVERIFY(!std::filesystem::exists(StoreFile()));

  // A name used twice is the name's problem, marked there.
  EditCell(1, SettingsDialog::kAddressColumn, QStringLiteral("127.0.0.1:9091"));
  QVERIFY(!Table()->item(1, SettingsDialog::kAddressColumn)->data(Qt::BackgroundRole).isValid());
  EditCell(1, SettingsDialog::kNameColumn, QStringLiteral("127.0.0.1:8080"));
  Click("确定");
  QVERIFY(dialog_->isVisible());
  QCOMPARE(problem->text(), QStringLiteral("第 2 行：名称与第 1 行相同"));
  QVERIFY(Table()->item(1, SettingsDialog::kNameColumn)->data(Qt::BackgroundRole).isValid());
  EditCell(1, SettingsDialog::kNameColumn, QStringLiteral("乙"));

  // Moved first, with its password; the other one switched off.
  Click("上移服务");
  QCOMPARE(Table()->item(0, 0)->text(), QStringLiteral("乙"));
  QCOMPARE(Find<QLineEdit>("服务密码")->text(), QStringLiteral("s3cret"));
  // The enabled flag is the item's check state, set here directly.
  Table()->item(1, SettingsDialog::kEnabledColumn)->setCheckState(Qt::Unchecked);

  Click("确定");
  QVERIFY(!dialog_->isVisible());
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QVERIFY(!problem->isVisible());
  // The stored order follows the table's order after the move. Fields left out take their
  // defaults.
  const std::vector<SearchService> expected = {
      {.name = "乙", .address = "127.0.0.1:9091", .user = "alice", .password = "s3cret"},
      {.name = "127.0.0.1:8080", .address = "127.0.0.1:8080", .enabled = false},
  };
  QVERIFY(Stored() == expected);
  // Nothing else was changed, so nothing else was written.
  QVERIFY(!RegistryStore::ForCurrentUser().ReadValue(kTimeLimitKey, kTimeLimitName));
  QVERIFY(!RegistryStore::ForCurrentUser().ReadValue(kProxyKey, kProxyEnableName));

  // A fresh dialog shows what was written.
  Open();
  QCOMPARE(Table()->rowCount(), 2);
  QCOMPARE(Table()->item(0, SettingsDialog::kAddressColumn)->text(),
           QStringLiteral("127.0.0.1:9091"));
  QCOMPARE(Table()->item(1, SettingsDialog::kEnabledColumn)->checkState(), Qt::Unchecked);
  QVERIFY(dialog_->Services() == expected);
}

void SettingsDialogTest::otherSettingsAreWrittenOnOk() {
  RegistryStore store = RegistryStore::ForCurrentUser();
  // Seeds one history entry before the dialog opens, so that clearing has something to remove.
  SearchHistory history(store);
  history.Load();
  QVERIFY(history.Add(LocalView("功夫")));
  Open();
  // Defaults on an empty store: the system proxy, a disabled proxy address field, a time limit of
  // 120 and history switched on.
  QVERIFY(Find<QRadioButton>("代理系统")->isChecked());
  QVERIFY(!Find<QLineEdit>("代理地址")->isEnabled());
  QCOMPARE(Find<QSpinBox>("时限")->value(), 120);
  QVERIFY(Find<QCheckBox>("搜索记录开关")->isChecked());

  // A proxy server chosen but not named: said beside it, and the dialog stays.
  Click("代理指定");
  QVERIFY(Find<QLineEdit>("代理地址")->isEnabled());
  Click("确定");
  QVERIFY(dialog_->isVisible());
  QVERIFY(Find<QLabel>("代理问题")->isVisible());
  QVERIFY(Find<QLabel>("代理问题")->text().startsWith(QStringLiteral("请填写代理服务器")));
  QTest::keyClicks(Find<QLineEdit>("代理地址"), QStringLiteral("proxy.example:3128"));

  // The time limit is set through the spin box's value rather than typed.
  Find<QSpinBox>("时限")->setValue(45);
  // Switching history off and clearing it are only requests at this point; the check below shows
  // the entry survives until OK.
  Click("搜索记录开关");
  Click("清除搜索记录");
  // The queued name answers the next file dialog in place of the desktop one, and lastSettings
  // records what that dialog was opened with, including its starting folder.
  FileDialog::instance()->setNextFileName(QStringLiteral("/opt/快播/QvodPlayer.exe"));
  Click("选择播放器");
  QCOMPARE(Find<QLineEdit>("播放器路径")->text(), QStringLiteral("/opt/快播/QvodPlayer.exe"));
  QCOMPARE(FileDialog::instance()->lastSettings()->initialDirectory,
           QStringLiteral("C:\\Program Files\\QvodPlayer"));

  // Until OK, the history is still there.
  history.Load();
  QCOMPARE(history.Entries().size(), std::size_t{1});
  Click("确定");
  QVERIFY(!dialog_->isVisible());
  QVERIFY(LoadProxySetting(store) ==
          (ProxySetting{.mode = ProxyMode::Server, .server = "proxy.example:3128"}));
  QCOMPARE(LoadTimeLimit(store), 45);
  history.Load();
  QVERIFY(!history.Enabled());
  QVERIFY(store.ReadValues(SearchHistory::kKey)->empty());
  // The player path is stored in the local encoding; it is converted to UTF-8 to compare it with
  // the literal.
  QCOMPARE(LocalToUtf8(LocalView(ReadPlayerValue(store))).str(),
           std::string("/opt/快播/QvodPlayer.exe"));

  Open();
  QVERIFY(Find<QRadioButton>("代理指定")->isChecked());
  QCOMPARE(Find<QLineEdit>("代理地址")->text(), QStringLiteral("proxy.example:3128"));
  QCOMPARE(Find<QSpinBox>("时限")->value(), 45);
  QVERIFY(!Find<QCheckBox>("搜索记录开关")->isChecked());
  Click("代理无");
  Click("确定");
  // Choosing no proxy saves the None mode with no server.
  QVERIFY(LoadProxySetting(store) == ProxySetting{.mode = ProxyMode::None});
}

void SettingsDialogTest::cancelWritesNothing() {
  RegistryStore store = RegistryStore::ForCurrentUser();
  // Seeds two services and a time limit so that the settings file exists and its exact bytes can
  // be compared after Cancel.
  QVERIFY(SaveServices(store, {{.name = "甲", .address = "host:1"},
                               {.name = "乙", .address = "host:2", .user = "u", .password = "p"}}));
  QVERIFY(SaveTimeLimit(store, 30));
  const std::string before = test::ReadAll(StoreFile());
  Open();
  QCOMPARE(Table()->rowCount(), 2);

  Click("添加服务");
  EditCell(2, SettingsDialog::kNameColumn, QStringLiteral("丙"));
  EditCell(2, SettingsDialog::kAddressColumn, QStringLiteral("host:3"));
  // Selects 甲 so that it is the row deleted. That leaves 乙 first and the new 丙 second, and moving
  // down then puts 乙 second.
  Table()->setCurrentCell(0, 0);
  Click("删除服务");
  QCOMPARE(Table()->rowCount(), 2);
  QCOMPARE(Table()->item(0, 0)->text(), QStringLiteral("乙"));
  Click("下移服务");
  QCOMPARE(Table()->item(1, 0)->text(), QStringLiteral("乙"));
  Click("代理无");
  Find<QSpinBox>("时限")->setValue(3600);
  Click("搜索记录开关");
  Click("清除搜索记录");

  Click("取消");
  QVERIFY(!dialog_->isVisible());
  QCOMPARE(dialog_->result(), int(QDialog::Rejected));
  // Cancel leaves the file identical byte for byte, despite edits to the services, the proxy, the
  // time limit and the history.
  QCOMPARE(test::ReadAll(StoreFile()), before);
}

void SettingsDialogTest::testAsksTheSelectedService() {
  test::HttplibServer service;
  // The reply holds three newline-separated records, which the dialog reports as 3 resources.
  service.server().Post(std::string(kServicePath),
                        [](const httplib::Request&, httplib::Response& res) {
                          res.set_content(
                              "<?xml version=\"1.0\"?><Envelope><return xsi:type=\"xsd:string\">"
                              "100|A|周星驰|0|功夫\n2000|B|Anna|0|Sea story\n3000|C|Bob|0|lion\n"
                              "</return></Envelope>",
                              "text/xml; charset=utf-8");
                        });
  service.Start();
  // The server is started and then destroyed at the end of the block, leaving a port with nothing
  // listening, so connecting to it is refused.
  int closedPort = 0;
  {
    test::HttplibServer closed;
    closed.Start();
    closedPort = closed.port();
  }

  Click("添加服务");
  EditCell(1, SettingsDialog::kNameColumn, QStringLiteral("乙"));
  EditCell(1, SettingsDialog::kAddressColumn, QStringLiteral("127.0.0.1:%1").arg(service.port()));
  Click("添加服务");
  EditCell(2, SettingsDialog::kNameColumn, QStringLiteral("丙"));
  EditCell(2, SettingsDialog::kAddressColumn, QStringLiteral("127.0.0.1:%1").arg(closedPort));
  Click("代理无");  // whatever the environment says, a local service is reached directly

  // The spy counts testFinished signals, and wait() returns at the next one or fails after 10
  // seconds.
  QSignalSpy finished(dialog_.get(), &SettingsDialog::testFinished);
  auto* result = Find<QLabel>("测试结果");
  QVERIFY(!result->isVisible());
  Table()->setCurrentCell(1, 0);
  Click("测试服务");
  // The test button stays disabled while a test is running and is enabled again once it has
  // finished.
  QVERIFY(!Find<QPushButton>("测试服务")->isEnabled());
  QVERIFY(finished.wait(10000));
  QCOMPARE(result->text(), QStringLiteral("乙：已应答，收到 3 条资源"));
  QVERIFY(Find<QPushButton>("测试服务")->isEnabled());

  Table()->setCurrentCell(2, 0);
  Click("测试服务");
  QVERIFY(finished.wait(10000));
  QCOMPARE(
      result->text(),
      QStringLiteral("丙：搜索失败：无法连接搜索服务 127.0.0.1:%1（连接被拒绝）").arg(closedPort));

  // A row that is no address is not sent; the test says what is wrong with it.
  EditCell(2, SettingsDialog::kAddressColumn, QStringLiteral("127.0.0.1:0"));
  Click("测试服务");
  QCOMPARE(finished.count(), 3);
  QCOMPARE(result->text(), QStringLiteral("第 3 行：端口应是 1 到 65535 之间的数字"));
  QVERIFY(result->isVisible());

  // Closing the dialog while a test waits for its reply ends the test at once.
  test::RawServer silent(
      [](const test::RawServer::Connection& c, const std::string&) { c.WaitForClose(); });
  EditCell(2, SettingsDialog::kAddressColumn, QStringLiteral("127.0.0.1:%1").arg(silent.port()));
  Click("测试服务");
  QElapsedTimer closing;
  closing.start();
  // Destroying the dialog must end the pending request at once; the 2-second bound checks that it
  // does not wait for a reply.
  dialog_.reset();
  QVERIFY(closing.elapsed() < 2000);
}

void SettingsDialogTest::runIsAnsweredByItsHook() {
  // Run creates and shows its own dialog, so the fixture's dialog is closed first.
  dialog_.reset();
  // The hook is given the next dialog that Run shows; this one chooses no proxy and presses OK, so
  // Run returns true and the mode is saved.
  SettingsDialog::setNextHook([](SettingsDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("代理无")), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("确定")), Qt::LeftButton);
  });
  QVERIFY(SettingsDialog::Run(RegistryStore::ForCurrentUser(), nullptr));
  QVERIFY(LoadProxySetting(RegistryStore::ForCurrentUser()).mode == ProxyMode::None);
  // A hook that presses nothing leaves the dialog unaccepted, and Run then returns false.
  SettingsDialog::setNextHook([](SettingsDialog&) {});
  QVERIFY(!SettingsDialog::Run(RegistryStore::ForCurrentUser(), nullptr));
}

void SettingsDialogTest::everyControlIsNamed() {
  // Buttons, boxes and labels are named by their text; the rest by what they do.
  for (QWidget* control : dialog_->findChildren<QWidget*>()) {
    // Only buttons, line edits, spin boxes and the table are checked; labels and containers are
    // skipped.
    const bool input = qobject_cast<QAbstractButton*>(control) ||
                       qobject_cast<QLineEdit*>(control) || qobject_cast<QSpinBox*>(control) ||
                       qobject_cast<QTableWidget*>(control);
    // The table's and the spin box's own parts are theirs to name.
    if (!input || (control != Table() && Table()->isAncestorOf(control))) continue;
    // A spin box's inner line edit is its own part, so only the spin box must carry a name.
    if (qobject_cast<QLineEdit*>(control) && qobject_cast<QSpinBox*>(control->parent())) continue;
    // On failure the class name is printed, because the control has no object name to print.
    QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->metaObject()->className()));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    const QString name = accessible->text(QAccessible::Name);
    QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
    // A button's accessible name must be exactly its visible text.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      QCOMPARE(name, button->text());
    }
    // Every checked control also needs a non-empty accessible description.
    QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(),
             qPrintable(control->objectName()));
  }
}

}  // namespace xyx

// The macro's main installs translations for the environment's language before the tests run.
XIYINGXIA_WINDOW_TEST_MAIN(xyx::SettingsDialogTest)
#include "settings_dialog_test.moc"
