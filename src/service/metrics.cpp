// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/metrics.h"

#include <algorithm>
#include <cstdio>

namespace xyx::service {

namespace {

// Writes the HELP and TYPE lines that come before a metric's samples in the Prometheus text
// format.
void Header(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

void Sample(std::string& out, std::string_view name, std::string_view labels, std::uint64_t value) {
  out += name;
  out += labels;
  out += ' ';
  out += std::to_string(value);
  out += '\n';
}

// %.9g gives at most nine significant digits and no trailing zeros, so 0.005 prints as "0.005".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

// lower_bound picks the first bound not below `seconds`, so a time equal to a bound counts in that
// bucket, matching the inclusive "le". A time past the last bound gives kBuckets.size(), the +Inf
// slot, so buckets_ needs one element more than kBuckets. A negative duration adds 0 to the sum.
void Metrics::Answered(std::chrono::steady_clock::duration took) {
  Add(outcomes_[Index(Outcome::kOk)]);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
  const double seconds = static_cast<double>(ns) / 1e9;
  const auto bucket = static_cast<std::size_t>(
      std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) - kBuckets.begin());
  Add(buckets_[bucket]);
  durationNs_.fetch_add(static_cast<std::uint64_t>(std::max<long long>(0, ns)),
                        std::memory_order_relaxed);
}

// Each counter is read with its own relaxed load, so counters that change during rendering may not
// agree exactly with one another.
std::string Metrics::Render(std::size_t openConnections, long long entries) const {
  const auto get = [](const Counter& c) { return c.load(std::memory_order_relaxed); };
  std::string out;
  out.reserve(4096);

  constexpr std::string_view kSearches = "xiyingxia_searches_total";
  Header(out, kSearches, "counter", "Search calls, by outcome.");
  // The array's size follows kCount, and its names must follow the enum's order, because sample i
  // is read from outcomes_[i].
  constexpr std::array<std::string_view, Index(Outcome::kCount)> kOutcomes = {
      "ok", "failed", "fault", "denied", "rate_limited", "aborted"};
  for (std::size_t i = 0; i < kOutcomes.size(); ++i) {
    Sample(out, kSearches, "{outcome=\"" + std::string(kOutcomes[i]) + "\"}", get(outcomes_[i]));
  }

  constexpr std::string_view kDuration = "xiyingxia_search_duration_seconds";
  Header(out, kDuration, "histogram",
         "Time from a search call read to its last reply byte written, for answered searches.");
  // Read the buckets once, so that the cumulative counts and the total agree.
  std::uint64_t cumulative = 0;
  // Each bucket line carries the running sum of all buckets up to it. Per-bucket counts of 2, 3
  // and 0 print as 2, 5 and 5, and the last one, +Inf, is the total.
  for (std::size_t i = 0; i <= kBuckets.size(); ++i) {
    cumulative += get(buckets_[i]);
    const std::string le = i < kBuckets.size() ? Number(kBuckets[i]) : "+Inf";
    Sample(out, std::string(kDuration) + "_bucket", "{le=\"" + le + "\"}", cumulative);
  }
  // durationNs_ is read after the buckets, so the sum may already include a search that the bucket
  // counts miss.
  out +=
      std::string(kDuration) + "_sum " + Number(static_cast<double>(get(durationNs_)) / 1e9) + "\n";
  // The count reuses the +Inf total, so the two always match.
  Sample(out, std::string(kDuration) + "_count", "", cumulative);

  Header(out, "xiyingxia_result_rows_total", "counter", "Result lines sent in search replies.");
  Sample(out, "xiyingxia_result_rows_total", "", get(rows_));

  Header(out, "xiyingxia_open_connections", "gauge", "Client connections open now.");
  Sample(out, "xiyingxia_open_connections", "", openConnections);

  constexpr std::string_view kRefused = "xiyingxia_refused_total";
  Header(out, kRefused, "counter",
         "Connections and requests refused by a limit, by reason: connections (503), "
         "header (431), body (413), bad_request (400).");
  constexpr std::array<std::string_view, Index(Refusal::kCount)> kRefusals = {
      "connections", "header", "body", "bad_request"};
  for (std::size_t i = 0; i < kRefusals.size(); ++i) {
    Sample(out, kRefused, "{reason=\"" + std::string(kRefusals[i]) + "\"}", get(refusals_[i]));
  }

  constexpr std::string_view kTimeouts = "xiyingxia_timeouts_total";
  Header(out, kTimeouts, "counter",
         "Connections timed out, by phase: head and body (answered 408), idle (a kept-alive "
         "connection closed), write (a client that stopped reading).");
  constexpr std::array<std::string_view, Index(Timeout::kCount)> kTimeoutNames = {"head", "body",
                                                                                  "idle", "write"};
  for (std::size_t i = 0; i < kTimeoutNames.size(); ++i) {
    Sample(out, kTimeouts, "{phase=\"" + std::string(kTimeoutNames[i]) + "\"}", get(timeouts_[i]));
  }

  Header(out, "xiyingxia_catalogue_up", "gauge",
         "1 while the catalogue answers (as GET /healthz reports it), else 0.");
  // While the catalogue does not answer, the entries gauge is left out rather than written as 0.
  Sample(out, "xiyingxia_catalogue_up", "", entries >= 0 ? 1 : 0);
  if (entries >= 0) {
    Header(out, "xiyingxia_catalogue_entries", "gauge",
           "Entries in the catalogue, asked at most once a second.");
    Sample(out, "xiyingxia_catalogue_entries", "", static_cast<std::uint64_t>(entries));
  }
  return out;
}

}  // namespace xyx::service
