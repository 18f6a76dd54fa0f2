// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The settings dialog: the search services, the proxy, the time limit, the search history and
// the player. It reads the settings file when it opens and writes it when OK is pressed and
// every entry is right; Cancel leaves the file as it was. A service without a name is shown
// under its address, which becomes its name when the list is written: the dialog asks for a
// name for every row.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "core/platform/registry_store.h"
#include "core/search/search_settings.h"
#include "core/search/services.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace xyx {

class HttpSession;
class SearchJob;
struct SearchOutcome;

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // The table's columns.
  enum Column { kNameColumn, kAddressColumn, kUserColumn, kEnabledColumn };

  SettingsDialog(RegistryStore store, QWidget* parent = nullptr);
  ~SettingsDialog() override;

  // Shows the dialog modally; true when OK was pressed and the settings were written. A test
  // answers it in advance with setNextHook: the dialog is then shown without a modal loop, the
  // hook drives it, and whether it was accepted when the hook returns is the answer.
  static bool Run(RegistryStore store, QWidget* parent);
  static void setNextHook(std::function<void(SettingsDialog&)> hook);

  // The services as the table shows them now, in its order.
  std::vector<SearchService> Services() const;

 public slots:
  void AddService();
  void RemoveService();
  void MoveServiceUp();
  void MoveServiceDown();
  // Sends an empty search to the current row's service on a thread of its own; the outcome
  // shows under the table, and testFinished follows.
  void TestService();
  void ChoosePlayer();
  // Clears the search history when OK is pressed.
  void ClearHistory();
  // Checks every entry; shows the first problem beside its field and stays open, or writes the
  // settings and closes.
  void accept() override;

 signals:
  void testFinished();

 private:
  void CreateControls();
  void Load();
  void AppendRow(const SearchService& service);
  void SwapRows(int a, int b);
  void CurrentRowChanged();
  void ShowTestOutcome(const QString& shown, const SearchOutcome& outcome);
  void ClearMarks();
  ProxySetting ChosenProxy() const;
  bool Write();

  RegistryStore store_;

  QTableWidget* table_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QPushButton* test_ = nullptr;
  QLabel* testResult_ = nullptr;
  QLabel* serviceProblem_ = nullptr;
  QRadioButton* proxyNone_ = nullptr;
  QRadioButton* proxySystem_ = nullptr;
  QRadioButton* proxyServer_ = nullptr;
  QLineEdit* proxyAddress_ = nullptr;
  QLabel* proxyProblem_ = nullptr;
  QSpinBox* timeLimit_ = nullptr;
  QCheckBox* history_ = nullptr;
  QPushButton* clearHistory_ = nullptr;
  QLabel* historyNote_ = nullptr;
  QLineEdit* playerPath_ = nullptr;
  QPushButton* choosePlayer_ = nullptr;
  QLabel* saveProblem_ = nullptr;

  // What was loaded, as the controls first showed it: only what differs is written.
  std::vector<SearchService> loadedServices_;
  ProxySetting loadedProxy_;
  int loadedTimeLimit_ = kDefaultTimeLimit;
  bool loadedHistory_ = true;
  QString loadedPlayer_;
  bool clearHistoryOnOk_ = false;

  // The test's own session and job; the job stops and is waited for when the dialog goes.
  std::unique_ptr<HttpSession> testSession_;
  std::unique_ptr<SearchJob> testJob_;
};

}  // namespace xyx
