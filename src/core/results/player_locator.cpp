// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/player_locator.h"

#include "core/platform/wine_prefix.h"
#include "core/results/playback.h"
#include "core/text/encoding.h"

namespace xyx {

RegistryStore PlayerLocator::Store() const {
  return storeFile_ ? RegistryStore(*storeFile_) : RegistryStore::ForCurrentUser();
}

void PlayerLocator::ReadStoredPath() {
  path_ = LocalText(ReadPlayerValue(Store()));
}

namespace {

// The file a player path names on this machine, when it exists.
std::optional<LocalText> ExistingPlayer(LocalView path) {
  LocalText file;
  if (!path.empty() && path.view().front() == '/') {
    file = LocalText(path.view());
  } else if (const auto inPrefix = PathInWinePrefix(path)) {
    file = Utf8ToLocalText(Utf8View(inPrefix->string()));
  }
  if (file.empty() || !PathExists(file.view())) return std::nullopt;
  return file;
}

}  // namespace

std::optional<LocalText> PlayerLocator::Locate() {
  if (path_.empty()) ReadStoredPath();
  std::optional<LocalText> player = ExistingPlayer(LocalView(path_.view()));
  if (!player) player = ExistingPlayer(LocalView(kDefaultPlayerPath));
  path_ = player ? *player : LocalText();
  return player;
}

bool PlayerLocator::Choose(LocalText file) {
  chosenFile_ = std::move(file);
  RegistryStore store = Store();
  bool stored = true;
  // Writing the same value again would only replace the file.
  if (ReadPlayerValue(store) != chosenFile_.view()) {
    stored = WritePlayerValue(store, chosenFile_);
  }
  path_ = chosenFile_;
  return stored;
}

void PlayerLocator::Forget() {
  // Moved out and dropped, so that their memory goes too.
  (void)std::exchange(path_, LocalText());
  (void)std::exchange(chosenFile_, LocalText());
}

}  // namespace xyx
