// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/results/result_filter.h"

#include "core/results/row_filter.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/results/filter_bar.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_title.h"

namespace xyx {

// The bar's changes refilter at once, and closing the bar, by any of its ways, restores every row.
ResultFilter::ResultFilter(ResultListModel& model, FilterBar& bar, ResultTitle& title,
                           QObject* parent)
    : QObject(parent), model_(model), bar_(bar), title_(title) {
  connect(&bar_, &FilterBar::filterChanged, this, &ResultFilter::Apply);
  connect(&bar_, &FilterBar::closed, this, &ResultFilter::Close);
  // The counts follow rows that come and go while the filter is on.
  connect(&model_, &ResultListModel::recordsCommitted, this, [this] {
    if (active_) ShowCounts();
  });
}

void ResultFilter::Open() {
  bar_.Open();
  Apply();
}

void ResultFilter::Apply() {
  // Nothing is filtered while the bar is hidden, so a change signalled then leaves the list as it
  // is.
  if (bar_.isHidden()) return;
  RowFilter filter(ToLocal(bar_.Text()).view(), bar_.Bound());
  // The text is marked before the check below, so an unusable pattern is flagged even when the
  // filter lets every row through.
  bar_.MarkUnusable(!filter.PatternUsable());
  // A filter that lets every row through is dropped rather than set, so the list keeps all its
  // rows and the title its search text.
  if (filter.PassesAll()) {
    Close();
    return;
  }
  active_ = true;
  model_.SetFilter(std::move(filter));
  ShowCounts();
}

void ResultFilter::Close() {
  // Closing again, or closing a filter that never went on, leaves the model and the title alone.
  if (!active_) return;
  active_ = false;
  model_.SetFilter(std::nullopt);
  title_.FilterOff();
}

void ResultFilter::ShowCounts() {
  title_.FilterCounts(model_.rowCount(), model_.TotalRows());
}

}  // namespace xyx
