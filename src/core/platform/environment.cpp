// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/environment.h"

#include <unistd.h>

#include <cstdlib>

namespace xyx {

std::optional<std::string> GetEnvironment(std::string_view name) {
  // getenv needs a null-terminated name, which a string_view need not be, so the name is copied
  // first.
  const std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string HomeDirectory() {
  // An unset HOME and an empty one both give the empty string.
  return GetEnvironment("HOME").value_or(std::string());
}

std::string ExecutableDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // readlink writes no terminator, and a result that fills the whole buffer may have been cut
  // short, so it counts as unknown like an error.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
  const std::string_view exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  // Everything before the last slash: "/usr/bin/prog" gives "/usr/bin".
  return slash == std::string_view::npos ? std::string() : std::string(exe.substr(0, slash));
}

}  // namespace xyx
