// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The service's lines on stderr: one per failure, more with --verbose, and with --access-log
// one per request in the common log format.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace xyx::service {

class Log {
 public:
  Log(bool accessLog, bool verbose) : accessLog_(accessLog), verbose_(verbose) {}

  // A failure of the service itself: always written.
  void Failure(std::string_view what);
  // A client's failure (bad request, limit, time-out, reset): only with --verbose, so that a
  // hostile client cannot fill the log.
  void Detail(std::string_view what);
  bool verbose() const { return verbose_; }
  bool accessLog() const { return accessLog_; }

  // `requestLine` is empty when no request line was read; `bytes` counts the body sent.
  void Access(std::string_view client, std::string_view requestLine, int status,
              std::uint64_t bytes);

 private:
  void Write(std::string_view line);

  bool accessLog_;
  bool verbose_;
  std::mutex mutex_;
};

// `text` with quotation marks, backslashes and bytes outside printable ASCII written as \xHH,
// so that nothing a client sends can forge or break a log line.
std::string LogSafe(std::string_view text);

}  // namespace xyx::service
