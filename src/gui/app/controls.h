// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's control kinds that plain Qt widgets do not cover: they add the events that the
// window's handlers are bound to (right press on the search button, focus changes of the search
// box, left press on a hyperlink label). The result list's view lives with the result list.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QString>

namespace xyx {

// The search button: a push button that also reports a right-button press. Only a left press
// takes the keyboard focus: a right press locates within the results by the search box's text,
// which must stay as the user left it (taking the focus would bring back the box's hint).
class SearchButton : public QPushButton {
  Q_OBJECT

 public:
  explicit SearchButton(const QString& text, QWidget* parent = nullptr);

 signals:
  void rightPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The search box: a single-line edit that reports gaining and losing the keyboard focus. Its
// own menu also offers to clear the search history.
class SearchEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void focusGained();
  void focusLost();
  void clearHistoryRequested();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The status bar: its one message, shortened in the middle with "…" when it is wider than the
// bar, and shown whole as the bar's tooltip and to assistive technology.
class StatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A hyperlink label. A left press is reported; a click on a label with a link target opens
// that target itself, without any handler of the window.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  QString linkTarget() const { return target_; }
  void setLinkTarget(const QString& target) { target_ = target; }

 signals:
  void leftPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString target_;
  bool pressed_ = false;
};

// A borderless button that only shows its picture, stretched to the button's size.
class PictureButton : public QAbstractButton {
  Q_OBJECT

 public:
  PictureButton(const QString& svgResource, QWidget* parent = nullptr);

  QString pictureResource() const { return resource_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString resource_;
  QPixmap cache_;
};

// Renders an SVG resource at the given size and device pixel ratio.
QPixmap RenderSvg(const QString& resource, QSize size, qreal devicePixelRatio = 1.0);

}  // namespace xyx
