// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The threads that run searches, each with its own catalogue connection, so that a slow
// search never holds up the threads that read and write the network.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/catalogue/catalogue.h"
#include "service/log.h"

namespace xyx::service {

class SearchPool {
 public:
  // A task gets its thread's catalogue, or nullptr when it cannot be opened.
  using Task = std::function<void(Catalogue*)>;

  SearchPool(std::string dbPath, std::size_t threads, Log& log);
  ~SearchPool() { Stop(); }
  SearchPool(const SearchPool&) = delete;
  SearchPool& operator=(const SearchPool&) = delete;

  // Tasks run in the order they are posted, except that urgent ones go before all others.
  // False, and the task dropped, once the pool is stopping.
  bool Post(Task task, bool urgent = false);
  // Why the catalogue could not be opened the last time it was tried (for a task given none).
  std::string OpenError();
  // Drops the tasks not yet started, interrupts the catalogue reads of the running ones and
  // waits for them.
  void Stop();

 private:
  void Run();

  std::string dbPath_;
  Log& log_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  std::deque<Task> urgent_;
  bool stopping_ = false;
  // The threads' open catalogues, for Stop(); a thread takes its own out before closing it.
  std::vector<Catalogue*> open_;
  std::string openError_;
  std::vector<std::thread> threads_;
};

}  // namespace xyx::service
