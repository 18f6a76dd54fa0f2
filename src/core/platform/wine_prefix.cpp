// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/wine_prefix.h"

#include "core/platform/environment.h"
#include "core/text/encoding.h"

namespace xyx {

std::optional<std::filesystem::path> PathInWinePrefix(LocalView windowsPath) {
  // In UTF-8 a backslash is only ever a backslash; in local text it may be a second byte.
  std::string path = LocalToUtf8(windowsPath).str();
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!drive) return std::nullopt;
  std::string rest = path.substr(2);
  if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.erase(0, 1);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path prefix;
  const auto wine = GetEnvironment("WINEPREFIX");
  if (wine && !wine->empty()) {
    prefix = *wine;
  } else {
    prefix = std::filesystem::path(HomeDirectory()) / ".wine";
  }
  const char letter =
      static_cast<char>(path[0] >= 'A' && path[0] <= 'Z' ? path[0] - 'A' + 'a' : path[0]);
  return prefix / (std::string("drive_") + letter) / rest;
}

}  // namespace xyx
