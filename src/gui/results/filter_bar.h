// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The filter bar between the result list and the status bar, hidden until the user asks for
// it: a text read as a wildcard pattern over names and actors, and an optional size bound (a
// comparison, a number and a unit). It reports what it asks for; the list does the filtering.

#include <QWidget>
#include <optional>

#include "core/results/row_filter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace xyx {

class FilterBar final : public QWidget {
  Q_OBJECT

 public:
  explicit FilterBar(QWidget* parent = nullptr);

  // Shows the bar and puts the keyboard focus in its text.
  void Open();
  // Hides the bar; `closed` follows.
  void Close();

  QString Text() const;
  // The bound the size fields give, if they give one; a number that cannot be read is none.
  std::optional<SizeBound> Bound() const;
  // Marks the fields that are not used: the text when it could not be made a pattern, the
  // number when it cannot be read.
  void MarkUnusable(bool textUnusable);

  static constexpr int kHeight = 28;

 signals:
  // The text or the bound changed while the bar is open.
  void filterChanged();
  void opened();
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetMarked(QLineEdit& field, bool marked);

  QLineEdit* text_ = nullptr;
  QComboBox* comparison_ = nullptr;
  QLineEdit* number_ = nullptr;
  QComboBox* unit_ = nullptr;
  QLabel* note_ = nullptr;
  QToolButton* close_ = nullptr;
};

}  // namespace xyx
