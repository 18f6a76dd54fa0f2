// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/registry_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/platform/proxy_setting.h"
#include "support/unprivileged.h"

namespace xyx {
namespace {

// Fixture giving each test a fresh directory under /tmp. TearDown removes the directory and
// everything in it.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/xyx-registry-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(RegistryStoreTest, WritesReadsAndReplacesValuesIgnoringCase) {
  // The store sits under a subdirectory that does not exist yet, so the first successful write has
  // to create it.
  RegistryStore store(dir_ / "sub" / "registry.ini");
  // Before any write there is no file, and a read yields no value rather than an empty one.
  EXPECT_FALSE(store.ReadValue("HKLM\\A", "Path"));
  ASSERT_TRUE(store.WriteValue("HKLM\\A", "Path", LocalView("C:\\x=y")));
  ASSERT_TRUE(store.WriteValue("HKLM\\B", "Path", LocalView("other")));
  // Key and name differ from the first write only in letter case, so this write replaces that
  // value instead of adding a second one. The read below uses yet another mix of case and gets
  // "C:\new".
  ASSERT_TRUE(store.WriteValue("hklm\\a", "PATH", LocalView("C:\\new")));
  // An empty value is stored and read back as an empty string, which is distinct from the missing
  // value checked a few lines down.
  ASSERT_TRUE(store.WriteValue("HKLM\\A", "Second", LocalView("")));
  EXPECT_EQ(store.ReadValue("HKLM\\a", "path"), "C:\\new");
  EXPECT_EQ(store.ReadValue("HKLM\\B", "Path"), "other");
  EXPECT_EQ(store.ReadValue("HKLM\\A", "Second"), "");
  EXPECT_FALSE(store.ReadValue("HKLM\\A", "Missing"));
  // Nothing but the store itself is left in its directory.
  int files = 0;
  // Exactly one entry means the writes left no temporary or backup file beside the store.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_ / "sub")) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RegistryStoreTest, LocalTextRoundTripsThroughTheUtf8File) {
  RegistryStore store(dir_ / "registry.ini");
  // A path in the local double-byte encoding; ReadValue must give back exactly these bytes.
  const std::string gbk = "D:\\\xB2\xA5\xB7\xC5\xC6\xF7\\QvodPlayer.exe";  // 播放器
  ASSERT_TRUE(store.WriteValue("HKLM\\Uninstall", "DisplayIcon", LocalView(gbk)));
  EXPECT_EQ(store.ReadValue("HKLM\\Uninstall", "DisplayIcon"), gbk);
  std::ifstream in(dir_ / "registry.ini");
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  // On disk the value is held converted to UTF-8, not as the local bytes.
  EXPECT_NE(content.find("\xE6\x92\xAD\xE6\x94\xBE\xE5\x99\xA8"), std::string::npos);
}

TEST_F(RegistryStoreTest, RefusesValuesThatWouldBreakTheFile) {
  RegistryStore store(dir_ / "registry.ini");
  // A newline in a value, a closing bracket in a key, an equals sign in a name or an empty name
  // would each break the line-based file. Every such write is refused.
  EXPECT_FALSE(store.WriteValue("K", "N", LocalView("a\nb")));
  EXPECT_FALSE(store.WriteValue("K]", "N", LocalView("v")));
  EXPECT_FALSE(store.WriteValue("K", "N=", LocalView("v")));
  EXPECT_FALSE(store.WriteValue("K", "", LocalView("v")));
  // Refused writes create no file at all.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "registry.ini"));
}

// Runs as an unprivileged user, since root could read the file whatever its mode.
TEST(RegistryStoreAccess, AStoreThatCannotBeReadIsNeverRewritten) {
  const std::filesystem::path dir = test::UnprivilegedDirectory("xyx-registry-access");
  ASSERT_FALSE(dir.empty());
  const std::filesystem::path file = dir / "registry.ini";
  const std::string problems = test::RunUnprivileged([&] {
    test::Checks checks;
    RegistryStore store(file);
    checks.Expect(store.WriteValue("HKLM\\A", "Kept", LocalView("1")), "first write");
    // Mode 0200 lets the owner write the file but not read it.
    checks.Expect(::chmod(file.c_str(), 0200) == 0, "chmod");
    // Rewriting would keep only the new value: every other one would be lost.
    checks.Expect(!store.WriteValue("HKLM\\B", "New", LocalView("2")),
                  "write to an unreadable store");
    // An unreadable store reads as having no value.
    checks.Expect(!store.ReadValue("HKLM\\A", "Kept"), "read of an unreadable store");
    checks.Expect(::chmod(file.c_str(), 0600) == 0, "chmod back");
    // Once read permission is back, the first value is still there. This shows the refused write
    // did not replace the file.
    checks.Expect(store.ReadValue("HKLM\\A", "Kept") == "1", "the old value is there");
    checks.Expect(!store.ReadValue("HKLM\\B", "New"), "the new value is not");
    return checks.Report();
  });
  EXPECT_EQ(problems, "");
  std::filesystem::remove_all(dir);
}

// DefaultPath is built from XDG_CONFIG_HOME, and CurrentUserProxyServer prefers a value in the
// store over http_proxy.
TEST_F(RegistryStoreTest, ProxyComesFromTheStoreThenFromTheEnvironment) {
  ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  ::setenv("http_proxy", "http://envproxy:3128", 1);
  EXPECT_EQ(RegistryStore::DefaultPath(), dir_ / "xiyingxia" / "registry.ini");
  // No value has been stored yet, so the proxy is taken from http_proxy.
  EXPECT_EQ(CurrentUserProxyServer(), "http://envproxy:3128");
  // The full value path is split at its last backslash: the name is "ProxyServer", and the key is
  // everything before it.
  const auto [key, name] = SplitValuePath(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
      "Settings\\ProxyServer");
  EXPECT_EQ(name, "ProxyServer");
  ASSERT_TRUE(RegistryStore::ForCurrentUser().WriteValue(key, name, LocalView("storeproxy:8080")));
  // Once the store holds the value, it wins over the environment variable.
  EXPECT_EQ(CurrentUserProxyServer(), "storeproxy:8080");
  ::unsetenv("http_proxy");
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SplitValuePath, SplitsAtTheLastBackslashOfWholeCharacters) {
  EXPECT_EQ(SplitValuePath("A\\B\\Name"), (std::pair<std::string, std::string>{"A\\B", "Name"}));
  // A path without a backslash yields an empty key, with the whole path as the name.
  EXPECT_EQ(SplitValuePath("Name"), (std::pair<std::string, std::string>{"", "Name"}));
  // 0x5C as the second byte of a double-byte character is not a separator.
  EXPECT_EQ(SplitValuePath("K\\\x81\x5C"), (std::pair<std::string, std::string>{"K", "\x81\x5C"}));
}

}  // namespace
}  // namespace xyx
