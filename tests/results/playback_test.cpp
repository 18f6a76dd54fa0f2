// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/playback.h"
#include "support/read_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/platform/temp_file.h"
#include "core/text/encoding.h"

namespace xyx {
namespace {

using test::ReadAll;

// "<hex digits>.tmp.qsed"
bool IsPlaylistName(const std::string& name) {
  // A name passes only if it is longer than the suffix and ends with it.
  const std::string suffix = ".tmp.qsed";
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  // The first character outside lowercase hex must sit exactly where the suffix starts. For
  // "0a.tmp.qsed", find_first_not_of gives 2, and 11 - 9 = 2, so the name passes.
  return name.find_first_not_of("0123456789abcdef") == name.size() - suffix.size();
}

// PlaylistContent wraps one address in a fixed XML head and a single entry.
TEST(PlaybackTest, PlaylistCarriesTheAddressInEscapedUtf8) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<qsed version=\"5.0.81.0\">";
  EXPECT_EQ(PlaylistContent(LocalView("qvod://123|ABC|a.rmvb|")),
            head + "<entry><ref href=\"qvod://123|ABC|a.rmvb|\"/></entry></qsed>");
  // The characters &, ", < and > in the address become XML entities; everything else passes
  // through unchanged in UTF-8, as the head declares.
  EXPECT_EQ(PlaylistContent(Utf8ToLocalText(Utf8View("qvod://1|H|功夫 & \"<x>\"*.rm|"))),
            head +
                "<entry><ref href=\"qvod://1|H|功夫 &amp; &quot;&lt;x&gt;&quot;*.rm|\"/>"
                "</entry></qsed>");
  // An empty address still yields a complete playlist, with an empty href.
  EXPECT_EQ(PlaylistContent(LocalView("")), head + "<entry><ref href=\"\"/></entry></qsed>");
}

TEST(PlaybackTest, WindowsProgramsStartThroughWineWhenThereIsOne) {
  // A program ending in .EXE, in any letter case, is run by the given wine binary and becomes
  // wine's first argument.
  const ProgramCommand viaWine =
      PlayerCommand("/p/QvodPlayer.EXE", "/tmp/1.tmp.qsed", "/usr/bin/wine");
  EXPECT_EQ(viaWine.program, "/usr/bin/wine");
  // Wine's program gets the playlist as a Windows path: winepath's answer when it is one, else
  // the path on the Z: drive.
  EXPECT_EQ(viaWine.arguments,
            (std::vector<std::string>{"/p/QvodPlayer.EXE", "Z:\\tmp\\1.tmp.qsed"}));
  // Each row pairs text from winepath with the argument expected. A single path line is used once
  // its line break is trimmed. Empty output, text that is not a Windows path, or text holding
  // control characters falls back to the Z: drive path.
  const struct {
    const char* answer;
    const char* given;
  } answers[] = {
      {"C:\\users\\me\\Temp\\1.tmp.qsed\r\n", "C:\\users\\me\\Temp\\1.tmp.qsed"},
      {"\\\\?\\unix\\tmp\\1.tmp.qsed\n", "\\\\?\\unix\\tmp\\1.tmp.qsed"},
      {"", "Z:\\tmp\\1.tmp.qsed"},
      {"wine: could not load kernel32.dll\n", "Z:\\tmp\\1.tmp.qsed"},
      {"C:\\x\x1b]0;t\x07\n", "Z:\\tmp\\1.tmp.qsed"},
  };
  for (const auto& a : answers) {
    EXPECT_EQ(PlayerCommand("/p/q.exe", "/tmp/1.tmp.qsed", "/usr/bin/wine", a.answer).arguments[1],
              a.given)
        << a.answer;
  }
  // Without a wine binary, the program is run directly; the playlist is its only argument, and the
  // space stays inside that one argument.
  const ProgramCommand direct = PlayerCommand("/p/QvodPlayer.exe", "/tmp/a b.qsed", "");
  EXPECT_EQ(direct.program, "/p/QvodPlayer.exe");
  EXPECT_EQ(direct.arguments, (std::vector<std::string>{"/tmp/a b.qsed"}));
  // A program without .exe runs by itself even when a wine binary is given.
  const ProgramCommand native = PlayerCommand("/usr/bin/player", "x", "/usr/bin/wine");
  EXPECT_EQ(native.program, "/usr/bin/player");
  EXPECT_EQ(native.arguments, (std::vector<std::string>{"x"}));
}

class PlaybackFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xyx-playback-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override {
    // Owner permissions are restored first, so remove_all can delete the directory even if a test
    // changed its mode.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(PlaybackFilesTest, PlayerValueRoundTripsThroughTheStore) {
  RegistryStore store(dir_ / "registry.ini");
  // With nothing stored, ReadPlayerValue gives an empty string.
  EXPECT_EQ(ReadPlayerValue(store), "");
  const LocalText path = Utf8ToLocalText(Utf8View("/opt/快播/QvodPlayer.exe"));
  ASSERT_TRUE(WritePlayerValue(store, path));
  // The value is read through a second store on the same file, which shows it was written to disk.
  EXPECT_EQ(ReadPlayerValue(RegistryStore(dir_ / "registry.ini")), path);
  // The player is kept under the value name DisplayIcon.
  EXPECT_NE(ReadAll(dir_ / "registry.ini").find("DisplayIcon="), std::string::npos);
  // PathExists takes a UTF-8 path. A directory counts; a missing path or an empty string does not.
  EXPECT_TRUE(PathExists(LocalToUtf8(LocalView(dir_.string())).str()));  // a directory counts
  EXPECT_FALSE(PathExists((dir_ / "none").string()));
  EXPECT_FALSE(PathExists(""));
}

TEST_F(PlaybackFilesTest, TemporaryFilesAreNewOwnerOnlyAndNamedInHex) {
  // Each call makes a new file in the given directory, named in hex with ".tmp" and the suffix,
  // writes the content, and reports success in written.
  const TemporaryFile first = CreateTemporaryFile(dir_, ".qsed", "one");
  const TemporaryFile second = CreateTemporaryFile(dir_, ".qsed", "two");
  ASSERT_TRUE(first.written);
  ASSERT_TRUE(second.written);
  EXPECT_NE(first.path, second.path);
  EXPECT_EQ(first.path.parent_path(), dir_);
  EXPECT_TRUE(IsPlaylistName(first.path.filename().string())) << first.path;
  EXPECT_FALSE(IsPlaylistName("0a.tmp")) << "the check itself";
  EXPECT_EQ(ReadAll(first.path), "one");
  EXPECT_EQ(ReadAll(second.path), "two");
  struct stat info {};
  ASSERT_EQ(::stat(first.path.c_str(), &info), 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // stem drops ".qsed" and leaves the ".tmp" name. Its absence shows that no second, bare file is
  // made beside the real one.
  EXPECT_FALSE(std::filesystem::exists(first.path.parent_path() /
                                       first.path.stem()));  // no bare ".tmp" file
}

// A failed call still reports the path it meant to use along with the errno, here ENOENT, and
// leaves no file behind.
TEST_F(PlaybackFilesTest, TemporaryFileInAMissingDirectoryReportsNotWritten) {
  const TemporaryFile file = CreateTemporaryFile(dir_ / "missing", ".qsed", "x");
  EXPECT_FALSE(file.written);
  EXPECT_EQ(file.error, ENOENT);
  EXPECT_FALSE(file.path.empty());
  EXPECT_FALSE(std::filesystem::exists(file.path));
}

// TemporaryDirectory returns TMPDIR when it is set and non-empty, and /tmp otherwise.
TEST(TemporaryDirectoryTest, FollowsTmpdir) {
  const char* old = ::getenv("TMPDIR");
  // The old value is saved and put back afterwards, so later tests see an unchanged environment.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", "/var/tmp/x", 1);
  EXPECT_EQ(TemporaryDirectory(), "/var/tmp/x");
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(TemporaryDirectory(), "/tmp");
  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace xyx
