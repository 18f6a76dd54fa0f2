// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file may be damaged or someone else's: reading it, and the search history in
// it, must take what it can; writing must keep what it could not read as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/platform/registry_store.h"
#include "core/search/search_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    char pattern[] = "/tmp/xyx-fuzz-settings-XXXXXX";
    return std::filesystem::path(::mkdtemp(pattern));
  }();
  const std::filesystem::path file = dir / "registry.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  xyx::RegistryStore store(file);
  const auto values = store.ReadValues(xyx::SearchHistory::kKey);
  xyx::SearchHistory history(store);
  history.Load();
  if (history.Entries().size() > xyx::SearchHistory::kMostEntries) std::abort();
  for (const auto& entry : history.Entries()) {
    if (entry.empty() || entry.size() > xyx::SearchHistory::kLongestEntryBytes) std::abort();
  }
  // Adding a keyword keeps every other key's values as they read before.
  const auto player = store.ReadValue("HKEY_LOCAL_MACHINE\\Player", "DisplayIcon");
  if (history.Enabled() && history.Add(xyx::LocalView("keyword")) && values) {
    if (store.ReadValue("HKEY_LOCAL_MACHINE\\Player", "DisplayIcon") != player) std::abort();
    xyx::SearchHistory again(store);
    again.Load();
    if (again.Entries().empty() || again.Entries().front().view() != "keyword") std::abort();
  }
  return 0;
}
