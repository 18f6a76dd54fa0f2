// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/results/filter_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "gui/platform/accessible.h"

namespace xyx {

namespace {

// `designName` finds the control in tests; `spokenName` is what a screen reader says of a
// control that shows no text of its own (empty where Qt takes the text or the label's).
void Name(QWidget* widget, const QString& designName, const QString& description,
          const QString& spokenName = QString()) {
  // The design name is the object name that tests search for; the description and spoken name go
  // to Describe.
  widget->setObjectName(designName);
  Describe(widget, description, spokenName);
}

}  // namespace

FilterBar::FilterBar(QWidget* parent) : QWidget(parent) {
  Name(this, QStringLiteral("过滤栏"), tr("只显示名称或演员符合条件、大小在范围内的资源"),
       tr("过滤"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(6);

  auto* label = new QLabel(tr("过滤："), this);
  text_ = new QLineEdit(this);
  Name(text_, QStringLiteral("过滤框"), tr("名称或演员中要有的文字，可使用通配符 * ? |"));
  text_->setPlaceholderText(tr("名称或演员，可使用通配符 * ? |"));
  text_->setClearButtonEnabled(true);
  // The label is the field's buddy, so the field, which is given no spoken name, can be read by
  // the label's text.
  label->setBuddy(text_);

  comparison_ = new QComboBox(this);
  Name(comparison_, QStringLiteral("大小比较"), tr("大小不小于或不大于"), tr("比较方式"));
  // Bound relies on this order: index 0 is at least (≥) and index 1 is at most (≤).
  comparison_->addItems({QStringLiteral("≥"), QStringLiteral("≤")});
  number_ = new QLineEdit(this);
  Name(number_, QStringLiteral("大小数值"), tr("大小的界限，留空则不限大小"), tr("大小"));
  number_->setPlaceholderText(tr("大小"));
  number_->setMaximumWidth(80);
  unit_ = new QComboBox(this);
  Name(unit_, QStringLiteral("大小单位"), tr("大小界限的单位"), tr("单位"));
  // The unit's index is handed to SizeBoundBytes as it stands, from 0 for B to 4 for TB, so the
  // order matters; index 3, GB, is the start.
  unit_->addItems({QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"),
                   QStringLiteral("GB"), QStringLiteral("TB")});
  unit_->setCurrentIndex(3);
  note_ = new QLabel(tr("导出、排序、定位只针对显示的资源"), this);
  close_ = new QToolButton(this);
  // Its caption is a sign, not a word: it is named by what it does.
  Name(close_, QStringLiteral("关闭过滤栏"), tr("关闭过滤栏，显示全部资源"), tr("关闭"));
  close_->setText(QStringLiteral("×"));
  close_->setAutoRaise(true);
  close_->setToolTip(tr("关闭过滤栏 (Esc)"));

  layout->addWidget(label);
  layout->addWidget(text_, 1);
  layout->addWidget(comparison_);
  layout->addWidget(number_);
  layout->addWidget(unit_);
  layout->addWidget(note_);
  layout->addWidget(close_);

  // A change of the text always signals, even while the size field is blank.
  connect(text_, &QLineEdit::textChanged, this, &FilterBar::filterChanged);
  connect(number_, &QLineEdit::textChanged, this, &FilterBar::filterChanged);
  // The comparison and the unit change the filter only when there is a number to bound by.
  const auto boundChanged = [this] {
    if (!number_->text().trimmed().isEmpty()) emit filterChanged();
  };
  connect(comparison_, &QComboBox::currentIndexChanged, this, boundChanged);
  connect(unit_, &QComboBox::currentIndexChanged, this, boundChanged);
  connect(close_, &QToolButton::clicked, this, &FilterBar::Close);
  // The bar starts hidden, and Open shows it.
  hide();
}

// opened is emitted only when the bar was hidden. A repeated Open just moves focus back and
// selects the text, so typing replaces it.
void FilterBar::Open() {
  if (isHidden()) {
    show();
    emit opened();
  }
  text_->setFocus(Qt::ShortcutFocusReason);
  text_->selectAll();
}

void FilterBar::Close() {
  // Closing a hidden bar does nothing, so closed is emitted once per opening.
  if (isHidden()) return;
  hide();
  emit closed();
}

QString FilterBar::Text() const {
  return text_->text();
}

// The result is empty when the number is blank or SizeBoundBytes gives nothing. Example: "10" with
// ≤ and MB gives AtMost with SizeBoundBytes("10", 2) bytes.
std::optional<SizeBound> FilterBar::Bound() const {
  const QString number = number_->text().trimmed();
  std::optional<SizeBound> bound;
  if (!number.isEmpty()) {
    if (const auto bytes = SizeBoundBytes(number.toStdString(), unit_->currentIndex())) {
      bound = SizeBound{
          comparison_->currentIndex() == 0 ? SizeBound::Kind::AtLeast : SizeBound::Kind::AtMost,
          *bytes};
    }
  }
  return bound;
}

void FilterBar::MarkUnusable(bool textUnusable) {
  SetMarked(*text_, textUnusable);
  // The number field is marked only when it has text that Bound could not use; a blank field means
  // no bound, and that is not an error. The caller decides the text field's marking.
  SetMarked(*number_, !number_->text().trimmed().isEmpty() && !Bound());
}

void FilterBar::SetMarked(QLineEdit& field, bool marked) {
  // An empty style sheet and an empty tooltip bring back the field's normal look.
  field.setStyleSheet(marked ? QStringLiteral("QLineEdit { background: #ffe0e0; }") : QString());
  field.setToolTip(marked ? tr("无法使用这个条件，已忽略") : QString());
}

void FilterBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    // The event is accepted so that Escape goes no further than the bar. Any other key goes on to
    // QWidget's handling.
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace xyx
