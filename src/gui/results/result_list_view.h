#pragma once
// The result list "列表框" in report style. Reports right clicks and double clicks anywhere on
// it; selection follows the press first, so handlers see the row under the pointer as current.

#include <QTreeView>

namespace xyx {

class ResultListView final : public QTreeView {
  Q_OBJECT

 public:
  using QTreeView::QTreeView;

  // The first selected row, -1 when none.
  int CurrentRow() const;
  void SetCurrentRow(int row);

 signals:
  void rightClicked();
  void listDoubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace xyx
