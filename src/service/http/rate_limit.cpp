// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/rate_limit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace xyx::service {

// Rate-limits searches per client with one token bucket for each ClientKey, held in a map under a
// single mutex. KeyOf folds an address into its 16-byte key. Take refills the client's bucket by
// the time since its last call, then either spends a token or returns the seconds to wait. When
// the map is at maxClients, Take first drops the buckets that have been idle long enough to be
// full again.
ClientKey KeyOf(const boost::asio::ip::address& address) {
  ClientKey key{};
  if (address.is_v4()) {
    const auto bytes = address.to_v4().to_bytes();
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
  }
  const auto v6 = address.to_v6();
  // An IPv4 address reached over IPv6 is keyed as the plain IPv4 address, so both count together.
  if (v6.is_v4_mapped()) {
    return KeyOf(boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6));
  }
  const auto bytes = v6.to_bytes();
  std::copy(bytes.begin(), bytes.begin() + 8, key.begin());
  key[15] = 6;  // never equal to an IPv4 key
  return key;
}

std::size_t RateLimiter::KeyHash::operator()(const ClientKey& key) const {
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

// burst_ equals perSecond_, so a new bucket starts full and a refill from empty takes one second.
RateLimiter::RateLimiter(long long perSecond, std::size_t maxClients)
    : perSecond_(static_cast<double>(perSecond)),
      burst_(static_cast<double>(perSecond)),
      maxClients_(maxClients) {}

std::size_t RateLimiter::clients() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

void RateLimiter::DropFull(std::chrono::steady_clock::time_point now) {
  // burst_ / perSecond_ is one second, so a bucket idle that long has refilled to burst_ and is
  // the same as a new one.
  const auto fillTime = std::chrono::duration<double>(burst_ / perSecond_);
  std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.last >= fillTime; });
}

int RateLimiter::Take(const ClientKey& client, std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(client);
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxClients_) DropFull(now);
    // Still full: that many clients have searched within the last second. A new one waits
    // rather than growing the table without bound.
    if (buckets_.size() >= maxClients_) return 1;
    it = buckets_.emplace(client, Bucket{burst_, now}).first;
  }
  Bucket& bucket = it->second;
  const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
  // The max(0, ...) keeps a now that is earlier than bucket.last from taking tokens away.
  bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
  bucket.last = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  // For example, perSecond 2 with 0.3 tokens left gives (1 - 0.3) / 2 = 0.35, rounded up to 1
  // second.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perSecond_)));
}

}  // namespace xyx::service
