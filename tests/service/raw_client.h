// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A bare TCP client that can misbehave, for the tests of what clients see of the service (started
// by support/service_process.h).

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/service_process.h"

namespace xyx::service {

using test::ServiceProcess;

// A blocking client socket with a time limit on each receive.
class RawClient {
 public:
  // `from`: the local address to connect from (such as "127.0.0.2"), else the system's choice.
  explicit RawClient(int port, const char* from = nullptr);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False when the service has closed or reset the connection.
  bool Send(std::string_view bytes);
  // Everything until the service closes the connection or `wait` passes.
  std::string ReceiveUntilClosed(std::chrono::milliseconds wait);
  // At least `bytes` bytes, or what arrived until `wait` passed.
  std::string ReceiveAtLeast(std::size_t bytes, std::chrono::milliseconds wait);
  // One reply with a Content-Length (head and body), or what arrived until `wait` passed.
  std::string ReceiveReply(std::chrono::milliseconds wait);
  // One reply in chunks (head and body) read as fast as it comes, or what arrived until `wait`
  // passed or the connection closed.
  std::string ReceiveChunkedReply(std::chrono::milliseconds wait);
  // True when the service has closed the connection (end of file or reset) within `wait`.
  bool ClosedWithin(std::chrono::milliseconds wait);

 private:
  // Appends what arrives before `end` to the buffer; false when nothing did or the connection
  // closed.
  bool ReceiveMore(std::chrono::steady_clock::time_point end);

  int fd_ = -1;
  std::string buffered_;
};

// The body of a chunked reply, or nothing when it is malformed or incomplete.
std::optional<std::string> Dechunk(std::string_view chunked);

// The status code of a reply's first line, 0 when there is none.
int StatusOf(const std::string& reply);

// A client's search call as the client writes it: head and body in one send.
std::string SearchRequest(const std::string& keyword, const std::string& extraHeaders = {});

}  // namespace xyx::service
