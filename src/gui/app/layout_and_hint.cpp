// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Layout on every size change, and the grey hint in the empty search box.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>
#include <algorithm>

#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/results/filter_bar.h"
#include "gui/results/result_list_view.h"

namespace xyx {
namespace {

constexpr int kSearchBoxRightGap = 10;
constexpr int kHomePageRightGap = 20;

// A window made smaller than its controls gives negative sizes; those become empty.
int NonNegative(int value) {
  return std::max(0, value);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

}  // namespace

void MainWindow::LayoutMainWindow() {
  // The filter bar, while it is open, takes its height from the list, just above the status bar.
  const int filterHeight = filterBar_->isHidden() ? 0 : FilterBar::kHeight;
  resultList_->resize(
      NonNegative(width() - resultList_->x()),
      NonNegative(height() - resultList_->y() - statusBar_->height() - filterHeight));
  if (filterHeight > 0) {
    filterBar_->setGeometry(0, resultList_->y() + resultList_->height(), width(), filterHeight);
  }
  searchEdit_->resize(NonNegative(width() - searchEdit_->x() - kSearchBoxRightGap),
                      searchEdit_->height());
  // The banner spans the outer width, frame included, as in the design.
  const int outerWidth = frameGeometry().width();
  bannerPicture_->resize(outerWidth, bannerPicture_->height());
  bannerLine_->resize(outerWidth, bannerLine_->height());
  productPicture_->move(width() - productPicture_->width() - kHomePageRightGap,
                        productPicture_->y());
  productLink_->move(productPicture_->x(), productLink_->y());
}

QString MainWindow::SearchHint() {
  return tr("这里输入电影或演员名称");
}

// The hint shows in italics; whether it shows is the window's own flag.
void MainWindow::ShowSearchHint() {
  if (!searchEdit_->text().isEmpty()) return;
  hintShown_ = true;
  QFont font = searchEdit_->font();
  font.setItalic(true);
  searchEdit_->setFont(font);
  searchEdit_->setText(SearchHint());
  SetTextColour(searchEdit_, QColor(128, 128, 128));
}

void MainWindow::HideSearchHint() {
  if (!hintShown_) return;
  hintShown_ = false;
  QFont font = searchEdit_->font();
  font.setItalic(false);
  searchEdit_->setFont(font);
  searchEdit_->setText(QString());
  SetTextColour(searchEdit_, QColor(0, 0, 0));
}

}  // namespace xyx
