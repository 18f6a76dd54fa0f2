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

std::optional<LocalText> PlayerLocator::Locate() {
  if (path_.empty()) ReadStoredPath();
  if (path_.empty() || !PathExists(path_.view())) {
    const LocalView place(kDefaultPlayerPath);
    const auto inPrefix = PathInWinePrefix(place);
    const LocalText prefixed =
        inPrefix ? Utf8ToLocalText(Utf8View(inPrefix->string())) : LocalText();
    path_ = !prefixed.empty() && PathExists(prefixed.view()) ? prefixed : LocalText(place);
  }
  if (PathExists(path_.view())) return path_;
  path_ = LocalText();
  return std::nullopt;
}

bool PlayerLocator::Choose(LocalText file) {
  chosenFile_ = std::move(file);
  RegistryStore store = Store();
  bool stored = true;
  // Writing the same value again would only replace the file.
  if (ReadPlayerValue(store) != chosenFile_.view()) {
    stored = WritePlayerValue(store, chosenFile_.view());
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
