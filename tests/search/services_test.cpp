// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The services searched: addresses as the command line, the environment and the settings file
// give them, the list kept in the settings file, and what the dialog says of a bad entry. A
// password never shows anywhere but in the request.

#include "core/search/services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/read_file.h"

namespace xyx {
namespace {

constexpr const char* kPath = "/qvodabmservice.dll/soap/IyxService";

struct GoodAddress {
  const char* text;
  const char* address;
  const char* user;
  const char* password;
  std::string url;
  const char* shown;
};

TEST(ServiceAddressTest, GoodAddressesGiveHostAccountAndUrl) {
  const std::string path = kPath;
  const GoodAddress cases[] = {
      {"example.org", "example.org", "", "", "http://example.org:8080" + path, "example.org:8080"},
      {" 127.0.0.1:9091\t", "127.0.0.1:9091", "", "", "http://127.0.0.1:9091" + path,
       "127.0.0.1:9091"},
      {"host:08080", "host:8080", "", "", "http://host:8080" + path, "host:8080"},
      {"[::1]", "[::1]", "", "", "http://[::1]:8080" + path, "[::1]:8080"},
      {"[fe80::1]:8081", "[fe80::1]:8081", "", "", "http://[fe80::1]:8081" + path,
       "[fe80::1]:8081"},
      // With a scheme, the scheme's port; the path given is kept, a lone "/" is none.
      {"HTTPS://Search.Example/api/soap?x=1", "https://Search.Example/api/soap?x=1", "", "",
       "https://search.example:443/api/soap?x=1", "search.example:443"},
      {"http://host:80/", "http://host:80/", "", "", "http://host:80" + path, "host:80"},
      {"http://host", "http://host", "", "", "http://host:80" + path, "host:80"},
      // Accounts, percent-escaped; the last "@" ends them, the first ":" splits them.
      {"alice:s%40cret%3A1%25@host:9000", "host:9000", "alice", "s@cret:1%",
       "http://host:9000" + path, "host:9000"},
      {"http://bob@host/x", "http://host/x", "bob", "", "http://host:80/x", "host:80"},
      {"a@b:p@ss@host:1", "host:1", "a@b", "p@ss", "http://host:1" + path, "host:1"},
      {"用户:密码@主机.中国:81", "主机.中国:81", "用户", "密码", "http://主机.中国:81" + path,
       "主机.中国:81"},
      {"@host", "host", "", "", "http://host:8080" + path, "host:8080"},
  };
  for (const GoodAddress& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem = "stale";
    const auto service = ParseServiceAddress(c.text, &problem);
    ASSERT_TRUE(service) << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(service->address, c.address);
    EXPECT_EQ(service->user, c.user);
    EXPECT_EQ(service->password, c.password);
    EXPECT_EQ(service->name, "");
    EXPECT_TRUE(service->enabled);
    EXPECT_EQ(ServiceUrl(*service), c.url);
    EXPECT_EQ(ShownAddress(*service), c.shown);
    // Parsing what it gave gives the same service, the account aside.
    const auto again = ParseServiceAddress(service->address);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->address, service->address);
  }
}

TEST(ServiceAddressTest, BadAddressesSayWhyWithoutThePassword) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "empty"},
      {"   ", "empty"},
      {std::string(2049, 'a'), "longer than 2048"},
      {"\xff\xfehost", "not UTF-8"},
      {"ftp://host", "scheme"},
      {"http//host", "needs http:// or https://"},
      {"host:81/soap", "needs http:// or https://"},
      {"://host", "scheme"},
      {"http://", "no host"},
      {":8080", "no host"},
      {"u:hunter2@:8080", "no host"},
      {"host:0", "port"},
      {"host:65536", "port"},
      {"host:", "port"},
      {"host:80a", "port"},
      {"host:+80", "port"},
      {"host:123456", "port"},
      {"u:hunter2@host:99999", "port"},
      {"ho st", "character"},
      {"ho\x01st", "character"},
      {"a,b", "character"},
      {"u:hunter2@ho%st", "character"},
      {"::1", "IPv6"},
      {"fe80::1:8080", "IPv6"},
      {"[::1", "character"},
      {"[::1]x", "character"},
      {"[zz]:80", "character"},
      {"http://host/pa th", "path"},
      {"http://host/x\x7f", "path"},
      {"u:hunter2%4@host", "hex digits"},
      {"u:hunter2%zz@host", "hex digits"},
      {"u:hunter2%0A@host", "control"},
      {"u:hunter2%FF@host", "UTF-8"},
      // An unescaped "/" in a password ends the host early: still no word of the password.
      {"user:hunter2/x@host", "port"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(text);
    std::string problem;
    EXPECT_FALSE(ParseServiceAddress(text, &problem));
    EXPECT_NE(problem.find(why), std::string::npos) << problem;
    EXPECT_EQ(problem.find("hunter2"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

TEST(ServiceAddressTest, ShownTextsNeverCarryTheAccount) {
  // An account typed into the address, or one kept in the fields: neither is shown.
  const SearchService services[] = {
      {.name = "", .address = "u:hunter2@host:81"},
      {.name = "", .address = "https://u:hunter2@host/p"},
      {.name = "", .address = "host:82", .user = "u", .password = "hunter2"},
      {.name = "  ", .address = "http://host\n:83", .user = "u", .password = "hunter2"},
  };
  for (const SearchService& service : services) {
    SCOPED_TRACE(service.address);
    for (const std::string& shown : {ShownName(service), ShownAddress(service)}) {
      EXPECT_EQ(shown.find("hunter2"), std::string::npos) << shown;
      EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
    }
    EXPECT_EQ(ServiceUrl(service).find("hunter2"), std::string::npos);
  }
  EXPECT_EQ(ShownName(services[0]), "host:81");
  EXPECT_EQ(ShownName(services[1]), "https://host/p");
  EXPECT_EQ(ShownAddress(services[1]), "host:443");
  EXPECT_EQ(ShownName({.name = "甲", .address = "host"}), "甲");
}

class ServicesEnvironmentTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("XIYINGXIA_SERVICE_HOST"); }
};

TEST_F(ServicesEnvironmentTest, CommasSeparateAddressesAndBadOnesAreSkipped) {
  ::unsetenv("XIYINGXIA_SERVICE_HOST");
  EXPECT_FALSE(ServicesFromEnvironment());
  ::setenv("XIYINGXIA_SERVICE_HOST", " ", 1);
  EXPECT_FALSE(ServicesFromEnvironment());

  ::setenv("XIYINGXIA_SERVICE_HOST", "a:1, u:p%2Cw@b:2 ,,bad host,http://c/x", 1);
  const auto services = ServicesFromEnvironment();
  ASSERT_TRUE(services);
  ASSERT_EQ(services->size(), 3u);
  EXPECT_EQ((*services)[0], (SearchService{.address = "a:1"}));
  EXPECT_EQ((*services)[1], (SearchService{.address = "b:2", .user = "u", .password = "p,w"}));
  EXPECT_EQ(ServiceUrl((*services)[2]), "http://c:80/x");

  // The user named services, none of them usable: none is searched, not the settings' list.
  ::setenv("XIYINGXIA_SERVICE_HOST", "bad host,host:0", 1);
  ASSERT_TRUE(ServicesFromEnvironment());
  EXPECT_TRUE(ServicesFromEnvironment()->empty());
}

class ServicesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/xyx-services-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    file_ = dir_ / "registry.ini";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& content) { std::ofstream(file_, std::ios::binary) << content; }
  std::vector<SearchService> Loaded() const { return LoadServices(RegistryStore(file_)); }
  static std::vector<SearchService> Default() { return {{.address = "127.0.0.1:8080"}}; }

  std::filesystem::path dir_;
  std::filesystem::path file_;
};

TEST_F(ServicesStoreTest, SavedListLoadsBackBesideOtherValues) {
  EXPECT_EQ(Loaded(), Default());

  Write("[HKEY_LOCAL_MACHINE\\Player]\nDisplayIcon=/opt/player\n");
  ::chmod(file_.c_str(), 0644);
  const std::vector<SearchService> services = {
      {.name = "甲 | 主站", .address = "127.0.0.1:9091", .user = "用户", .password = "p|a%s=s\\w"},
      {.name = "乙", .address = "https://search.example/api", .enabled = false},
      {.name = "", .address = "[::1]:8082"},
  };
  RegistryStore store(file_);
  ASSERT_TRUE(SaveServices(store, services));
  EXPECT_EQ(Loaded(), services);
  EXPECT_EQ(RegistryStore(file_).ReadValue("HKEY_LOCAL_MACHINE\\Player", "DisplayIcon"),
            "/opt/player");
  // A password in the file: no one else may read it.
  EXPECT_EQ(std::filesystem::status(file_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // An emptied list stays empty; it is not the default one.
  ASSERT_TRUE(SaveServices(store, {}));
  EXPECT_TRUE(Loaded().empty());
}

TEST_F(ServicesStoreTest, AListThatWouldNotLoadBackIsNotSaved) {
  RegistryStore store(file_);
  ASSERT_TRUE(SaveServices(store, {{.name = "甲", .address = "HTTP://Host:09091/x"}}));
  EXPECT_EQ(Loaded(),
            (std::vector<SearchService>{{.name = "甲", .address = "http://Host:9091/x"}}));
  const std::string before = test::ReadAll(file_);
  const std::vector<SearchService> bad[] = {
      {{.name = "甲", .address = "host:1"}, {.name = "乙", .address = "host:0"}},
      {{.name = "甲", .address = "u:p@host:1"}},
      {{.name = "甲\n[x]", .address = "host:1"}},
      {{.name = "甲", .address = "host:1", .password = "a\nb"}},
      std::vector<SearchService>(kMostServices + 1, {.address = "host"}),
  };
  for (const auto& services : bad) EXPECT_FALSE(SaveServices(store, services));
  EXPECT_EQ(test::ReadAll(file_), before);
}

TEST_F(ServicesStoreTest, ADamagedSectionLoadsWhatItCan) {
  Write(
      "[xiyingxia\\Services]\n"
      "count=9\n"
      "6=1|己|u:p%2540@h:6||\n"
      "3=1|丙|host:3||\n"
      "1=garbage\n"
      "2=1|乙|host:99999||\n"
      "x=1|甲|host:1||\n"
      "4=1|丁|h%zz|||\n"
      "5=0|戊|[::1]:5|u|p|a later field\n"
      "7=2|庚|host:7||\n"
      "8=1|辛|host:8|\xff|\n"
      "9=1|壬|host:9|%0A|\n"
      "3=1|again|host:33||\n"
      "10=1|" +
      std::string(300, 'n') + "|host:10||\n");
  EXPECT_EQ(
      Loaded(),
      (std::vector<SearchService>{
          {.name = "丙", .address = "host:3"},
          {.name = "戊", .address = "[::1]:5", .user = "u", .password = "p", .enabled = false},
          {.name = "己", .address = "h:6", .user = "u", .password = "p@"},
      }));

  // Entries, none of them readable: the default list, never nothing.
  Write("[xiyingxia\\Services]\n1=garbage\n2=1|乙|host:0||\n");
  EXPECT_EQ(Loaded(), Default());

  // A file too large to be anyone's settings is not read.
  Write("[xiyingxia\\Services]\ncount=1\n1=1|甲|host:1||\n" +
        std::string(RegistryStore::kMostBytes, '#'));
  EXPECT_EQ(Loaded(), Default());
}

TEST(ServiceProblemTest, TheDialogSaysWhatIsWrongWithARow) {
  const std::vector<SearchService> services = {
      {.name = "甲", .address = "host:1"},
      {.name = " ", .address = "host:2"},
      {.name = "乙", .address = "host:99999", .password = "hunter2"},
      {.name = " 甲 ", .address = "host:3"},
      {.name = "丙", .address = "HTTP://HOST:1/"},
      {.name = "丁", .address = "u:hunter2@host:4"},
      {.name = "戊", .address = "host:5", .user = "u", .password = "hunter2\n"},
      {.name = "己", .address = "ftp://host"},
      {.name = "庚", .address = ""},
      {.name = "辛", .address = "ho st:8"},
      {.name = "壬", .address = "host:9", .user = "u", .password = "hunter2", .enabled = false},
      {.name = "癸\t", .address = "host:10"},
  };
  struct Want {
    ServiceField field;
    ServiceProblem problem;
    std::size_t otherRow = 0;
  };
  using enum ServiceField;
  const std::optional<Want> expected[] = {
      std::nullopt,  // its name and address come again later: the later rows say so
      Want{Name, ServiceProblem::NameMissing},
      Want{Address, ServiceProblem::PortUnusable},
      Want{Name, ServiceProblem::SameName, 1},
      Want{Address, ServiceProblem::SameAddress, 1},
      Want{Address, ServiceProblem::AccountInAddress},
      Want{Account, ServiceProblem::AccountHasControl},
      Want{Address, ServiceProblem::SchemeNotHttp},
      Want{Address, ServiceProblem::AddressMissing},
      Want{Address, ServiceProblem::HostUnusable},
      std::nullopt,
      Want{Name, ServiceProblem::NameHasControl},
  };
  for (std::size_t i = 0; i < services.size(); ++i) {
    SCOPED_TRACE(i);
    const auto problem = ServiceProblemAt(services, i);
    if (!expected[i]) {
      EXPECT_FALSE(problem);
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, expected[i]->field);
    EXPECT_EQ(problem->problem, expected[i]->problem);
    EXPECT_EQ(problem->otherRow, expected[i]->otherRow);
  }
  // The list as loaded by default passes once the dialog has named its service.
  EXPECT_FALSE(ServiceProblemAt({{.name = "127.0.0.1:8080", .address = "127.0.0.1:8080"}}, 0));
}

}  // namespace
}  // namespace xyx
