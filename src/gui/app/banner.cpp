// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/banner.h"

#include <QTimer>
#include <QWidget>

#include "core/text/tolerance.h"

namespace xyx {

namespace {

constexpr int kLogoGap = 20;  // space kept to the neighbour at each turning point

}  // namespace

Banner::Banner(QWidget& logo, const QWidget& leftNeighbour, const QWidget& rightNeighbour,
               QTimer& timer, QObject* parent)
    : QObject(parent),
      logo_(logo),
      leftNeighbour_(leftNeighbour),
      rightNeighbour_(rightNeighbour),
      timer_(timer) {}

void Banner::Start() {
  timer_.start();
}

// Moves first, then decides the direction of the next step, so each end position is held for
// one period.
void Banner::MoveBannerLogo() {
  if (movingLeft_) {
    logo_.move(logo_.x() - 1, logo_.y());
    const double bound = leftNeighbour_.x() + leftNeighbour_.width() + kLogoGap;
    if (logo_.x() - bound < -kTolerance) movingLeft_ = false;
  } else {
    logo_.move(logo_.x() + 1, logo_.y());
    const double right = logo_.x() + logo_.width();
    const double bound = rightNeighbour_.x() - kLogoGap;
    if (right - bound > kTolerance) movingLeft_ = true;
  }
}

}  // namespace xyx
