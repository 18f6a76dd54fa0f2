// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the window benchmarks share: a plain HTTP answerer for a server in a child process, the
// monotonic clock both processes read, and the process's own memory figures.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QByteArray>
#include <QFile>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bench {

inline std::int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The request's keyword, once its head and body are in.
inline std::string ReadKeyword(int fd) {
  std::string data;
  char buffer[4096];
  for (;;) {
    const std::size_t end = data.find("\r\n\r\n");
    if (end != std::string::npos) {
      const std::size_t length = data.find("Content-Length: ");
      const std::size_t want = end + 4 + (length < end ? std::stoul(data.substr(length + 16)) : 0);
      if (data.size() >= want) break;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    data.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t at = data.find("<SKeyWord xsi:type=\"xsd:string\">");
  const std::size_t to = data.find("</SKeyWord>");
  return at == std::string::npos || to == std::string::npos ? std::string()
                                                            : data.substr(at + 32, to - at - 32);
}

// A line of /proc/self/status in kB.
inline long StatusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field)))
          .trimmed()
          .split(' ')
          .value(0)
          .toLong();
  }
  return 0;
}

// A listening socket on 127.0.0.1, on a port of the system's choice; -1 when none.
inline int Listen() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    return -1;
  }
  return listener;
}

inline int PortOf(int listener) {
  sockaddr_in addr{};
  socklen_t length = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length);
  return ntohs(addr.sin_port);
}

}  // namespace bench
