// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Accounts: the users file's reader, --hash-password, and searches with right and wrong
// passwords on a real service process.
#include <httplib.h>

#include <cstdio>
#include <fstream>

#include "core/search/protocol.h"
#include "raw_client.h"
#include "service/accounts.h"
#include "service_fixture.h"

namespace xyx::service {
namespace {

using namespace std::chrono_literals;

// What --hash-password prints for `password` (given on stdin with a line end).
std::string HashFromTheProgram(const std::string& password) {
  const std::string command = std::string("printf '%s\\n' '") + password + "' | " +
                              XIYINGXIA_SERVICE_BINARY + " --hash-password";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {};
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  EXPECT_EQ(pclose(out), 0);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(UsersFile, RefusesMalformedLinesNamingTheLine) {
  const auto hash = HashPassword("pw");
  ASSERT_TRUE(hash) << hash.reason();
  // The same hash claiming 4 GiB of memory.
  std::string costly = *hash;
  costly.replace(costly.find("m=65536"), 7, "m=4194304");
  struct Row {
    std::string text;
    std::string error;  // empty: accepted
  };
  const Row rows[] = {
      {"# accounts\r\n\r\nalice:" + *hash + "\r\nbob:" + *hash, ""},
      {"alice:" + *hash + "\nsecret-without-colon\n", "line 2: not name:hash"},
      {":" + *hash, "line 1: a name is"},
      {"al\x01ice:" + *hash, "line 1: a name is"},
      {std::string(257, 'n') + ":" + *hash, "line 1: a name is"},
      {"alice:" + hash->substr(0, hash->find(",p=")), "line 1: the hash is not"},
      {"alice:$2y$10$abcdefghijklmnopqrstuu", "line 1: the hash is not"},
      {"alice:" + costly, "line 1: the hash's cost is too high"},
      {"alice:" + *hash + "\n#\nalice:" + *hash, "line 3: the name is already on line 1"},
      {"# nobody\n\n", "no accounts"},
  };
  for (const Row& row : rows) {
    const auto users = ParseUsers(row.text);
    if (row.error.empty()) {
      ASSERT_TRUE(users) << users.reason();
      ASSERT_EQ(users->size(), 2u);
      EXPECT_EQ((*users)[1].name, "bob");
      EXPECT_EQ((*users)[1].hash, *hash);
    } else {
      ASSERT_FALSE(users) << row.text;
      const std::string& error = users.reason();
      EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
      // A line's content never shows in the message.
      EXPECT_EQ(error.find("secret"), std::string::npos);
    }
  }
}

class AccountsTest : public CatalogueFixture {
 protected:
  std::string Call(const std::string& user, const std::string& password,
                   const std::string& keyword = "metropolis") {
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<NS1:search xmlns:NS1=\"urn:yxServiceIntf-IyxService\"><SKeyWord>" +
           keyword + "</SKeyWord><uName>" + user + "</uName><uPass>" + password +
           "</uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  }
};

TEST_F(AccountsTest, OnlyMatchingNamesAndPasswordsSearchAndNoPasswordIsLogged) {
  // Passwords with bytes that XML must escape and a name beyond ASCII.
  const std::string alicePassword = "correct horse & <battery>";
  const std::string users = (dir_ / "users").string();
  std::ofstream(users) << "alice:" << HashFromTheProgram(alicePassword) << "\n"
                       << "\xE5\x8D\x93:" << HashFromTheProgram("zhuo-pass-7") << "\n";

  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", db_, "--users", users, "--verbose", "--access-log"}))
      << service.stderrText();
  httplib::Client client("127.0.0.1", service.port());
  const std::string path(kServicePath);
  const std::string aliceEscaped = "correct horse &amp; &#x3C;battery&gt;";

  struct Row {
    std::string user;
    std::string password;
    int status;
  };
  const Row rows[] = {
      {"alice", aliceEscaped, 200},
      {"alice", aliceEscaped, 200},  // the second time from the remembered check
      {"&#x5353;", "zhuo-pass-7", 200},
      {"alice", "zhuo-pass-7", 500},
      {"alice", "correct horse &amp; <![CDATA[<battery>]]>", 200},
      {"alice", "wrong-pass-alice-1", 500},
      {"mallory", aliceEscaped, 500},
      {"wrong-pass-in-name-2", "", 500},
      {"", "", 500},
  };
  std::string deniedBody;
  for (const Row& row : rows) {
    const auto res = client.Post(path, Call(row.user, row.password), "text/xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, row.status) << row.user << " " << row.password;
    if (row.status == 200) {
      EXPECT_NE(res->body.find("|BBBB|"), std::string::npos);
      continue;
    }
    EXPECT_NE(res->body.find("<faultstring>authentication failed</faultstring>"), std::string::npos)
        << res->body;
    // An unknown name and a wrong password get the same bytes.
    if (deniedBody.empty()) deniedBody = res->body;
    EXPECT_EQ(res->body, deniedBody);
  }
  // A call without uName and uPass at all, and one in SOAP 1.2 (its fault status is 400).
  const auto bare = client.Post(path, BuildSearchRequest(LocalView("kid")).str(), "text/xml");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 500);
  const std::string soap12 =
      "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><search>"
      "<SKeyWord>kid</SKeyWord><uName>alice</uName><uPass>nope</uPass></search></env:Body>"
      "</env:Envelope>";
  const auto twelve = client.Post(path, soap12, "application/soap+xml");
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->status, 400);
  EXPECT_NE(twelve->body.find("authentication failed"), std::string::npos);

  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("xiyingxia_searches_total{outcome=\"denied\"} 7\n"),
            std::string::npos);
  EXPECT_NE(metrics->body.find("xiyingxia_searches_total{outcome=\"ok\"} 4\n"), std::string::npos);

  ASSERT_EQ(service.Stop(SIGTERM), 0);
  const std::string log = service.stderrText();
  EXPECT_NE(log.find("authentication failed"), std::string::npos) << log;
  for (const char* secret : {"horse", "battery", "zhuo-pass", "wrong-pass", "nope"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
  }
}

TEST_F(AccountsTest, AnUnusableUsersFileStopsTheStartNamingTheLine) {
  const std::string users = (dir_ / "users").string();
  std::ofstream(users) << "alice:" << HashFromTheProgram("pw") << "\nmy-secret-password\n";
  ServiceProcess service;
  EXPECT_FALSE(service.Start({"--db", db_, "--users", users}));
  EXPECT_EQ(service.Wait(10s), 1);
  EXPECT_NE(service.stderrText().find("users file " + users + ": line 2: not name:hash"),
            std::string::npos)
      << service.stderrText();
  EXPECT_EQ(service.stderrText().find("my-secret"), std::string::npos);

  ServiceProcess missing;
  EXPECT_FALSE(missing.Start({"--db", db_, "--users", (dir_ / "none").string()}));
  EXPECT_EQ(missing.Wait(10s), 1);
  EXPECT_NE(missing.stderrText().find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace xyx::service
