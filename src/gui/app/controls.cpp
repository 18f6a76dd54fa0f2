// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/controls.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>

#include "gui/platform/shell.h"

namespace xyx {

SearchButton::SearchButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Qt gives the focus for a click of any button; the left press takes it here instead.
  setFocusPolicy(Qt::TabFocus);
}

void SearchButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    emit rightPressed();
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
  QPushButton::mousePressEvent(event);
}

void SearchEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  emit focusGained();
}

void SearchEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The edit's own context menu takes the focus only for a moment; the box is still being
  // edited, so this is no real loss of focus.
  if (event->reason() != Qt::PopupFocusReason) emit focusLost();
}

void SearchEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->addSeparator();
  QAction* clear = menu->addAction(tr("清除搜索记录"));
  connect(clear, &QAction::triggered, this, &SearchEdit::clearHistoryRequested);
  menu->exec(event->globalPos());
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  // No accessible name of its own: Qt names a status bar by its message, what the eye reads.
  connect(this, &QStatusBar::messageChanged, this,
          [this](const QString& message) { setToolTip(message); });
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
  const QString message = currentMessage();
  if (message.isEmpty()) return;
  // Where the bar itself writes its message: a margin each side, and room for the size grip.
  constexpr int kMargin = 6;
  constexpr int kGrip = 16;
  const QRect room = rect().adjusted(kMargin, 0, -kMargin - (isSizeGripEnabled() ? kGrip : 0), 0);
  painter.setPen(palette().windowText().color());
  painter.drawText(room, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(message, Qt::ElideMiddle, room.width()));
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
  emit leftPressed();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click && !target_.isEmpty()) Shell::OpenUrl(target_);
}

QPixmap RenderSvg(const QString& resource, QSize size, qreal devicePixelRatio) {
  QSvgRenderer renderer(resource);
  const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
  if (!renderer.isValid() || pixels.isEmpty()) return {};
  QPixmap pixmap(pixels);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

PictureButton::PictureButton(const QString& svgResource, QWidget* parent)
    : QAbstractButton(parent), resource_(svgResource) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void PictureButton::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (cache_.isNull() || cache_.devicePixelRatio() != ratio ||
      cache_.deviceIndependentSize().toSize() != size()) {
    cache_ = RenderSvg(resource_, size(), ratio);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, cache_);
}

void PictureButton::resizeEvent(QResizeEvent* event) {
  cache_ = QPixmap();
  QAbstractButton::resizeEvent(event);
}

}  // namespace xyx
