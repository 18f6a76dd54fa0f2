// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Counters for GET /metrics, in Prometheus's text format. Every update is one relaxed atomic
// add, so that counting costs a search next to nothing; a scrape reads them without a lock and
// may see one counter a step ahead of another.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace xyx::service {

namespace metrics_detail {
template <typename E>
constexpr std::size_t Index(E e) {
  return static_cast<std::size_t>(e);
}
}  // namespace metrics_detail

class Metrics {
 public:
  enum class Outcome {
    kOk,       // answered with its rows
    kFailed,   // the catalogue could not be read
    kFault,    // not a valid search call
    kDenied,   // with accounts on: name and password did not match
    kLimited,  // over the client's rate
    kAborted,  // the client went, or the stop cut it off, before the reply was written
    kCount
  };
  // Requests and connections refused by a limit.
  enum class Refusal {
    kConnections,  // 503: --max-connections open
    kHeader,       // 431
    kBody,         // 413
    kBadRequest,   // 400, a malformed request or PROXY header
    kCount
  };
  enum class Timeout {
    kHead,   // 408
    kBody,   // 408
    kIdle,   // a kept-alive connection closed
    kWrite,  // a client that stopped reading its reply
    kCount
  };

  void Count(Outcome outcome) { Add(outcomes_[Index(outcome)]); }
  void Count(Refusal refusal) { Add(refusals_[Index(refusal)]); }
  void Count(Timeout timeout) { Add(timeouts_[Index(timeout)]); }
  void Rows(long long rows) {
    rows_.fetch_add(static_cast<std::uint64_t>(rows), std::memory_order_relaxed);
  }
  // An answered search: counted as kOk, its time in the histogram.
  void Answered(std::chrono::steady_clock::duration took);

  // The whole exposition. `entries` < 0: the catalogue does not answer.
  std::string Render(std::size_t openConnections, long long entries) const;

  // The histogram's upper bounds, in seconds.
  static constexpr std::array<double, 14> kBuckets = {
      0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

 private:
  using Counter = std::atomic<std::uint64_t>;
  template <typename E>
  static constexpr std::size_t Index(E e) {
    return metrics_detail::Index(e);
  }
  static void Add(Counter& c) { c.fetch_add(1, std::memory_order_relaxed); }

  std::array<Counter, metrics_detail::Index(Outcome::kCount)> outcomes_{};
  std::array<Counter, metrics_detail::Index(Refusal::kCount)> refusals_{};
  std::array<Counter, metrics_detail::Index(Timeout::kCount)> timeouts_{};
  Counter rows_{0};
  // Not cumulative here: one count per bucket, summed when rendered, so a search adds to one.
  std::array<Counter, kBuckets.size() + 1> buckets_{};
  Counter durationNs_{0};
};

}  // namespace xyx::service
