// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/results/result_list_controller.h"

#include <QAction>
#include <QMenu>
#include <QModelIndex>

#include "gui/platform/clipboard.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

ResultListController::ResultListController(ResultListModel& model, ResultListView& view,
                                           QLineEdit& searchBox, StatusLine& status,
                                           CommonFileDialog& playerDialog,
                                           CommonFileDialog& exportDialog, PlayerLocator& locator,
                                           ProgramLauncher& launcher, QObject* parent)
    : QObject(parent),
      model_(model),
      view_(view),
      searchBox_(searchBox),
      status_(status),
      playerDialog_(playerDialog),
      exportDialog_(exportDialog),
      locator_(locator),
      launcher_(launcher) {
  connect(&progressTimer_, &QTimer::timeout, this, &ResultListController::ShowExportProgress);
}

ResultListController::~ResultListController() {
  if (exportThread_.joinable()) exportThread_.join();
}

void ResultListController::ColumnHeaderClicked(int column) {
  model_.sort(column, sortAscendingNext_ == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
  // One direction for the whole list, flipped whether or not anything was sorted.
  sortAscendingNext_ = sortAscendingNext_ == 0 ? 1 : 0;
}

void ResultListController::CurrentRowChanged() {
  // The current row is the first selected one. The focus may rest on a row that is not selected
  // (tabbing into the list puts it on the first row): then there is none. A click moves the
  // focus first and selects afterwards, so both changes lead here, and a row is announced once.
  const int row = view_.CurrentRow();
  const QModelIndex current = row < 0 ? QModelIndex() : model_.index(row, 0);
  if (current == hintedRow_) return;
  hintedRow_ = current;
  if (row < 0) return;
  status_.SetStatusText(tr("右击可复制该资源地址：") +
                        model_.CellText(row, ResultListModel::Address));
}

void ResultListController::ShowRowMenu() {
  const int row = view_.CurrentRow();
  if (row < 0) return;
  QMenu menu(&view_);
  menu.setObjectName(QStringLiteral("资源菜单"));
  QAction* play = menu.addAction(tr("播放"));
  QAction* copyAddress = menu.addAction(tr("复制地址"));
  QAction* copyName = menu.addAction(tr("复制名称"));
  const QRect cell = view_.visualRect(model_.index(row, ResultListModel::Name));
  QAction* chosen = menu.exec(view_.viewport()->mapToGlobal(cell.bottomLeft()));
  // The menu ran its own events: the row may be gone.
  if (chosen == nullptr || view_.CurrentRow() != row) return;
  if (chosen == play) {
    ListDoubleClicked();
  } else if (chosen == copyAddress) {
    ListRightClicked();
  } else if (chosen == copyName) {
    const QString name = model_.CellText(row, ResultListModel::Name);
    Clipboard::SetText(name);
    status_.SetStatusText(tr("已复制资源名称：") + name);
  }
}

void ResultListController::ListRightClicked() {
  const int row = view_.CurrentRow();
  if (row < 0) return;
  Clipboard::SetText(model_.CellText(row, ResultListModel::Address));
  status_.SetStatusText(QStringLiteral(
      "已复制该资源的快播地址。可以到快播‘网络任务’栏右键‘添加网络任务’粘贴本地址即可播放！"));
}

}  // namespace xyx
