// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --rate and --proxy-protocol on a real service process: clients told apart by their address,
// from the socket or from the PROXY header a load balancer writes.
#include <httplib.h>

#include <regex>

#include "raw_client.h"
#include "service/http/rate_limit.h"
#include "service_fixture.h"

namespace xyx::service {
namespace {

using namespace std::chrono_literals;

// The replies to `count` search calls sent at once on one connection.
std::vector<std::string> PipelinedSearches(RawClient& client, int count,
                                           const std::string& first = {}) {
  std::string bytes = first;
  for (int i = 0; i < count; ++i) bytes += SearchRequest("kid");
  EXPECT_TRUE(client.Send(bytes));
  std::vector<std::string> replies;
  for (int i = 0; i < count; ++i) replies.push_back(client.ReceiveReply(10s));
  return replies;
}

std::string ProxyV2(unsigned command, unsigned family, const std::string& addresses) {
  std::string header("\r\n\r\n\0\r\nQUIT\n", 12);
  header += static_cast<char>(0x20 | command);
  header += static_cast<char>(family);
  header += static_cast<char>(addresses.size() >> 8);
  header += static_cast<char>(addresses.size() & 0xFF);
  return header + addresses;
}

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";

TEST(RateLimiter, RefillsAtTheRateAndKeepsItsTableBounded) {
  RateLimiter limiter(2, 3);
  const auto t0 = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
  const auto key = [](std::uint8_t n) {
    return KeyOf(boost::asio::ip::make_address_v4(0x0A000000u + n));
  };
  EXPECT_EQ(limiter.Take(key(1), t0), 0);
  EXPECT_EQ(limiter.Take(key(1), t0), 0);
  EXPECT_EQ(limiter.Take(key(1), t0), 1);
  EXPECT_EQ(limiter.Take(key(1), t0 + 499ms), 1);
  EXPECT_EQ(limiter.Take(key(1), t0 + 500ms), 0);  // one token back after half a second
  // Three clients fill the table; a fourth within the same second waits, as the table may not
  // grow; once the others have been quiet for a second their buckets make room.
  EXPECT_EQ(limiter.Take(key(2), t0 + 600ms), 0);
  EXPECT_EQ(limiter.Take(key(3), t0 + 600ms), 0);
  EXPECT_EQ(limiter.Take(key(4), t0 + 700ms), 1);
  EXPECT_EQ(limiter.clients(), 3u);
  EXPECT_EQ(limiter.Take(key(4), t0 + 1600ms), 0);
  EXPECT_EQ(limiter.clients(), 1u);
  // IPv6 clients count by their /64; an IPv4-mapped address is the IPv4 client.
  EXPECT_EQ(KeyOf(boost::asio::ip::make_address("2001:db8:1:2::1")),
            KeyOf(boost::asio::ip::make_address("2001:db8:1:2:ffff::9")));
  EXPECT_NE(KeyOf(boost::asio::ip::make_address("2001:db8:1:2::1")),
            KeyOf(boost::asio::ip::make_address("2001:db8:1:3::1")));
  EXPECT_EQ(KeyOf(boost::asio::ip::make_address("::ffff:10.0.0.1")), key(1));
}

class RateLimitTest : public CatalogueFixture {};

TEST_F(RateLimitTest, EachClientAddressHasItsOwnRate) {
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", db_, "--rate", "1"})) << service.stderrText();

  RawClient first(service.port(), "127.0.0.1");
  ASSERT_TRUE(first.connected());
  const auto replies = PipelinedSearches(first, 5);
  EXPECT_EQ(StatusOf(replies[0]), 200);
  int limited = 0;
  for (const std::string& reply : replies) {
    if (StatusOf(reply) != 429) continue;
    ++limited;
    std::smatch retry;
    ASSERT_TRUE(std::regex_search(reply, retry, std::regex("\r\nRetry-After: ([0-9]+)\r\n")))
        << reply;
    EXPECT_GE(std::stoi(retry[1]), 1);
    EXPECT_NE(reply.find("<faultstring>too many searches: at most 1 a second</faultstring>"),
              std::string::npos);
  }
  // Five searches in far less than four seconds: most are over the rate.
  EXPECT_GE(limited, 1);

  // Another address, at once: its own bucket. The connection of the first stays usable, and
  // what is not a search is not counted.
  RawClient second(service.port(), "127.0.0.2");
  ASSERT_TRUE(second.connected());
  EXPECT_EQ(StatusOf(PipelinedSearches(second, 1)[0]), 200);
  ASSERT_TRUE(first.Send(kHealth));
  EXPECT_EQ(StatusOf(first.ReceiveReply(5s)), 200);

  httplib::Client client("127.0.0.1", service.port());
  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("xiyingxia_searches_total{outcome=\"rate_limited\"} " +
                               std::to_string(limited) + "\n"),
            std::string::npos)
      << metrics->body;

  // Without --proxy-protocol a PROXY header is no request at all.
  for (const std::string& header :
       {std::string("PROXY TCP4 10.1.2.3 127.0.0.1 40000 8080\r\n"),
        ProxyV2(1, 0x11, std::string("\x0A\x01\x02\x03\x7F\x00\x00\x01\x9C\x40\x1F\x90", 12))}) {
    RawClient raw(service.port());
    ASSERT_TRUE(raw.Send(header + kHealth));
    EXPECT_EQ(StatusOf(raw.ReceiveUntilClosed(5s)), 400);
  }
  EXPECT_EQ(service.Stop(SIGTERM), 0);
}

TEST_F(RateLimitTest, BehindABalancerTheClientIsThePROXYHeaders) {
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", db_, "--rate", "1", "--proxy-protocol", "--access-log"}))
      << service.stderrText();

  // One real address (127.0.0.1) for every client below.
  {
    RawClient balancer(service.port());
    const auto replies =
        PipelinedSearches(balancer, 2, "PROXY TCP4 10.1.2.3 127.0.0.1 40000 8080\r\n");
    EXPECT_EQ(StatusOf(replies[0]), 200);
    EXPECT_EQ(StatusOf(replies[1]), 429);
  }
  {
    RawClient balancer(service.port());
    EXPECT_EQ(
        StatusOf(PipelinedSearches(balancer, 1, "PROXY TCP4 10.9.9.9 127.0.0.1 40001 8080\r\n")[0]),
        200);
  }
  struct Row {
    std::string header;
    int status;
  };
  const std::string v6(
      "\x20\x01\x0d\xb8\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x9C\x41\x1F\x90",
      36);
  const Row rows[] = {
      {ProxyV2(1, 0x11, std::string("\x0A\x04\x05\x06\x7F\x00\x00\x01\x9C\x40\x1F\x90", 12)), 200},
      {ProxyV2(1, 0x21, v6), 200},
      {ProxyV2(0, 0x00, ""), 200},  // the balancer's own health check
      {"PROXY UNKNOWN\r\n", 200},
      {"", 400},  // no header
      {"PROXY TCP4 10.1.2.999 127.0.0.1 40000 8080\r\n", 400},
      {"PROXY TCP6 10.1.2.3 127.0.0.1 40000 8080\r\n", 400},
      {"PROXY TCP4 10.1.2.3 127.0.0.1 40000\r\n", 400},
      {"PROXY TCP4 " + std::string(120, '1') + "\r\n", 400},
      {ProxyV2(1, 0x11, "short"), 400},
      {ProxyV2(7, 0x11, std::string(12, '\0')), 400},
  };
  for (const Row& row : rows) {
    RawClient raw(service.port());
    // Sent in two pieces: the header may arrive split.
    const std::size_t cut = std::min<std::size_t>(7, row.header.size());
    ASSERT_TRUE(raw.Send(row.header.substr(0, cut)));
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(raw.Send(row.header.substr(cut) + kHealth));
    EXPECT_EQ(StatusOf(raw.ReceiveReply(5s)), row.status) << row.header;
  }

  ASSERT_EQ(service.Stop(SIGTERM), 0);
  const std::string log = service.stderrText();
  for (const char* client : {"10.1.2.3", "10.9.9.9", "10.4.5.6", "2001:db8::7"}) {
    EXPECT_NE(log.find(std::string("\n") + client + " - - ["), std::string::npos) << client << "\n"
                                                                                  << log;
  }
  // The health check's and UNKNOWN's connections keep the address they came from.
  EXPECT_NE(log.find("\n127.0.0.1 - - ["), std::string::npos) << log;
}

}  // namespace
}  // namespace xyx::service
