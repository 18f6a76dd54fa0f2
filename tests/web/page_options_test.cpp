// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The original page-access arguments and what they mean, translated in one place.

#include "core/web/page_options.h"

#include <gtest/gtest.h>

#include <cmath>

namespace xyx {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Checks how the seconds argument maps to every time limit, one row per case.
TEST(PageArguments, TimeoutSecondsFollowTheTimeLimitTable) {
  struct Row {
    float timeoutSeconds;
    bool keep;
    milliseconds sendAndReceive;  // the default receive limit is 60 s, send 120 s
    seconds wait;
  };
  // Values below 1, including NaN and negatives other than -1, get the defaults; huge values are
  // clamped to INT32_MAX.
  const Row rows[] = {
      {-1.0f, true, milliseconds(0), seconds(120)},
      {-1.00000001f, true, milliseconds(0), seconds(120)},  // within the tolerance of -1
      {-0.5f, false, milliseconds(0), seconds(120)},
      {0.0f, false, milliseconds(0), seconds(120)},
      {0.99f, false, milliseconds(0), seconds(120)},
      {std::nanf(""), false, milliseconds(0), seconds(120)},
      {1.0f, false, milliseconds(1000), seconds(1)},
      {1.5f, false, milliseconds(1500), seconds(1)},
      {2.0f, false, milliseconds(2000), seconds(2)},
      {1e12f, false, milliseconds(INT32_MAX), seconds(INT32_MAX)},
  };
  for (const Row& r : rows) {
    // Only the seconds argument is given, so every other option keeps its default.
    const TimeLimits limits = WithPageArguments({}, r.timeoutSeconds).limits;
    EXPECT_EQ(limits.keepObjectLimits, r.keep) << r.timeoutSeconds;
    // The resolve and connect limits stay at 10 s in every row.
    EXPECT_EQ(limits.resolve, milliseconds(10000)) << r.timeoutSeconds;
    EXPECT_EQ(limits.connect, milliseconds(10000)) << r.timeoutSeconds;
    // A zero in the row marks the default send and receive limits, which differ from each other.
    if (r.sendAndReceive.count() == 0) {
      EXPECT_EQ(limits.send, milliseconds(120000)) << r.timeoutSeconds;
      EXPECT_EQ(limits.receive, milliseconds(60000)) << r.timeoutSeconds;
    } else {
      EXPECT_EQ(limits.send, r.sendAndReceive) << r.timeoutSeconds;
      EXPECT_EQ(limits.receive, r.sendAndReceive) << r.timeoutSeconds;
    }
    // The wait counts whole seconds, so 1.5 gives a wait of 1 s.
    EXPECT_EQ(limits.wait, r.wait) << r.timeoutSeconds;
  }
  // TimeLimitsFor gives the same receive limit as the seconds argument does.
  EXPECT_EQ(TimeLimitsFor(seconds(3)).receive, milliseconds(3000));
}

TEST(PageArguments, ProxyTextAndEncodingNumbers) {
  struct ProxyRow {
    std::optional<LocalText> proxy;
    ProxyChoice choice;
    std::string server;
  };
  // Only "IE" in capitals selects the current user's setting; "ie" is taken as a proxy name.
  const ProxyRow proxies[] = {
      {std::nullopt, ProxyChoice::Unchanged, ""},
      {LocalText("-1"), ProxyChoice::Unchanged, ""},
      {LocalText(""), ProxyChoice::Defaults, ""},
      {LocalText("IE"), ProxyChoice::CurrentUser, ""},
      {LocalText("ie"), ProxyChoice::Named, "ie"},
      {LocalText("p:3128"), ProxyChoice::Named, "p:3128"},
  };
  for (const ProxyRow& r : proxies) {
    // The stale proxy server is kept only when a new name replaces it; every other choice empties
    // it.
    const PageOptions options = WithPageArguments({.proxyServer = LocalText("stale")}, 0, r.proxy);
    EXPECT_EQ(options.proxy, r.choice) << r.proxy.value_or(LocalText("(none)"));
    EXPECT_EQ(options.proxyServer, r.server) << r.proxy.value_or(LocalText("(none)"));
  }

  EXPECT_EQ(WithPageArguments({}, 0, std::nullopt, -2).reply, ReplyText::ObjectText);
  EXPECT_EQ(WithPageArguments({}, 0, std::nullopt, -1).reply, ReplyText::RawBytes);
  // Any number from 0 up is taken as the encoding, and the reply is decoded with it.
  for (const int kind : {0, 2, 5, 9}) {
    const PageOptions options = WithPageArguments({}, 0, std::nullopt, kind);
    EXPECT_EQ(options.reply, ReplyText::Decoded);
    EXPECT_EQ(static_cast<int>(options.encoding), kind);
  }
  // Everything else stays as given.
  const PageOptions kept = WithPageArguments({.url = LocalText("u"), .synchronous = true}, 2);
  EXPECT_EQ(kept.url, "u");
  EXPECT_TRUE(kept.synchronous);
}

}  // namespace
}  // namespace xyx
