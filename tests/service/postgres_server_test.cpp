// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The service over a catalogue in PostgreSQL, as a process: loading it, refusing connection
// strings that do not work, and riding out the database going away.
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/search/protocol.h"
#include "core/text/encoding.h"
#include "pg_cluster.h"
#include "raw_client.h"
#include "service_fixture.h"
#include "support/result_records.h"

namespace xyx::service {
namespace {

using namespace std::chrono_literals;

class PostgresServerTest : public CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    ASSERT_TRUE(cluster_.running()) << cluster_.error();
  }
  // Loads the fixture's catalogue into the cluster through the service itself.
  void Load() {
    ServiceProcess import;
    EXPECT_FALSE(import.Start({"--db", cluster_.TcpUri(PostgresCluster::kPassword), "--import",
                               (dir_ / "catalogue.tsv").string(), "--build-only"}));
    ASSERT_EQ(import.Wait(60s), 0) << import.stderrText();
    EXPECT_NE(import.stderrText().find("catalogue of 4 entries in postgresql://xyx:***@"),
              std::string::npos)
        << import.stderrText();
    EXPECT_EQ(import.stderrText().find(PostgresCluster::kPassword), std::string::npos);
  }
  // A search for `keyword`: the status and the number of records.
  std::pair<int, std::size_t> Search(int port, const std::string& keyword) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    const auto res =
        client.Post(std::string(kServicePath),
                    BuildSearchRequest(Utf8ToLocalText(Utf8View(keyword))).str(), "text/xml");
    if (!res) return {0, 0};
    lastBody_ = res->body;
    return {res->status,
            test::ParseResultText(ExtractResultText(Utf8ToLocalText(Utf8View(res->body))).view())
                .size()};
  }

  PostgresCluster& cluster_ = SharedCluster();
  std::string lastBody_;
};

TEST_F(PostgresServerTest, LoadsAndServesTheCatalogue) {
  Load();
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", cluster_.SocketUri()})) << service.stderrText();
  EXPECT_EQ(Search(service.port(), "metropolis"), std::make_pair(200, std::size_t{1}));
  EXPECT_EQ(Search(service.port(), "都会"), std::make_pair(200, std::size_t{1}));
  EXPECT_EQ(Search(service.port(), "e"), std::make_pair(200, std::size_t{4}));
  httplib::Client client("127.0.0.1", service.port());
  const auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, "4\n");
  EXPECT_EQ(service.Stop(SIGTERM), 0);

  // A list of servers, the first of which does not answer: the next one serves.
  const std::string socket = cluster_.SocketUri();
  const std::string dir =
      socket.substr(socket.find("host=") + 5, socket.find('&') - socket.find("host=") - 5);
  ServiceProcess listed;
  ASSERT_TRUE(
      listed.Start({"--db", "postgresql://xyx@/xyx?host=127.0.0.1," + dir + "&port=1," +
                                std::to_string(cluster_.port()) + "&target_session_attrs=any"}))
      << listed.stderrText();
  EXPECT_EQ(Search(listed.port(), "metropolis"), std::make_pair(200, std::size_t{1}));
}

TEST_F(PostgresServerTest, ConnectionStringsThatDoNotWorkGiveOneLineAndExitOne) {
  Load();
  const std::string port = std::to_string(cluster_.port());
  struct Row {
    std::string uri;
    std::vector<std::string> said;
  };
  const Row rows[] = {
      {"postgresql://xyx:Wrong-Pw-77@127.0.0.1:" + port + "/xyx",
       {"127.0.0.1", "password authentication failed for user \"xyx\""}},
      {"postgresql://xyx:Wrong-Pw-77@127.0.0.1:1/xyx", {"127.0.0.1", "port 1", "refused"}},
      {cluster_.TcpUri(PostgresCluster::kPassword, "nope"), {"database \"nope\" does not exist"}},
      {cluster_.TcpUri(PostgresCluster::kPassword, "postgres"), {"holds no catalogue"}},
      {"postgresql://xyx:Wrong-Pw-77@[::1", {"IPv6 host address"}},
  };
  for (const auto& r : rows) {
    for (const bool importing : {false, true}) {
      std::vector<std::string> args = {"--db", r.uri};
      if (importing) {
        args.insert(args.end(), {"--import", (dir_ / "catalogue.tsv").string(), "--build-only"});
        if (r.said.back() == "holds no catalogue") continue;  // an import makes one
      }
      ServiceProcess service;
      EXPECT_FALSE(service.Start(args)) << r.uri;
      EXPECT_EQ(service.Wait(30s), 1) << r.uri;
      const std::string err = service.stderrText();
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      for (const auto& part : r.said) EXPECT_NE(err.find(part), std::string::npos) << err;
      EXPECT_EQ(err.find("Wrong-Pw-77"), std::string::npos) << err;
      EXPECT_EQ(err.find(PostgresCluster::kPassword), std::string::npos) << err;
    }
  }
}

TEST_F(PostgresServerTest, ADatabaseThatGoesAwayGivesFaultsUntilItReturns) {
  Load();
  ServiceProcess service;
  ASSERT_TRUE(
      service.Start({"--db", cluster_.TcpUri(PostgresCluster::kPassword), "--search-threads", "2"}))
      << service.stderrText();
  EXPECT_EQ(Search(service.port(), "metropolis").first, 200);
  ASSERT_TRUE(cluster_.Pause()) << cluster_.error();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Search(service.port(), "metropolis").first, 500);
    EXPECT_NE(lastBody_.find("<faultcode>SOAP-ENV:Server</faultcode>"), std::string::npos)
        << lastBody_;
  }
  ASSERT_TRUE(cluster_.Resume()) << cluster_.error();
  // Back within the time a failed connection waits before the next try.
  std::pair<int, std::size_t> result;
  for (int i = 0; i < 40 && result.first != 200; ++i) {
    result = Search(service.port(), "metropolis");
    if (result.first != 200) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(result, std::make_pair(200, std::size_t{1}));
  // A thread whose last try failed waits a second before the next (no storm of connection
  // attempts at a server that is down); after that every thread connects again at its next
  // search, and none fails from here on.
  std::this_thread::sleep_for(1100ms);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Search(service.port(), "e").first, 200);
  EXPECT_EQ(service.Stop(SIGTERM), 0);
  // The failures are in the log: a search that lost its connection, or (when the searches
  // went to a thread that had not connected yet) the connection refused, naming the database.
  const std::string log = service.stderrText();
  EXPECT_TRUE(log.find("a search failed") != std::string::npos ||
              log.find("postgresql://xyx:***@127.0.0.1:") != std::string::npos)
      << log;
  EXPECT_EQ(log.find(PostgresCluster::kPassword), std::string::npos) << log;
}

// A replica in recovery can neither LISTEN nor hear NOTIFY: an instance reading one starts,
// serves, and sees an update made on the primary once the replica has replayed it.
TEST_F(PostgresServerTest, ServesFromAHotStandbyAndSeesUpdates) {
  Load();
  PostgresCluster standby;
  ASSERT_TRUE(standby.StartStandbyOf(cluster_)) << standby.error();
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", standby.SocketUri()})) << service.stderrText();
  EXPECT_EQ(Search(service.port(), "metropolis"), std::make_pair(200, std::size_t{1}));
  std::ofstream(dir_ / "added.tsv") << "5\tEEEE\tNew Actor\tMetropolis Again\n";
  const auto added =
      UpdateCatalogue(cluster_.SocketUri(), UpdateKind::kAdd, (dir_ / "added.tsv").string());
  ASSERT_TRUE(added) << added.reason();
  const auto awaited = [&](const auto& get, const auto& wanted) {
    auto got = get();
    for (int i = 0; i < 100 && got != wanted; ++i) {
      std::this_thread::sleep_for(100ms);
      got = get();
    }
    return got;
  };
  EXPECT_EQ(awaited([&] { return Search(service.port(), "metropolis"); },
                    std::make_pair(200, std::size_t{2})),
            std::make_pair(200, std::size_t{2}));
  const auto health = [&] {
    httplib::Client client("127.0.0.1", service.port());
    const auto res = client.Get("/healthz");
    return res ? res->body : std::string();
  };
  EXPECT_EQ(awaited(health, std::string("5\n")), "5\n");
  EXPECT_EQ(service.Stop(SIGTERM), 0);
  EXPECT_EQ(service.stderrText().find("LISTEN"), std::string::npos) << service.stderrText();
}

TEST_F(PostgresServerTest, HealthSaysWhetherTheDatabaseAnswers) {
  Load();
  // An entry gone from the middle: the count is the number of entries, not the last position.
  std::ofstream(dir_ / "gone.txt") << "BBBB\n";
  const auto removed =
      UpdateCatalogue(cluster_.SocketUri(), UpdateKind::kRemove, (dir_ / "gone.txt").string());
  ASSERT_TRUE(removed) << removed.reason();
  ASSERT_EQ(cluster_.Sql("xyx", "SELECT count(*) FROM films"), "3") << cluster_.error();
  ServiceProcess service;
  ASSERT_TRUE(
      service.Start({"--db", cluster_.TcpUri(PostgresCluster::kPassword), "--search-threads", "2"}))
      << service.stderrText();
  const auto health = [&] {
    httplib::Client client("127.0.0.1", service.port());
    client.set_read_timeout(10, 0);
    const auto res = client.Get("/healthz");
    return res ? std::make_pair(res->status, res->body) : std::make_pair(0, std::string());
  };
  // Answers are kept for a second: the change shows within a few.
  const auto awaited = [&](int status) {
    std::pair<int, std::string> got;
    for (int i = 0; i < 100 && got.first != status; ++i) {
      if (i > 0) std::this_thread::sleep_for(100ms);
      got = health();
    }
    return got;
  };
  EXPECT_EQ(health(), std::make_pair(200, std::string("3\n")));

  ASSERT_TRUE(cluster_.Pause()) << cluster_.error();
  const auto down = awaited(503);
  EXPECT_EQ(down.first, 503);
  EXPECT_EQ(down.second.rfind("the catalogue does not answer: ", 0), 0u) << down.second;
  EXPECT_NE(down.second.find("connection"), std::string::npos) << down.second;
  EXPECT_EQ(down.second.find(PostgresCluster::kPassword), std::string::npos) << down.second;

  ASSERT_TRUE(cluster_.Resume()) << cluster_.error();
  EXPECT_EQ(awaited(200), std::make_pair(200, std::string("3\n")));
  EXPECT_EQ(service.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace xyx::service
