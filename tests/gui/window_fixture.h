// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The set-up that window tests share: a directory of the test's own (the settings file goes
// there), the hooks of the dialogs, message boxes, clipboard and shell answering instead of
// the desktop, and the real window with its own HTTP session and player locator. The window's
// controls are found by their design names.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "core/results/player_locator.h"
#include "core/web/http_session.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/platform/clipboard.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/message_box.h"
#include "gui/platform/shell.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/search/search_controller.h"

namespace xyx {

class WindowFixture {
 public:
  virtual ~WindowFixture() = default;

 protected:
  enum class Wait { Exposed, Active };

  // Both halves of a test's init(): the directory and the hooks, then the window.
  void OpenWindow(Wait wait = Wait::Exposed) {
    PrepareDirectory();
    ShowWindow(wait);
  }
  // A new directory whose "config" folder holds the settings, and every hook answering.
  void PrepareDirectory() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("config"))));
    MessageBox::resetHooks();
    FileDialog::instance()->resetHooks();
    Clipboard::setRecording(true);
    Shell::setRecording(true);
    Shell::clearOpenedUrls();
  }
  // A new window (and session) in place of any shown before; the locator stays.
  void ShowWindow(Wait wait = Wait::Exposed) {
    window_.reset();
    session_ = std::make_unique<HttpSession>();
    if (!locator_) locator_ = std::make_unique<PlayerLocator>();
    window_ = std::make_unique<MainWindow>(*session_, *locator_);
    window_->show();
    if (wait == Wait::Active) {
      window_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    } else {
      QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
  }
  // A test's cleanup(): the window first, since it refers to the rest.
  void CloseWindow() {
    window_.reset();
    locator_.reset();
    session_.reset();
    dir_.reset();
  }

  template <typename T>
  T* Find(const char* name) const {
    return window_->findChild<T*>(QString::fromUtf8(name));
  }
  ResultListView* List() const { return Find<ResultListView>("列表框"); }
  ResultListModel* Model() const { return qobject_cast<ResultListModel*>(List()->model()); }
  SearchButton* Button() const { return Find<SearchButton>("按钮搜索"); }
  SearchEdit* Edit() const { return Find<SearchEdit>("编辑框搜索"); }
  // Lets the window run until the search in progress has ended, as the button's caption shows;
  // false when it has not within a minute.
  bool SearchEnds() const {
    return QTest::qWaitFor([this] { return Button()->text() == SearchController::IdleCaption(); },
                           60000);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<HttpSession> session_;
  std::unique_ptr<PlayerLocator> locator_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace xyx
