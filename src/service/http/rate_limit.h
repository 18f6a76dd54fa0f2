// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// --rate: searches a second per client address, a token bucket for each that holds a second's
// worth (so bursts of the same size pass).

#include <array>
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace xyx::service {

// Whose searches count together: an IPv4 address, or an IPv6 address's /64 (one host usually
// holds a whole /64, so counting single IPv6 addresses would limit nothing).
using ClientKey = std::array<std::uint8_t, 16>;
ClientKey KeyOf(const boost::asio::ip::address& address);

class RateLimiter {
 public:
  // `perSecond` searches a second, in bursts of as many; at most `maxClients` buckets kept.
  explicit RateLimiter(long long perSecond, std::size_t maxClients = 65536);

  // Takes one search from the client's bucket: 0 when it may search now, else the whole
  // seconds until it may (at least 1), for Retry-After.
  int Take(const ClientKey& client, std::chrono::steady_clock::time_point now);

  std::size_t clients() const;

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  struct KeyHash {
    std::size_t operator()(const ClientKey& key) const;
  };
  // Drops the buckets that have filled up again: such a client is as if it had never come.
  void DropFull(std::chrono::steady_clock::time_point now);

  const double perSecond_;
  const double burst_;
  const std::size_t maxClients_;
  mutable std::mutex mutex_;
  std::unordered_map<ClientKey, Bucket, KeyHash> buckets_;
};

}  // namespace xyx::service
