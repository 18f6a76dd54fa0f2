// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/stop_signals.h"

#include <pthread.h>
#include <signal.h>

namespace xyx::service {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

StopSignals::StopSignals() {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  thread_ = std::thread([this] { Wait(); });
}

StopSignals::~StopSignals() {
  // Clearing the callback first, under the mutex, waits for any call still running and keeps the
  // wake-up signal below from invoking it.
  OnStop(nullptr);
  leaving_ = true;
  // Wakes the waiting thread, which sees that it is leaving.
  pthread_kill(thread_.native_handle(), SIGTERM);
  thread_.join();
}

void StopSignals::OnStop(std::function<void()> onStop) {
  std::lock_guard lock(mutex_);
  onStop_ = std::move(onStop);
  // When a signal has already come, a newly set function runs at once, on the caller's thread and
  // under the lock.
  if (onStop_ && requested_) onStop_();
}

void StopSignals::Wait() {
  const sigset_t set = StopSet();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    // leaving_ is tested before requested_ is set, so the destructor's own SIGTERM never counts as
    // a stop request.
    if (leaving_) return;
    requested_ = true;
    std::lock_guard lock(mutex_);
    // The call runs under the lock, so OnStop cannot replace or clear the function mid-call; a
    // callback that calls OnStop would lock the non-recursive mutex twice.
    if (onStop_) onStop_();
  }
}

}  // namespace xyx::service
