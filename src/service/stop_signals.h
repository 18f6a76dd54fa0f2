// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// SIGINT and SIGTERM taken by a thread of its own (sigwait), so that nothing runs inside a
// signal handler: what a stop does is ordinary code on that thread.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace xyx::service {

class StopSignals {
 public:
  // Blocks the two signals in the calling thread, and so in every thread it starts later:
  // construct before any other thread exists.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  const std::atomic<bool>& requested() const { return requested_; }
  // Runs `onStop` on the signal thread at the first signal (at once if one came already).
  // An empty function stops the calls; when it returns no call is running any more.
  void OnStop(std::function<void()> onStop);

 private:
  void Wait();

  std::atomic<bool> requested_{false};
  std::atomic<bool> leaving_{false};
  std::mutex mutex_;
  std::function<void()> onStop_;
  std::thread thread_;
};

}  // namespace xyx::service
