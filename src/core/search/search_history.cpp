// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/search_history.h"

#include <algorithm>
#include <string>

namespace xyx {

namespace {

bool Keepable(std::string_view keyword) {
  return !keyword.empty() && keyword.size() <= SearchHistory::kLongestEntryBytes &&
         keyword.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

void SearchHistory::Load() {
  entries_.clear();
  const std::optional<LocalText> on = store_.ReadValue(kSettingsKey, kSwitchName);
  enabled_ = !(on && *on == "0");
  if (enabled_) entries_ = Read();
}

std::vector<LocalText> SearchHistory::Read() const {
  std::vector<LocalText> entries;
  const auto values = store_.ReadValues(kKey);
  if (!values) return entries;
  // In the order of their numbers, whatever order the lines are in; lines that are not ours
  // are skipped.
  std::vector<std::pair<unsigned, const LocalText*>> numbered;
  for (const auto& [name, value] : *values) {
    if (name.empty() || name.size() > 3 ||
        name.view().find_first_not_of("0123456789") != std::string_view::npos) {
      continue;
    }
    numbered.emplace_back(static_cast<unsigned>(std::stoul(name.str())), &value);
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : numbered) {
    const LocalText& value = *entry.second;
    if (entries.size() >= kMostEntries) break;
    if (!Keepable(value.view())) continue;
    if (std::any_of(entries.begin(), entries.end(),
                    [&value](const LocalText& e) { return e.view() == value; })) {
      continue;
    }
    entries.emplace_back(value);
  }
  return entries;
}

bool SearchHistory::Store() {
  std::vector<std::pair<LocalText, LocalText>> values;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    values.emplace_back(std::to_string(i + 1), entries_[i].str());
  }
  return store_.ReplaceValues(kKey, values);
}

bool SearchHistory::Add(LocalView keyword) {
  if (!enabled_ || !Keepable(keyword.view())) return true;
  // What another instance of the program stored meanwhile stays: the list is read afresh (when
  // the store can be read) and the keyword put first in it.
  if (store_.ReadValues(kKey)) entries_ = Read();
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const LocalText& e) { return e.view() == keyword.view(); });
  if (found != entries_.end() && found == entries_.begin()) return true;
  if (found != entries_.end()) entries_.erase(found);
  entries_.insert(entries_.begin(), LocalText(keyword.view()));
  if (entries_.size() > kMostEntries) entries_.resize(kMostEntries);
  return Store();
}

bool SearchHistory::Clear() {
  entries_.clear();
  return Store();
}

}  // namespace xyx
