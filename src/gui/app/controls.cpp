#include "gui/app/controls.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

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
