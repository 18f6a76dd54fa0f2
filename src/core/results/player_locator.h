// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the player program is: the path remembered in the settings store, the player's default
// place, or the file the user chose. It owns that path for the whole run.

#include <filesystem>
#include <optional>
#include <utility>

#include "core/platform/registry_store.h"
#include "core/text/typed_text.h"

namespace xyx {

class PlayerLocator {
 public:
  // The current user's settings store, looked up afresh on each read and write.
  PlayerLocator() = default;
  explicit PlayerLocator(std::filesystem::path storeFile) : storeFile_(std::move(storeFile)) {}

  // The stored player value becomes the path (empty when there is none).
  void ReadStoredPath();

  // The player to start: the path (read from the store when it is empty) when it names
  // something that exists, else the default place inside the Wine prefix. A Windows path is
  // looked up inside the Wine prefix, an absolute path as it is, and any other path names
  // nothing: what a relative path names depends on the working directory. Nothing when there
  // is no player anywhere; the path is then forgotten, so that the next try reads the store
  // again.
  std::optional<LocalText> Locate();

  // The user chose `file` as the player: it becomes the path and is stored for later runs
  // unless the store holds it already. False when it could not be stored; the choice then
  // holds for this run only.
  bool Choose(LocalText file);

  const LocalText& path() const { return path_; }
  const LocalText& chosenFile() const { return chosenFile_; }

  // Frees both texts (the program's exit).
  void Forget();

 private:
  RegistryStore Store() const;

  std::optional<std::filesystem::path> storeFile_;
  LocalText path_;
  LocalText chosenFile_;
};

}  // namespace xyx
