#pragma once
// Lets the window handle its pending events during a long loop (the search's fill, the export,
// the locate scan), but only once a slice of time has passed: often enough to stay responsive,
// not so often that the loop mostly repaints.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace xyx {

class EventSlice {
 public:
  static constexpr qint64 kSliceMs = 15;
  // Painting a long list costs more as it grows; the next slice shrinks by what the last pass
  // of events took, so that the window is never held up much longer than this.
  static constexpr qint64 kLongestHoldMs = 25;
  static constexpr qint64 kShortestSliceMs = 4;

  EventSlice() { sinceEvents_.start(); }

  // True when the slice is used up. Reading the clock costs more than a short step of the
  // loop, so it is read only every few calls.
  bool Due() { return ++ticks_ % kTicksPerLook == 0 && sinceEvents_.elapsed() >= sliceMs_; }

  // Lets pending events run, user input included, and starts the next slice.
  void RunEvents() {
    QElapsedTimer took;
    took.start();
    QCoreApplication::processEvents();
    sliceMs_ = std::clamp(kLongestHoldMs - took.elapsed(), kShortestSliceMs, kSliceMs);
    sinceEvents_.restart();
  }

  void Tick() {
    if (Due()) RunEvents();
  }

 private:
  static constexpr unsigned kTicksPerLook = 64;
  QElapsedTimer sinceEvents_;
  qint64 sliceMs_ = kSliceMs;
  unsigned ticks_ = 0;
};

}  // namespace xyx
