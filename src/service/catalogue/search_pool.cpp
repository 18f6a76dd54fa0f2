// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/search_pool.h"

#include <chrono>

namespace xyx::service {

// Each thread goes straight into Run(); no catalogue is opened until that thread takes its first
// task.
SearchPool::SearchPool(std::string dbPath, std::size_t threads, Log& log)
    : dbPath_(std::move(dbPath)), log_(log) {
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

bool SearchPool::Post(Task task, bool urgent) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    (urgent ? urgent_ : tasks_).push_back(std::move(task));
  }
  ready_.notify_one();
  return true;
}

std::string SearchPool::OpenError() {
  std::lock_guard lock(mutex_);
  return openError_;
}

void SearchPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
    urgent_.clear();
    // This is called under the mutex, so no thread can take its catalogue out of open_ and close
    // it while it is being interrupted.
    for (Catalogue* catalogue : open_) catalogue->Interrupt();
  }
  ready_.notify_all();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
}

void SearchPool::Run() {
  std::unique_ptr<Catalogue> catalogue;
  // Declared after catalogue, so it is destroyed first: on every way out of Run, the pointer
  // leaves open_ before its catalogue closes.
  struct Unlisted {
    SearchPool& pool;
    std::unique_ptr<Catalogue>& catalogue;
    ~Unlisted() {
      std::lock_guard lock(pool.mutex_);
      std::erase(pool.open_, catalogue.get());
    }
  } unlisted{*this, catalogue};
  // While the catalogue cannot be opened, searches fail at once and it is tried again at most
  // once a second, with one line in the log each time.
  auto retryAt = std::chrono::steady_clock::time_point();
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty() || !urgent_.empty(); });
      if (stopping_) return;
      // Urgent tasks are taken first; within each queue, first posted runs first.
      auto& queue = urgent_.empty() ? tasks_ : urgent_;
      task = std::move(queue.front());
      queue.pop_front();
    }
    // While retryAt lies ahead, tasks run at once with nullptr instead of waiting. For example, an
    // open failing at 10.2 s gives nullptr to every task until 11.2 s.
    if (!catalogue && std::chrono::steady_clock::now() >= retryAt) {
      std::string error;
      catalogue = Catalogue::Open(dbPath_, error);
      if (!catalogue) {
        log_.Failure(error);
        retryAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        std::lock_guard lock(mutex_);
        openError_ = std::move(error);
      } else {
        std::lock_guard lock(mutex_);
        open_.push_back(catalogue.get());
      }
    }
    // Runs outside the lock, so other threads keep taking tasks meanwhile.
    task(catalogue.get());
  }
}

}  // namespace xyx::service
