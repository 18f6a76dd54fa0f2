// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/results/result_title.h"

#include <QString>

#include "gui/results/result_list_model.h"

namespace xyx {

void ResultTitle::SearchStarted() {
  search_ = Search::Running;
  Show();
}

void ResultTitle::SearchEnded(int found) {
  search_ = Search::Ended;
  found_ = found;
  Show();
}

void ResultTitle::FilterCounts(int shown, int total) {
  filter_ = Counts{shown, total};
  Show();
}

void ResultTitle::FilterOff() {
  filter_.reset();
  Show();
}

void ResultTitle::Show() {
  QString title = tr("资源");
  // The filter's counts win over the search state, so a search that starts or ends while a filter
  // is on still updates search_ but leaves the title unchanged until FilterOff.
  if (filter_) {
    title = tr("资源 >> 显示 %1 / 共 %2 条").arg(filter_->shown).arg(filter_->total);
  } else if (search_ == Search::Running) {
    title = tr("资源 >> 正在搜索中..");
  } else if (search_ == Search::Ended) {
    title = tr("资源 >> 已找到 %1 条快播资源(双击自动播放)").arg(found_);
  }
  // Each state change above ends here, and only column 0's title is rewritten.
  model_.SetColumnTitle(ResultListModel::Name, title);
}

}  // namespace xyx
