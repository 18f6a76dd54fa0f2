// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --add and --remove as an operator runs them: separate processes changing the catalogue that
// two service instances serve, on SQLite and on PostgreSQL. Searches running all the while see
// each update whole or not at all, and the next search sees it, without a restart.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "core/search/protocol.h"
#include "pg_cluster.h"
#include "service/catalogue/catalogue.h"
#include "service_fixture.h"
#include "support/service_process.h"

namespace xyx::service {
namespace {

using test::ServiceProcess;

using namespace std::chrono_literals;

constexpr int kAdded = 600;  // under the default limit of 1000: one reply holds them all

class UpdateServiceTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    if (HasFatalFailure()) return;
    const auto imported = ImportCatalogue(db_, Write("base.tsv",
                                                     "1\tAAAA\tMax Schreck\tNosferatu\t0\n"
                                                     "2\tBBBB\tBrigitte Helm\tMetropolis\t1\n"));
    ASSERT_TRUE(imported) << imported.reason();
    ASSERT_EQ(imported->rows, 2);
  }

  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Runs the program once to change the catalogue: its exit status and what it said.
  std::pair<int, std::string> Run(const std::string& option, const std::string& path) {
    ServiceProcess update;
    EXPECT_FALSE(update.Start({"--db", db_, option, path}));
    return {update.Wait(120s), update.stderrText()};
  }

  // How many times `marker` occurs in the reply to a search for `keyword`; -1 on failure.
  static int Count(int port, const std::string& keyword, const std::string& marker) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    const auto res = client.Post(std::string(kServicePath),
                                 BuildSearchRequest(LocalView(keyword)).str(), "text/xml");
    if (!res || res->status != 200) return -1;
    int n = 0;
    for (auto at = res->body.find(marker); at != std::string::npos;
         at = res->body.find(marker, at + 1)) {
      ++n;
    }
    return n;
  }

  static double Gauge(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/metrics");
    if (!res) return -1;
    std::smatch m;
    static const std::regex kEntries("\nxiyingxia_catalogue_entries ([0-9]+)\n");
    return std::regex_search(res->body, m, kEntries) ? std::stod(m[1]) : -1;
  }

  // Waits for the gauge, which is read at most once a second.
  static bool GaugeBecomes(int port, double value) {
    for (int i = 0; i < 100; ++i) {
      if (Gauge(port) == value) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
};

TEST_P(UpdateServiceTest, SearchesSeeAllOfAnUpdateOrNoneOfItWithoutARestart) {
  ServiceProcess first, second;
  ASSERT_TRUE(first.Start({"--db", db_, "--search-threads", "2"})) << first.stderrText();
  ASSERT_TRUE(second.Start({"--db", db_, "--search-threads", "2"})) << second.stderrText();
  EXPECT_TRUE(GaugeBecomes(first.port(), 2));

  std::string added, listed = "NOT-THERE\n";
  for (int i = 0; i < kAdded; ++i) {
    const std::string hash = "NEWH" + std::to_string(1000 + i);
    added += std::to_string(i) + "\t" + hash + "\tsomeone\tbatch film " + std::to_string(i) + "\n";
    listed += hash + "\n";
  }
  // Searches on both instances all the while: each sees none of the batch or all of it.
  std::atomic<bool> done{false};
  std::set<int> seen[2];
  std::atomic<int> searched[2] = {0, 0};
  std::vector<std::thread> readers;
  for (int k = 0; k < 2; ++k) {
    readers.emplace_back([&, k] {
      const int port = k == 0 ? first.port() : second.port();
      while (!done.load()) {
        seen[k].insert(Count(port, "batch", "NEWH"));
        ++searched[k];
      }
    });
  }
  while (searched[0] == 0 || searched[1] == 0) std::this_thread::sleep_for(10ms);
  const auto [addStatus, addSaid] = Run("--add", Write("add.tsv", added));
  EXPECT_EQ(addStatus, 0) << addSaid;
  EXPECT_NE(addSaid.find("added 600 entries"), std::string::npos) << addSaid;
  EXPECT_NE(addSaid.find("holds 602 now"), std::string::npos) << addSaid;
  for (const int port : {first.port(), second.port()}) {
    EXPECT_EQ(Count(port, "batch", "NEWH"), kAdded);
  }
  EXPECT_TRUE(GaugeBecomes(first.port(), 602));
  // Each reader starts a search after the add, before the removal.
  for (auto& n : searched) {
    for (const int now = n.load(); n.load() < now + 2;) std::this_thread::sleep_for(10ms);
  }

  const auto [removeStatus, removeSaid] = Run("--remove", Write("remove.txt", listed));
  EXPECT_EQ(removeStatus, 0) << removeSaid;
  EXPECT_NE(removeSaid.find("removed 600 entries"), std::string::npos) << removeSaid;
  EXPECT_NE(removeSaid.find("(1 hashes listed were not there)"), std::string::npos) << removeSaid;
  for (const int port : {first.port(), second.port()}) {
    EXPECT_EQ(Count(port, "batch", "NEWH"), 0);
    EXPECT_EQ(Count(port, "metropolis", "BBBB"), 1);
  }
  EXPECT_TRUE(GaugeBecomes(second.port(), 2));
  done = true;
  for (auto& t : readers) t.join();
  for (const auto& s : seen) {
    EXPECT_TRUE(s.count(0)) << "searches ran before the add";
    EXPECT_TRUE(s.count(kAdded)) << "and between the add and the removal";
    for (const int n : s) EXPECT_TRUE(n == 0 || n == kAdded) << n << " of " << kAdded;
  }
  EXPECT_EQ(first.Stop(SIGTERM), 0);
  EXPECT_EQ(second.Stop(SIGTERM), 0);
}

TEST_P(UpdateServiceTest, ABadLineRefusesTheFileAndTheServedCatalogueStaysAsItWas) {
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", db_})) << service.stderrText();
  const std::string path =
      Write("bad.tsv", "3\tCCCC\tfine\tbatch one\n# a comment\n4\tDDDD\tbatch two\n");
  const auto [status, said] = Run("--add", path);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(said, "xiyingxia-service: " + path +
                      ": line 3: fewer than 4 tab-separated fields (size, hash, actor, name)\n");
  EXPECT_EQ(Count(service.port(), "batch", "CCCC"), 0);
  EXPECT_EQ(Count(service.port(), "", "AAAA"), 1);
  // Without --db, or with both: a usage error.
  ServiceProcess both;
  EXPECT_FALSE(both.Start({"--db", db_, "--add", path, "--remove", path}));
  EXPECT_EQ(both.Wait(30s), 1);
  EXPECT_NE(both.stderrText().find("one at a time"), std::string::npos) << both.stderrText();
}

INSTANTIATE_TEST_SUITE_P(Both, UpdateServiceTest, kBothBackends, BackendName);

}  // namespace
}  // namespace xyx::service
