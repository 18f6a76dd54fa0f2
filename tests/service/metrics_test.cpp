// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// GET /metrics on a real service process: the exposition parses, and its counters follow what
// clients did.
#include <httplib.h>

#include <map>
#include <regex>
#include <sstream>

#include "core/search/protocol.h"
#include "raw_client.h"
#include "service_fixture.h"

namespace xyx::service {
namespace {

using namespace std::chrono_literals;

// Every sample by its name and labels as written ("name{a=\"b\"}"); a line that is neither a
// sample nor a HELP or TYPE comment fails the test.
std::map<std::string, double> Samples(const std::string& text) {
  static const std::regex kComment(R"(# (HELP|TYPE) [a-zA-Z_:][a-zA-Z0-9_:]* .+)");
  static const std::regex kType(R"(# TYPE \S+ (counter|gauge|histogram|summary|untyped))");
  static const std::regex kSample(
      R"(([a-zA-Z_:][a-zA-Z0-9_:]*(\{[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*"(,[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*")*\})?) (-?[0-9.e+-]+|\+Inf|NaN))");
  std::map<std::string, double> samples;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.rfind("# TYPE", 0) == 0) {
      EXPECT_TRUE(std::regex_match(line, kType)) << line;
    } else if (line.rfind('#', 0) == 0) {
      EXPECT_TRUE(std::regex_match(line, kComment)) << line;
    } else if (std::regex_match(line, m, kSample)) {
      EXPECT_EQ(samples.count(m[1]), 0u) << "repeated: " << line;
      samples[m[1]] = std::stod(m[4]);
    } else {
      ADD_FAILURE() << "not a sample: " << line;
    }
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n');
  return samples;
}

class MetricsTest : public CatalogueFixture {};

TEST_F(MetricsTest, CountsSearchesRowsRefusalsAndTheCatalogue) {
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", db_, "--head-timeout", "0.3"})) << service.stderrText();
  httplib::Client client("127.0.0.1", service.port());
  const std::string path(kServicePath);

  const auto scrape = [&] {
    const auto res = client.Get("/metrics");
    EXPECT_TRUE(res);
    if (!res) return std::map<std::string, double>();
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    return Samples(res->body);
  };

  auto before = scrape();
  EXPECT_EQ(before["xiyingxia_searches_total{outcome=\"ok\"}"], 0);
  EXPECT_EQ(before["xiyingxia_catalogue_entries"], 4);
  EXPECT_EQ(before["xiyingxia_catalogue_up"], 1);
  EXPECT_GE(before["xiyingxia_open_connections"], 1);

  // Two answered searches (4 rows and 1), one call that is not XML, one head too large, one
  // client that never finishes its head.
  for (const char* keyword : {"", "metropolis"}) {
    const auto res = client.Post(path, BuildSearchRequest(LocalView(keyword)).str(), "text/xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  const auto fault = client.Post(path, "<not-soap", "text/xml");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->status, 500);
  {
    RawClient raw(service.port());
    ASSERT_TRUE(
        raw.Send("GET /healthz HTTP/1.1\r\nX: " + std::string(70 * 1024, 'a') + "\r\n\r\n"));
    EXPECT_EQ(StatusOf(raw.ReceiveUntilClosed(5s)), 431);
  }
  {
    RawClient raw(service.port());
    ASSERT_TRUE(raw.Send("GET /healthz HTTP/1.1\r\n"));
    EXPECT_EQ(StatusOf(raw.ReceiveUntilClosed(10s)), 408);
  }

  auto after = scrape();
  EXPECT_EQ(after["xiyingxia_searches_total{outcome=\"ok\"}"], 2);
  EXPECT_EQ(after["xiyingxia_searches_total{outcome=\"fault\"}"], 1);
  EXPECT_EQ(after["xiyingxia_searches_total{outcome=\"denied\"}"], 0);
  EXPECT_EQ(after["xiyingxia_result_rows_total"], 5);
  EXPECT_EQ(after["xiyingxia_refused_total{reason=\"header\"}"], 1);
  EXPECT_EQ(after["xiyingxia_refused_total{reason=\"connections\"}"], 0);
  EXPECT_EQ(after["xiyingxia_timeouts_total{phase=\"head\"}"], 1);

  // The histogram: cumulative buckets ending in +Inf, which equals the count of answered
  // searches; the sum is positive.
  const std::string h = "xiyingxia_search_duration_seconds";
  double previous = 0;
  for (const char* le : {"0.0005", "0.001", "0.0025", "0.005", "0.01", "0.025", "0.05", "0.1",
                         "0.25", "0.5", "1", "2.5", "5", "10", "+Inf"}) {
    const std::string key = h + "_bucket{le=\"" + le + "\"}";
    ASSERT_EQ(after.count(key), 1u) << key;
    EXPECT_GE(after[key], previous) << key;
    previous = after[key];
  }
  EXPECT_EQ(previous, 2);
  EXPECT_EQ(after[h + "_count"], 2);
  EXPECT_GT(after[h + "_sum"], 0);

  EXPECT_EQ(service.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace xyx::service
