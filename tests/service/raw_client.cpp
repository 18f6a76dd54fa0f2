// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "raw_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/search/protocol.h"
#include "support/deadline.h"

namespace xyx::service {

namespace {

using Clock = std::chrono::steady_clock;
using test::RemainingMs;

}  // namespace

RawClient::RawClient(int port, const char* from) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ >= 0 && from) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
  if (fd_ >= 0) {
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) close(fd_);
}

bool RawClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string RawClient::ReceiveUntilClosed(std::chrono::milliseconds wait) {
  const auto end = Clock::now() + wait;
  std::string all = std::move(buffered_);
  buffered_.clear();
  char data[65536];
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, RemainingMs(end)) <= 0) break;
    const ssize_t n = recv(fd_, data, sizeof data, 0);
    if (n <= 0) break;
    all.append(data, static_cast<std::size_t>(n));
  }
  return all;
}

std::string RawClient::ReceiveReply(std::chrono::milliseconds wait) {
  const auto end = Clock::now() + wait;
  for (;;) {
    const auto headEnd = buffered_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      const auto at = buffered_.find("Content-Length: ");
      const std::size_t length =
          at < headEnd ? std::strtoull(buffered_.c_str() + at + 16, nullptr, 10) : 0;
      if (buffered_.size() >= headEnd + 4 + length) {
        std::string reply = buffered_.substr(0, headEnd + 4 + length);
        buffered_.erase(0, reply.size());
        return reply;
      }
    }
    if (!ReceiveMore(end)) break;
  }
  return std::exchange(buffered_, std::string());
}

std::string RawClient::ReceiveAtLeast(std::size_t bytes, std::chrono::milliseconds wait) {
  const auto end = Clock::now() + wait;
  while (buffered_.size() < bytes && ReceiveMore(end)) {
  }
  return std::exchange(buffered_, std::string());
}

bool RawClient::ReceiveMore(std::chrono::steady_clock::time_point end) {
  char data[65536];
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, RemainingMs(end)) <= 0) return false;
  const ssize_t n = recv(fd_, data, sizeof data, 0);
  if (n <= 0) return false;
  buffered_.append(data, static_cast<std::size_t>(n));
  return true;
}

std::string RawClient::ReceiveChunkedReply(std::chrono::milliseconds wait) {
  const auto end = Clock::now() + wait;
  std::vector<char> data(256 * 1024);
  std::size_t at = std::string::npos;  // the next chunk's size line, once the head is in
  for (;;) {
    if (at == std::string::npos) {
      const auto headEnd = buffered_.find("\r\n\r\n");
      if (headEnd != std::string::npos) at = headEnd + 4;
    }
    while (at != std::string::npos) {
      const auto lineEnd = buffered_.find("\r\n", at);
      if (lineEnd == std::string::npos) break;
      const std::size_t size = std::strtoull(buffered_.c_str() + at, nullptr, 16);
      const std::size_t next = lineEnd + 2 + size + 2;
      if (buffered_.size() < next) break;
      if (size == 0) {
        std::string reply = buffered_.substr(0, next);
        buffered_.erase(0, next);
        return reply;
      }
      at = next;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, RemainingMs(end)) <= 0) break;
    const ssize_t n = recv(fd_, data.data(), data.size(), 0);
    if (n <= 0) break;
    buffered_.append(data.data(), static_cast<std::size_t>(n));
  }
  return std::exchange(buffered_, std::string());
}

bool RawClient::ClosedWithin(std::chrono::milliseconds wait) {
  const auto end = Clock::now() + wait;
  char data[65536];
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, RemainingMs(end)) <= 0) return false;
    const ssize_t n = recv(fd_, data, sizeof data, 0);
    if (n <= 0) return true;
    buffered_.append(data, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> Dechunk(std::string_view chunked) {
  std::string body;
  for (;;) {
    const auto lineEnd = chunked.find("\r\n");
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::size_t size =
        std::strtoull(std::string(chunked.substr(0, lineEnd)).c_str(), nullptr, 16);
    chunked.remove_prefix(lineEnd + 2);
    if (chunked.size() < size + 2 || chunked.substr(size, 2) != "\r\n") return std::nullopt;
    if (size == 0) return body;
    body.append(chunked.substr(0, size));
    chunked.remove_prefix(size + 2);
  }
}

int StatusOf(const std::string& reply) {
  if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12) return 0;
  return std::atoi(reply.c_str() + 9);
}

std::string SearchRequest(const std::string& keyword, const std::string& extraHeaders) {
  const std::string body(BuildSearchRequest(LocalView(keyword)).str());
  return "POST " + std::string(kServicePath) +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace xyx::service
