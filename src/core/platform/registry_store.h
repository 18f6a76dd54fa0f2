// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A small per-user key/value store standing in for the system registry. Values live in
// one UTF-8 text file, grouped by key path:
//
//   [HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings]
//   ProxyServer=proxy.example:3128
//
// Key paths and value names compare ignoring ASCII letter case, as registry names do.
// Values, and the names ReadValues gives, are local text; the key paths and names the program
// asks for are its own ASCII names, passed as plain views.

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/typed_text.h"

namespace xyx {

class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path file);

  // $XDG_CONFIG_HOME/xiyingxia/registry.ini, or ~/.config/xiyingxia/registry.ini.
  static std::filesystem::path DefaultPath();
  static RegistryStore ForCurrentUser() { return RegistryStore(DefaultPath()); }

  const std::filesystem::path& Path() const { return file_; }

  // The value `name` under `keyPath`; nullopt when the file, the key or the value is missing,
  // or the file cannot be read.
  std::optional<LocalText> ReadValue(std::string_view keyPath, std::string_view name) const;

  // Creates or replaces one value. The file is rewritten through a temporary file that is
  // renamed over it, so a failed write never leaves a damaged store. Returns false when the
  // value cannot be stored (a line break in any part, "]" in the key path, "=" in the name,
  // an existing file that cannot be read, or a file-system error).
  bool WriteValue(std::string_view keyPath, std::string_view name, LocalView value);

  // Every value under `keyPath`, in file order, as (name, value); nullopt when the file cannot
  // be read. A line that is not UTF-8 text is left out.
  std::optional<std::vector<std::pair<LocalText, LocalText>>> ReadValues(
      std::string_view keyPath) const;

  // Replaces all the values under `keyPath` by `values` (none removes the key), in one rewrite
  // of the file. False as for WriteValue, with the file unchanged.
  bool ReplaceValues(std::string_view keyPath,
                     const std::vector<std::pair<LocalText, LocalText>>& values);

  // A store larger than this is not read, so that a damaged file cannot hold up the program;
  // it is never rewritten either.
  static constexpr std::size_t kMostBytes = 4 << 20;

 private:
  std::filesystem::path file_;
};

// Splits "key\path\Name" at its last backslash into the key path and the value name.
std::pair<std::string, std::string> SplitValuePath(std::string_view fullPath);

}  // namespace xyx
