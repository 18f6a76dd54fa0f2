// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the user does with the listed resources: sort by a column, see the current row's address
// in the status line, copy it, play it in the external player, choose that player, export all
// addresses and locate a row by a wildcard pattern. The controller owns the sort direction and
// is given the model, the view, the search box (for the locate pattern), the status line, the
// two file dialogs, the player locator and the program launcher.

#include <QElapsedTimer>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>
#include <atomic>
#include <string>
#include <thread>

#include "core/text/typed_text.h"

class QLineEdit;

namespace xyx {

class CommonFileDialog;
class PlayerLocator;
class ProgramLauncher;
class ResultListModel;
class ResultListView;
class StatusLine;

class ResultListController final : public QObject {
  Q_OBJECT

 public:
  ResultListController(ResultListModel& model, ResultListView& view, QLineEdit& searchBox,
                       StatusLine& status, CommonFileDialog& playerDialog,
                       CommonFileDialog& exportDialog, PlayerLocator& locator,
                       ProgramLauncher& launcher, QObject* parent = nullptr);
  // Waits for an export still being written.
  ~ResultListController() override;

  // The click on a column header: sorts by that column in the direction of
  // sortAscendingNext(), which flips on every click, sorted or not.
  void ColumnHeaderClicked(int column);
  // The focus or the selection moved: shows the current row's address when another row has
  // become current.
  void CurrentRowChanged();
  // The right-click on the list: the current row's address to the clipboard.
  void ListRightClicked();
  // The double-click on the list: plays the current row, if there is one.
  void ListDoubleClicked();
  // The row's menu from the keyboard: play, copy the address, copy the name of the current
  // row, if there is one.
  void ShowRowMenu();
  // Lets the user pick the player program; the choice is stored for later runs.
  void ChoosePlayer();
  // Saves every row's address, in the order shown, to a file the user picks. The file is
  // written on a thread of its own, and replaced only once the whole list is written; one
  // export at a time.
  void ExportAddressList();
  bool exporting() const { return exporting_; }
  // Makes the next row whose name or actor matches the search box's text (a wildcard pattern)
  // current, wrapping round at the end; otherwise says that nothing was found.
  void LocateInResults();
  // The stored player path, read when the window is first activated.
  void ReadPlayerPath();

  // Plays one address: writes a playlist for it and starts the player on that file, or, when
  // no player can be found, says so and lets the user choose one.
  void PlayResource(const LocalText& address);

  // 1: the next header click sorts ascending; 0: descending.
  int sortAscendingNext() const { return sortAscendingNext_; }

 signals:
  void playerStarted(const QString& program);
  void exportFinished(bool written);

 private:
  ResultListModel& model_;
  ResultListView& view_;
  QLineEdit& searchBox_;
  StatusLine& status_;
  CommonFileDialog& playerDialog_;
  CommonFileDialog& exportDialog_;
  PlayerLocator& locator_;
  ProgramLauncher& launcher_;
  void ShowExportProgress();
  void ExportEnded(bool written, const std::string& error);

  int sortAscendingNext_ = 0;
  bool exporting_ = false;
  std::thread exportThread_;
  std::atomic<std::size_t> exportDone_{0};  // percent written
  QElapsedTimer exportClock_;
  QTimer progressTimer_;
  // The row whose address the status line was last given; it follows the row through a sort
  // and is gone with the rows.
  QPersistentModelIndex hintedRow_;
};

}  // namespace xyx
