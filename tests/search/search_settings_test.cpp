// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The proxy and the time limit the user set: kept in the settings file where the rest of the
// program reads them, beside values that are not ours.

#include "core/search/search_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/read_file.h"

namespace xyx {
namespace {

class SearchSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xyx-search-settings-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    file_ = dir_ / "registry.ini";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& content) { std::ofstream(file_, std::ios::binary) << content; }

  std::filesystem::path dir_;
  std::filesystem::path file_;
};

TEST_F(SearchSettingsTest, ProxyChoicesKeepTheKeysOtherValues) {
  RegistryStore store(file_);
  EXPECT_EQ(LoadProxySetting(store), ProxySetting{});
  Write(
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n"
      "ProxyOverride=<local>\nproxyserver=old.example:3128\n");
  // A server stored before the dialog existed is the user's proxy.
  EXPECT_EQ(LoadProxySetting(store),
            (ProxySetting{.mode = ProxyMode::Server, .server = "old.example:3128"}));

  for (const ProxySetting& setting :
       {ProxySetting{.mode = ProxyMode::None}, ProxySetting{.mode = ProxyMode::System},
        ProxySetting{.mode = ProxyMode::Server, .server = "代理.example:8118"}}) {
    ASSERT_TRUE(SaveProxySetting(store, setting));
    EXPECT_EQ(LoadProxySetting(store), setting);
    EXPECT_EQ(store.ReadValue(kProxyKey, "ProxyOverride"), "<local>");
    // Turned off or left to the system, no server remains for anything that reads it alone.
    EXPECT_EQ(store.ReadValue(kProxyKey, kProxyServerName).has_value(),
              setting.mode == ProxyMode::Server);
  }

  const std::string before = test::ReadAll(file_);
  EXPECT_FALSE(SaveProxySetting(store, {.mode = ProxyMode::Server, .server = ""}));
  EXPECT_FALSE(SaveProxySetting(store, {.mode = ProxyMode::Server, .server = "a b:1"}));
  EXPECT_FALSE(SaveProxySetting(store, {.mode = ProxyMode::Server, .server = "a\n[x]"}));
  EXPECT_EQ(test::ReadAll(file_), before);
  EXPECT_EQ(ProxyServerProblem(""), ProxyProblem::Missing);
  EXPECT_EQ(ProxyServerProblem(std::string(kLongestProxyServer + 1, 'a')), ProxyProblem::TooLong);
  EXPECT_EQ(ProxyServerProblem("proxy.example :3128"), ProxyProblem::BlankOrControl);
  EXPECT_FALSE(ProxyServerProblem("http://proxy.example:3128"));
}

TEST_F(SearchSettingsTest, TimeLimitInRangeElseTheDefault) {
  RegistryStore store(file_);
  EXPECT_EQ(LoadTimeLimit(store), kDefaultTimeLimit);
  for (const int seconds : {1, 45, 3600}) {
    ASSERT_TRUE(SaveTimeLimit(store, seconds));
    EXPECT_EQ(LoadTimeLimit(store), seconds);
  }
  EXPECT_FALSE(SaveTimeLimit(store, 0));
  EXPECT_FALSE(SaveTimeLimit(store, 3601));
  EXPECT_EQ(LoadTimeLimit(store), 3600);
  for (const char* stored : {"0", "3601", "-5", "12s", "", "99999999999"}) {
    Write(std::string("[xiyingxia]\nhistory=0\ntimeout=") + stored + "\n");
    EXPECT_EQ(LoadTimeLimit(store), kDefaultTimeLimit) << stored;
  }
  EXPECT_EQ(store.ReadValue("xiyingxia", "history"), "0");
}

}  // namespace
}  // namespace xyx
