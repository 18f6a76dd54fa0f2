// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The maker's logo sliding back and forth on the banner between its two neighbours. The banner
// owns the timer's run and the logo's direction.

#include <QObject>

class QTimer;
class QWidget;

namespace xyx {

class Banner final : public QObject {
  Q_OBJECT

 public:
  Banner(QWidget& logo, const QWidget& leftNeighbour, const QWidget& rightNeighbour, QTimer& timer,
         QObject* parent = nullptr);

  // Starts the timer whose every period moves the logo.
  void Start();
  // One step of the logo, on every period of the timer.
  void MoveBannerLogo();
  // The direction of the next step; false (rightwards) at start.
  bool movingLeft() const { return movingLeft_; }

 private:
  QWidget& logo_;
  const QWidget& leftNeighbour_;
  const QWidget& rightNeighbour_;
  QTimer& timer_;
  bool movingLeft_ = false;
};

}  // namespace xyx
