// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace xyx::service {
namespace {

// Nothing, with `error` set, for a usage error.
std::optional<OptionsResult> Parse(std::vector<const char*> args, ServiceOptions& options,
                                   std::string& error) {
  args.insert(args.begin(), "xiyingxia-service");
  const auto parsed = ParseOptions(static_cast<int>(args.size()), args.data(), options);
  if (!parsed) {
    error = parsed.reason();
    return std::nullopt;
  }
  return *parsed;
}

TEST(Options, ReadsEveryOptionAndKeepsTheDefaultsOtherwise) {
  ServiceOptions options;
  std::string error;
  ASSERT_EQ(Parse({}, options, error), OptionsResult::kRun);
  EXPECT_EQ(options.limits.headTimeout, std::chrono::seconds(10));
  EXPECT_EQ(options.limits.maxHeaderBytes, 64u * 1024);
  EXPECT_EQ(options.limits.maxHeaderFields, 100u);
  EXPECT_EQ(options.limits.maxBodyBytes, 1024u * 1024);
  EXPECT_EQ(options.limits.idleTimeout, std::chrono::seconds(30));
  EXPECT_EQ(options.limits.maxConnections, 10000u);

  ASSERT_EQ(Parse({"--host",
                   "::1",
                   "--port",
                   "0",
                   "--db",
                   "c.sqlite",
                   "--import",
                   "c.tsv",
                   "--limit",
                   "1000000",
                   "--build-only",
                   "--access-log",
                   "--verbose",
                   "--head-timeout",
                   "0.5",
                   "--idle-timeout",
                   "2",
                   "--max-header-bytes",
                   "1024",
                   "--max-header-fields",
                   "7",
                   "--max-body-bytes",
                   "99",
                   "--max-connections",
                   "3",
                   "--search-threads",
                   "5",
                   "--users",
                   "users.txt",
                   "--rate",
                   "20",
                   "--proxy-protocol"},
                  options, error),
            OptionsResult::kRun)
      << error;
  EXPECT_EQ(options.host, "::1");
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.limit, 1000000);
  EXPECT_TRUE(options.buildOnly && options.accessLog && options.verbose);
  EXPECT_EQ(options.limits.headTimeout, std::chrono::milliseconds(500));
  EXPECT_EQ(options.limits.idleTimeout, std::chrono::seconds(2));
  EXPECT_EQ(options.limits.maxHeaderBytes, 1024u);
  EXPECT_EQ(options.limits.maxHeaderFields, 7u);
  EXPECT_EQ(options.limits.maxBodyBytes, 99u);
  EXPECT_EQ(options.limits.maxConnections, 3u);
  EXPECT_EQ(options.searchThreads, 5u);
  EXPECT_EQ(options.users, "users.txt");
  EXPECT_EQ(options.rate, 20);
  EXPECT_TRUE(options.proxyProtocol);
  EXPECT_FALSE(options.hashPassword);
}

TEST(Options, UsageErrors) {
  const std::vector<std::vector<const char*>> rows = {
      {"--build-only"},  // would build into a directory removed at once
      {"--build-only", "--import", "c.tsv"},
      {"--port"},
      {"--port", "65536"},
      {"--port", "80x"},
      {"--limit", "0"},
      {"--limit", "-5"},
      {"--head-timeout", "0"},
      {"--idle-timeout", "nan"},
      {"--max-connections", ""},
      {"--search-threads", "0"},
      {"--rate", "0"},
      {"--rate", "1.5"},
      {"--users", ""},
      {"--frobnicate", "1"},
      {"stray"},
  };
  for (const auto& row : rows) {
    ServiceOptions options;
    std::string error;
    EXPECT_EQ(Parse(row, options, error), std::nullopt) << row[0];
    EXPECT_FALSE(error.empty()) << row[0];
  }
}

}  // namespace
}  // namespace xyx::service
