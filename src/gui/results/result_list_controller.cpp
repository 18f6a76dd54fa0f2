#include "gui/results/result_list_controller.h"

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
      launcher_(launcher) {}

void ResultListController::ColumnHeaderClicked(int column) {
  model_.sort(column, sortAscendingNext_ == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
  // One direction for the whole list, flipped whether or not anything was sorted.
  sortAscendingNext_ = sortAscendingNext_ == 0 ? 1 : 0;
}

void ResultListController::CurrentRowChanged(const QModelIndex& current) {
  if (!current.isValid()) return;
  status_.SetStatusText(QStringLiteral("右击可复制该资源地址：") +
                        model_.CellText(current.row(), ResultListModel::Address));
}

void ResultListController::ListRightClicked() {
  const int row = view_.CurrentRow();
  if (row < 0) return;
  Clipboard::SetText(model_.CellText(row, ResultListModel::Address));
  status_.SetStatusText(QStringLiteral(
      "已复制该资源的快播地址。可以到快播‘网络任务’栏右键‘添加网络任务’粘贴本地址即可播放！"));
}

}  // namespace xyx
