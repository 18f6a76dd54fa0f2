// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keywords searched before: kept newest first, at most fifty, in the settings file beside
// the other values; a damaged file gives what can be read of it.

#include "core/search/search_history.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/encoding.h"
#include "support/read_file.h"

namespace xyx {
namespace {

class SearchHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xyx-history-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    file_ = dir_ / "registry.ini";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& content) { std::ofstream(file_, std::ios::binary) << content; }
  std::vector<std::string> Loaded() {
    SearchHistory history{RegistryStore(file_)};
    history.Load();
    std::vector<std::string> utf8;
    for (const LocalText& e : history.Entries()) utf8.push_back(LocalToUtf8(e).str());
    return utf8;
  }
  static LocalText Local(const char* utf8) { return Utf8ToLocalText(Utf8View(utf8)); }

  std::filesystem::path dir_;
  std::filesystem::path file_;
};

TEST_F(SearchHistoryTest, NewestFirstOnceEachAtMostFiftyKeptBesideOtherValues) {
  Write("[HKEY_LOCAL_MACHINE\\Player]\nDisplayIcon=/opt/player\n");
  SearchHistory history{RegistryStore(file_)};
  history.Load();
  EXPECT_TRUE(history.Enabled());
  for (const char* k : {"功夫", "Metropolis", "功夫", ""}) EXPECT_TRUE(history.Add(Local(k)));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"功夫", "Metropolis"}));
  for (int i = 0; i < 60; ++i) history.Add(Local(("film " + std::to_string(i)).c_str()));
  const auto loaded = Loaded();
  ASSERT_EQ(loaded.size(), SearchHistory::kMostEntries);
  EXPECT_EQ(loaded.front(), "film 59");
  EXPECT_EQ(loaded.back(), "film 10");
  // The other values of the file stay.
  EXPECT_EQ(RegistryStore(file_).ReadValue("HKEY_LOCAL_MACHINE\\Player", "DisplayIcon"),
            "/opt/player");
  // A second instance of the program, loaded before this one's searches, keeps them.
  EXPECT_TRUE(history.Clear());
  SearchHistory other{RegistryStore(file_)};
  other.Load();
  EXPECT_TRUE(history.Add(Local("mine")));
  EXPECT_TRUE(other.Add(Local("theirs")));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"theirs", "mine"}));
  EXPECT_TRUE(history.Clear());
  EXPECT_TRUE(Loaded().empty());
  EXPECT_EQ(RegistryStore(file_).ReadValue("HKEY_LOCAL_MACHINE\\Player", "DisplayIcon"),
            "/opt/player");
}

TEST_F(SearchHistoryTest, SwitchedOffKeepsNothing) {
  Write("[xiyingxia]\nhistory=0\n[xiyingxia\\SearchHistory]\n1=old\n");
  SearchHistory history{RegistryStore(file_)};
  history.Load();
  EXPECT_FALSE(history.Enabled());
  EXPECT_TRUE(history.Entries().empty());
  history.Add(Local("new"));
  EXPECT_TRUE(history.Entries().empty());
  EXPECT_EQ(test::ReadAll(file_), "[xiyingxia]\nhistory=0\n[xiyingxia\\SearchHistory]\n1=old\n");
}

TEST_F(SearchHistoryTest, ADamagedFileGivesWhatCanBeRead) {
  Write(std::string("[xiyingxia\\SearchHistory]\n"
                    "garbage without an equals sign\n"
                    "3=third\n"
                    "1=first\n"
                    "x=not a number\n"
                    "2=\xff\xfe not UTF-8\n"
                    "4=") +
        std::string(5000, 'L') + std::string("\n5=\n6=first\n\0\0\x01binary\n7=fine 第七\n", 36));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"first", "third", "fine 第七"}));

  // A file too large to be anyone's settings is not read, and never rewritten.
  Write("[xiyingxia\\SearchHistory]\n1=a\n" + std::string(RegistryStore::kMostBytes, '#'));
  SearchHistory history{RegistryStore(file_)};
  history.Load();
  EXPECT_TRUE(history.Entries().empty());
  EXPECT_FALSE(history.Add(Local("b")));
  EXPECT_EQ(history.Entries().size(), 1u);  // it holds for this run
  EXPECT_EQ(std::filesystem::file_size(file_), 30 + RegistryStore::kMostBytes);
}

}  // namespace
}  // namespace xyx
