// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Locating a row within the results: the right-button press on the search button.

#include <QLineEdit>

#include "core/results/locate.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

namespace {

class ListRows final : public LocateRows {
 public:
  ListRows(const ResultListModel& model, const ResultListView& view) : model_(model), view_(view) {}

  int CurrentRow() override { return view_.CurrentRow(); }
  int RowCount() override { return model_.rowCount(); }
  std::u16string_view CellText(int row, int column) override {
    return model_.CellUnits(row, column, scratch_);
  }
  // A million rows are scanned in well under a tenth of a second: nothing runs meanwhile.
  void RowMissed() override {}

 private:
  const ResultListModel& model_;
  const ResultListView& view_;
  std::u16string scratch_;
};

}  // namespace

void ResultListController::LocateInResults() {
  ListRows rows(model_, view_);
  const int found = LocateNextRow(ToLocal(searchBox_.text()).view(), rows);
  if (found < 0) {
    status_.SetStatusText(tr("结果内找不到！你可以换个词，可以使用通配符 * ? |"));
    return;
  }
  view_.SetCurrentRow(found);
  view_.scrollTo(model_.index(found, 0), QAbstractItemView::EnsureVisible);
  view_.setFocus(Qt::OtherFocusReason);
}

}  // namespace xyx
