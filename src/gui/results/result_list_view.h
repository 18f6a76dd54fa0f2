// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The result list "列表框" in report style: whole rows selected one at a time, a header of
// clickable column titles, a picture before each name. A table view without grid or row
// numbers: it keeps no item per row, so that its work follows what is on screen, not the
// length of the list. Reports right clicks and double clicks anywhere on it; selection follows
// the press first, so handlers see the row under the pointer as current.

#include <QTableView>

class QHeaderView;

namespace xyx {

class ResultListView final : public QTableView {
  Q_OBJECT

 public:
  explicit ResultListView(QWidget* parent = nullptr);

  // The column titles.
  QHeaderView* header() const { return horizontalHeader(); }

  // The first selected row, -1 when none.
  int CurrentRow() const;
  void SetCurrentRow(int row);

 signals:
  void rightClicked();
  void listDoubleClicked();
  // From the keyboard: Enter plays the current row, Ctrl+C copies its address, the Menu key or
  // Shift+F10 asks for the row's menu.
  void playRequested();
  void copyRequested();
  void menuRequested();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace xyx
