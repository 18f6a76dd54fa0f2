// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

namespace xyx::service {

// Every byte is handled on its own. A newline becomes \x0A, a quotation mark \x22, and each byte
// of a multi-byte UTF-8 character is escaped separately, so the output can be up to four times the
// input's length.
std::string LogSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Partial writes are resumed from where they stopped, and EINTR is retried. Any other error, or a
// write of zero bytes, drops the rest of the line silently.
void Log::Write(std::string_view line) {
  // One write per line, so that lines from several threads never interleave.
  std::lock_guard lock(mutex_);
  while (!line.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    line.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Log::Failure(std::string_view what) {
  std::string line = "xiyingxia-service: ";
  line += what;
  line += '\n';
  Write(line);
}

void Log::Detail(std::string_view what) {
  if (verbose_) Failure(what);
}

// The fields are client address, two dashes, local time, the quoted request line, the status, and
// the body bytes, with "-" standing for none.
void Log::Access(std::string_view client, std::string_view requestLine, int status,
                 std::uint64_t bytes) {
  if (!accessLog_) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char when[40];
  std::strftime(when, sizeof when, "[%d/%b/%Y:%H:%M:%S %z]", &local);
  std::string line(client);
  line += " - - ";
  line += when;
  line += " \"";
  line += requestLine.empty() ? std::string("-") : LogSafe(requestLine);
  line += "\" ";
  line += std::to_string(status);
  line += ' ';
  line += bytes ? std::to_string(bytes) : std::string("-");
  line += '\n';
  Write(line);
}

}  // namespace xyx::service
