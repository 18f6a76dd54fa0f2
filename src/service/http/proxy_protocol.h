// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The PROXY protocol header (versions 1 and 2) that a load balancer such as haproxy writes at
// the start of each connection, naming the client it accepted. Read only with
// --proxy-protocol: from anyone else, the header would let a client pick its own address.

#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xyx::service {

struct ProxyHeader {
  enum State { kNeedMore, kDone, kBad };
  State state = kNeedMore;
  std::size_t used = 0;  // kDone: the header's length
  // kDone: the client's address; none for a connection of the balancer's own (its health
  // checks) or an address family other than TCP over IPv4 or IPv6.
  std::optional<boost::asio::ip::address> source;
  std::string why;  // kBad
};

// Reads the header at the start of `bytes`.
ProxyHeader ReadProxyHeader(std::string_view bytes);

}  // namespace xyx::service
