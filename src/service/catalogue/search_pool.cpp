// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/search_pool.h"

#include <chrono>

namespace xyx::service {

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

void SearchPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
    urgent_.clear();
    for (Catalogue* catalogue : open_) catalogue->Interrupt();
  }
  ready_.notify_all();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
}

void SearchPool::Run() {
  std::unique_ptr<Catalogue> catalogue;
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
  std::string openFailure;
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty() || !urgent_.empty(); });
      if (stopping_) return;
      auto& queue = urgent_.empty() ? tasks_ : urgent_;
      task = std::move(queue.front());
      queue.pop_front();
    }
    if (!catalogue && std::chrono::steady_clock::now() >= retryAt) {
      auto opened = Catalogue::Open(dbPath_);
      if (!opened) {
        log_.Failure(opened.reason());
        retryAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        openFailure = opened.reason();
      } else {
        catalogue = std::move(*opened);
        std::lock_guard lock(mutex_);
        open_.push_back(catalogue.get());
      }
    }
    task(catalogue ? Outcome<Catalogue*>(catalogue.get()) : Outcome<Catalogue*>(Fail(openFailure)));
  }
}

}  // namespace xyx::service
