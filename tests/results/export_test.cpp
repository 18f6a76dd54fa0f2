// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/export.h"
#include "support/read_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/platform/atomic_file.h"
#include "support/unprivileged.h"

namespace xyx {
namespace {

using test::ReadAll;

int FileCount(const std::filesystem::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(ExportTest, LinesEndInCrLf) {
  std::string built;
  for (const std::string_view a : {"qvod://a", "", "qvod://\xb9\xa6|"}) {
    AppendAddressLine(built, LocalView(a));
  }
  EXPECT_EQ(built, "qvod://a\r\n\r\nqvod://\xb9\xa6|\r\n");
}

bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
  ReplacingFile file(target);
  return file.Write(bytes) && file.Commit();
}

class ReplacingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xyx-export-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ReplacingFileTest, PiecesReplaceTheTargetOnlyOnCommit) {
  const auto target = dir_ / "list.txt";
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  {
    ReplacingFile file(target);
    ASSERT_TRUE(file.Good());
    ASSERT_TRUE(file.Write("new "));
    ASSERT_TRUE(file.Write("content"));
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(FileCount(dir_), 2);
  }  // not committed: abandoned
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_EQ(FileCount(dir_), 1);

  ReplacingFile file(target);
  ASSERT_TRUE(file.Write("new "));
  ASSERT_TRUE(file.Write("content"));
  ASSERT_TRUE(file.Commit());
  EXPECT_FALSE(file.Good());
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(ReadAll(target), "new content");
  EXPECT_EQ(FileCount(dir_), 1);
}

TEST_F(ReplacingFileTest, ATargetThatCannotBeCreatedFailsWithoutLeavingFiles) {
  // Under a regular file even root cannot create anything.
  ASSERT_TRUE(WriteFileReplacing(dir_ / "plain", ""));
  ReplacingFile file(dir_ / "plain" / "list.txt");
  EXPECT_FALSE(file.Good());
  EXPECT_FALSE(file.Write("x"));
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(WriteFileReplacing(dir_ / "missing" / "list.txt", "x"));
  EXPECT_EQ(FileCount(dir_), 1);
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The export goes to the file the user named and keeps what that file was; run as an ordinary
// user, since root may write anything.
TEST(ReplacingFileAccess, WritesTheNamedFileAndKeepsWhatItWas) {
  const std::filesystem::path dir = test::UnprivilegedDirectory("xyx-export-access");
  ASSERT_FALSE(dir.empty());
  // Only root can give the child a file of another user in a sticky directory.
  std::filesystem::path sticky;
  if (::geteuid() == 0) {
    sticky = dir.string() + "-sticky";
    std::filesystem::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    std::ofstream(sticky / "theirs.txt") << "theirs";
    ::chmod((sticky / "theirs.txt").c_str(), 0666);
  }
  const std::string problems = test::RunUnprivileged([&] {
    test::Checks checks;
    namespace fs = std::filesystem;
    ::umask(022);

    // A file the user may not write is refused and stays as it was.
    const fs::path readOnly = dir / "read-only.txt";
    checks.Expect(WriteFileReplacing(readOnly, "old"), "write read-only.txt");
    ::chmod(readOnly.c_str(), 0444);
    checks.Expect(!WriteFileReplacing(readOnly, "new"), "a read-only file is refused");
    checks.Expect(ReadAll(readOnly) == "old", "a read-only file keeps its content");
    checks.Expect(ModeOf(readOnly) == 0444, "a read-only file keeps its mode");

    // An existing file keeps its permission bits; a new one gets 0666 less the umask.
    const fs::path secret = dir / "secret.txt";
    checks.Expect(WriteFileReplacing(secret, "old"), "write secret.txt");
    ::chmod(secret.c_str(), 0600);
    checks.Expect(WriteFileReplacing(secret, "new"), "replace secret.txt");
    checks.Expect(ReadAll(secret) == "new", "secret.txt replaced");
    checks.Expect(ModeOf(secret) == 0600, "0600 stays 0600");
    const fs::path fresh = dir / "fresh.txt";
    checks.Expect(WriteFileReplacing(fresh, "x") && ModeOf(fresh) == 0644, "new file 0644");

    // A symbolic link is followed, through a chain and a relative target; the links stay.
    fs::create_directory(dir / "sub");
    const fs::path real = dir / "sub" / "real.txt";
    checks.Expect(WriteFileReplacing(real, "old"), "write real.txt");
    fs::create_symlink("sub/real.txt", dir / "link1");
    fs::create_symlink(dir / "link1", dir / "link2");
    checks.Expect(WriteFileReplacing(dir / "link2", "through links"), "write through links");
    checks.Expect(fs::is_symlink(dir / "link2") && fs::is_symlink(dir / "link1"),
                  "the links stay links");
    checks.Expect(ReadAll(real) == "through links", "the link's target is written");
    // A dangling link creates its target.
    fs::create_symlink("sub/new.txt", dir / "dangling");
    checks.Expect(WriteFileReplacing(dir / "dangling", "made") &&
                      ReadAll(dir / "sub" / "new.txt") == "made" &&
                      fs::is_symlink(dir / "dangling"),
                  "a dangling link's target is created");
    fs::create_symlink("loop", dir / "loop");
    checks.Expect(!WriteFileReplacing(dir / "loop", "x"), "a link loop is refused");

    // The longest name a file may have.
    const fs::path longName = dir / std::string(255, 'n');
    checks.Expect(WriteFileReplacing(longName, "long") && ReadAll(longName) == "long",
                  "a 255-byte name works");

    // A directory that allows no new file, holding a file the user may write: written in
    // place; and no file may be made there.
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    checks.Expect(WriteFileReplacing(locked / "open.txt", "old"), "write open.txt");
    ::chmod((locked / "open.txt").c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    checks.Expect(WriteFileReplacing(locked / "open.txt", "in place") &&
                      ReadAll(locked / "open.txt") == "in place",
                  "a writable file in a locked directory is written in place");
    checks.Expect(!WriteFileReplacing(locked / "other.txt", "x"), "no new file in a locked dir");
    checks.Expect(FileCount(locked) == 1, "nothing left in the locked directory");
    ::chmod(locked.c_str(), 0755);

    // A failed write in place is a failed export.
    checks.Expect(!WriteFileReplacing("/dev/full", "x"), "a full device fails the export");
    // A pipe without a reader fails at once instead of holding the program up.
    const fs::path pipe = dir / "pipe";
    checks.Expect(::mkfifo(pipe.c_str(), 0600) == 0 && !WriteFileReplacing(pipe, "x"),
                  "a pipe without a reader fails the export");

    // Another user's file that this one may write, in a directory with the sticky bit: only
    // its owner may replace it, so it is written in place.
    if (!sticky.empty()) {
      checks.Expect(WriteFileReplacing(sticky / "theirs.txt", "mine") &&
                        ReadAll(sticky / "theirs.txt") == "mine",
                    "a writable file of another user in a sticky directory is written");
    }

    // Nothing else is left behind.
    int leftovers = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().rfind(".xyx-", 0) == 0) ++leftovers;
    }
    checks.Expect(leftovers == 0, "no temporary file remains");
    return checks.Report();
  });
  std::filesystem::remove_all(dir);
  if (!sticky.empty()) std::filesystem::remove_all(sticky);
  EXPECT_EQ(problems, "");
}

// Root may give a file back to its owner: the export keeps the owner and group.
TEST(ReplacingFileAccess, KeepsTheOwnerWhereTheProcessMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::filesystem::path dir = test::UnprivilegedDirectory("xyx-export-owner");
  ASSERT_FALSE(dir.empty());
  const std::filesystem::path file = dir / "theirs.txt";
  ASSERT_TRUE(WriteFileReplacing(file, "old"));
  const test::Unprivileged user = test::UnprivilegedUser();
  ASSERT_EQ(::chown(file.c_str(), user.uid, user.gid), 0);
  ASSERT_TRUE(WriteFileReplacing(file, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user.uid);
  EXPECT_EQ(st.st_gid, user.gid);
  EXPECT_EQ(ReadAll(file), "new");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace xyx
