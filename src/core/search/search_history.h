// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The keywords searched before, newest first, kept in the settings store next to the player's
// path: one value per keyword under the key kKey ("1" the newest), and a switch under
// kSettingsKey: "history=0" keeps no history at all.

#include <string_view>
#include <vector>

#include "core/platform/registry_store.h"
#include "core/text/typed_text.h"

namespace xyx {

class SearchHistory {
 public:
  static constexpr std::size_t kMostEntries = 50;
  // Longer keywords are no one's history: they are neither kept nor read.
  static constexpr std::size_t kLongestEntryBytes = 1024;
  static constexpr std::string_view kKey = "xiyingxia\\SearchHistory";
  static constexpr std::string_view kSettingsKey = "xiyingxia";
  static constexpr std::string_view kSwitchName = "history";

  explicit SearchHistory(RegistryStore store) : store_(std::move(store)) {}

  // Reads the switch and the keywords: at most kMostEntries, each once, skipping empty, overlong
  // and damaged ones. A store that cannot be read gives none.
  void Load();

  bool Enabled() const { return enabled_; }
  // Newest first.
  const std::vector<LocalText>& Entries() const { return entries_; }

  // Puts `keyword` first (moving it when it is there already) in the list as stored now, which
  // another instance of the program may have added to, and stores it. Nothing happens for an
  // empty or overlong keyword, or when the history is switched off. False when the store could
  // not be written; the list holds for this run all the same.
  bool Add(LocalView keyword);
  // Forgets every keyword, in the store too. False when the store could not be written.
  bool Clear();

 private:
  // The keywords in the store: numbered values in their order, each once, the odd ones left
  // out.
  std::vector<LocalText> Read() const;
  bool Store();

  RegistryStore store_;
  std::vector<LocalText> entries_;
  bool enabled_ = true;
};

}  // namespace xyx
