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

StopSignals::StopSignals() : signals_(context_, SIGINT, SIGTERM) {
  const sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  Wait();
  thread_ = std::thread([this] {
    // The one thread that takes them; one that came before this is taken now.
    const sigset_t stop = StopSet();
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    context_.run();
  });
}

StopSignals::~StopSignals() {
  OnStop(nullptr);
  context_.stop();
  thread_.join();
}

void StopSignals::OnStop(std::function<void()> onStop) {
  std::lock_guard lock(mutex_);
  onStop_ = std::move(onStop);
  if (onStop_ && requested_) onStop_();
}

void StopSignals::Wait() {
  signals_.async_wait([this](const boost::system::error_code& ec, int) {
    if (ec) return;
    requested_ = true;
    {
      std::lock_guard lock(mutex_);
      if (onStop_) onStop_();
    }
    Wait();
  });
}

}  // namespace xyx::service
