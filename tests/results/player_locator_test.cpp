// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Finding the player: the stored path, the default place (in the Wine prefix first), the user's
// choice, and the Wine-prefix mapping of Windows paths.

#include "core/results/player_locator.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/platform/wine_prefix.h"
#include "core/results/playback.h"
#include "core/text/encoding.h"

namespace xyx {
namespace {

class PlayerLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xyx-locator-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    const char* old = ::getenv("WINEPREFIX");
    if (old) savedPrefix_ = old;
    ::setenv("WINEPREFIX", (dir_ / "wine").c_str(), 1);
  }
  void TearDown() override {
    if (savedPrefix_) {
      ::setenv("WINEPREFIX", savedPrefix_->c_str(), 1);
    } else {
      ::unsetenv("WINEPREFIX");
    }
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    return file;
  }
  static ino_t Inode(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  static LocalText Local(const std::filesystem::path& path) {
    return Utf8ToLocalText(Utf8View(path.string()));
  }

  std::filesystem::path dir_;
  std::optional<std::string> savedPrefix_;
};

TEST_F(PlayerLocatorTest, StoredPathThenTheDefaultInThePrefixThenNothing) {
  PlayerLocator locator(dir_ / "registry.ini");
  EXPECT_FALSE(locator.Locate().has_value());  // nothing stored, no default anywhere
  EXPECT_TRUE(locator.path().empty());

  const auto stored = Touch(dir_ / "快播" / "QvodPlayer");
  RegistryStore store(dir_ / "registry.ini");
  ASSERT_TRUE(WritePlayerValue(store, Local(stored)));
  EXPECT_EQ(locator.Locate(), Local(stored));  // read from the store because the path was empty

  // A stored value that names nothing (an icon index after the path): the default place, found
  // inside the Wine prefix.
  ASSERT_TRUE(WritePlayerValue(store, LocalView(Local(stored).str() + ",0")));
  PlayerLocator fresh(dir_ / "registry.ini");
  const auto inPrefix =
      Touch(dir_ / "wine" / "drive_c" / "Program Files" / "QvodPlayer" / "QvodPlayer.exe");
  EXPECT_EQ(fresh.Locate(), Local(inPrefix));
  EXPECT_EQ(fresh.path(), Local(inPrefix));
}

TEST_F(PlayerLocatorTest, NothingIsFoundRelativeToTheWorkingDirectory) {
  // Files named like the default place and like a stored relative path, in the working
  // directory: neither may be started.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  Touch(dir_ / kDefaultPlayerPath);
  Touch(dir_ / "QvodPlayer");
  RegistryStore store(dir_ / "registry.ini");
  PlayerLocator locator(dir_ / "registry.ini");
  EXPECT_FALSE(locator.Locate().has_value());
  ASSERT_TRUE(WritePlayerValue(store, LocalView("QvodPlayer")));
  EXPECT_FALSE(locator.Locate().has_value());
  EXPECT_TRUE(locator.path().empty());
  // A stored Windows path is looked up inside the Wine prefix.
  const auto inPrefix = Touch(dir_ / "wine" / "drive_d" / "快播" / "QvodPlayer.exe");
  ASSERT_TRUE(WritePlayerValue(store, Local("D:\\快播\\QvodPlayer.exe")));
  EXPECT_EQ(locator.Locate(), Local(inPrefix));
  std::filesystem::current_path(before);
}

TEST_F(PlayerLocatorTest, AChoiceIsStoredOnceAndHoldsEvenWhenItCannotBeStored) {
  PlayerLocator locator(dir_ / "registry.ini");
  const auto player = Touch(dir_ / "player");
  EXPECT_TRUE(locator.Choose(Local(player)));
  EXPECT_EQ(locator.path(), Local(player));
  EXPECT_EQ(locator.chosenFile(), Local(player));
  EXPECT_EQ(ReadPlayerValue(RegistryStore(dir_ / "registry.ini")), Local(player).str());
  // Already stored: the file is left alone (a write would replace it by a new one).
  const ino_t inode = Inode(dir_ / "registry.ini");
  EXPECT_TRUE(locator.Choose(Local(player)));
  EXPECT_EQ(Inode(dir_ / "registry.ini"), inode);

  // A store under a regular file cannot be written, even by root.
  PlayerLocator unstorable(dir_ / "player" / "registry.ini");
  EXPECT_FALSE(unstorable.Choose(LocalText("/opt/p")));
  EXPECT_EQ(unstorable.path(), "/opt/p");

  locator.Forget();
  EXPECT_TRUE(locator.path().empty());
  EXPECT_TRUE(locator.chosenFile().empty());
}

TEST_F(PlayerLocatorTest, WindowsPathsMapIntoTheWinePrefix) {
  const std::filesystem::path prefix = dir_ / "wine";
  EXPECT_EQ(PathInWinePrefix(LocalView("C:\\Program Files\\QvodPlayer")),
            prefix / "drive_c" / "Program Files" / "QvodPlayer");
  EXPECT_EQ(PathInWinePrefix(LocalView("d:/games/x.exe")), prefix / "drive_d" / "games" / "x.exe");
  EXPECT_EQ(PathInWinePrefix(LocalView("E:")), prefix / "drive_e" / "");
  // "\x81\x5C" is one double-byte character whose second byte is a backslash.
  EXPECT_EQ(PathInWinePrefix(LocalView("C:\\\x81\x5C")),
            prefix / "drive_c" / LocalToUtf8(LocalView("\x81\x5C")).str());
  EXPECT_FALSE(PathInWinePrefix(LocalView("/opt/qvod")).has_value());
  EXPECT_FALSE(PathInWinePrefix(LocalView("1:\\x")).has_value());
  ::unsetenv("WINEPREFIX");
  EXPECT_EQ(PathInWinePrefix(LocalView("C:\\x"))->parent_path().parent_path().filename(), ".wine");
}

}  // namespace
}  // namespace xyx
