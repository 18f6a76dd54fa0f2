// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/http_request.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/test_servers.h"

namespace xyx {
namespace {

using test::Clock;
using test::HttplibServer;
using test::OkResponse;
using test::RawServer;
using test::SecondsSince;

class HttpRequestTest : public ::testing::Test {
 protected:
  // The proxy variables are removed so requests go straight to the local test servers; then five
  // routes are served: a header plus body, a reply after 400 ms, a redirect carrying its own
  // header, a redirect to itself, and a body declared as gbk.
  void SetUp() override {
    for (const char* v : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
      ::unsetenv(v);
    }
    http_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-One", "1");
      res.set_content("hello", "text/plain");
    });
    http_.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      res.set_content("late", "text/plain");
    });
    http_.server().Get("/hop", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Hop", "yes");
      res.set_redirect("/hello");
    });
    http_.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop");
    });
    http_.server().Get("/gbk", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("\xD6\xD0", "text/plain; charset=gbk");
    });
    http_.Start();
  }
  HttplibServer http_;
};

TEST_F(HttpRequestTest, SynchronousExchangeAndResponseReads) {
  HttpRequest r;
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/hello"))));
  ASSERT_TRUE(r.Send());
  EXPECT_EQ(r.Status(), 200);
  EXPECT_EQ(r.StatusText(), "OK");
  // The same five bytes come back as raw bytes, as local text and as a byte Variant.
  EXPECT_EQ(r.ResponseBody(), "hello");
  EXPECT_EQ(r.ResponseText(), "hello");
  EXPECT_EQ(r.ResponseStream(), Variant(VariantBytes{RawBytes("hello")}));
  // Header names match without regard to case.
  EXPECT_EQ(r.GetResponseHeader("x-ONE"), "1");
  const std::string all = r.GetAllResponseHeaders().str();
  EXPECT_NE(all.find("X-One: 1\r\n"), std::string::npos);
  // Every header line, the last included, ends in CRLF, and the status line is left out.
  EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
  EXPECT_EQ(all.find("HTTP/1.1"), std::string::npos);
}

TEST_F(HttpRequestTest, ResponseTextFollowsTheDeclaredCharset) {
  HttpRequest r;
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/gbk"))));
  ASSERT_TRUE(r.Send());
  // The gbk body comes back as the same two bytes, 中 in local text.
  EXPECT_EQ(r.ResponseText(), "\xD6\xD0");
}

TEST_F(HttpRequestTest, AsyncWaitTimesOutWithoutAbortingAndCallsTheHook) {
  HttpRequest r;
  int hookCalls = 0;
  r.SetWaitHook([&] { ++hookCalls; });
  // The third argument makes the request asynchronous, so Send returns before the 400 ms answer
  // and WaitForResponse does the waiting.
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/slow")), true));
  ASSERT_TRUE(r.Send());
  // A zero wait returns false at once and leaves the request running, as the later wait shows.
  EXPECT_FALSE(r.WaitForResponse(0));
  // Incomplete: the response reads are empty.
  EXPECT_EQ(r.Status(), 0);
  EXPECT_EQ(r.ResponseBody(), "");
  EXPECT_EQ(r.GetAllResponseHeaders(), "");
  // Five seconds covers the 400 ms delay, and the hook must have run at least five times during
  // the waits.
  EXPECT_TRUE(r.WaitForResponse(5));
  EXPECT_EQ(r.ResponseBody(), "late");
  EXPECT_GE(hookCalls, 5);
  EXPECT_TRUE(r.WaitForResponse(0));
}

TEST_F(HttpRequestTest, AbortFromTheHookEndsTheWait) {
  HttpRequest r;
  // The hook aborts from inside the wait, so it ends within a second with no body instead of
  // waiting out the delay.
  r.SetWaitHook([&] { r.Abort(); });
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/slow")), true));
  ASSERT_TRUE(r.Send());
  const auto start = Clock::now();
  EXPECT_FALSE(r.WaitForResponse(5));
  EXPECT_LT(SecondsSince(start), 1.0);
  EXPECT_EQ(r.ResponseBody(), "");
  // The object is usable again.
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/hello"))));
  ASSERT_TRUE(r.Send());
  EXPECT_EQ(r.ResponseBody(), "hello");
}

TEST_F(HttpRequestTest, MinusOneLiftsTheLimitOfItsStep) {
  HttpRequest r;
  // "/slow" answers after 400 ms: a receive limit of 200 ms ends it.
  ASSERT_TRUE(r.SetTimeouts(0, 0, 0, 200));
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/slow"))));
  EXPECT_FALSE(r.Send());
  // The failure is reported as TimedOut, not as a general failure.
  EXPECT_EQ(r.LastOutcome(), HttpOutcome::TimedOut);
  EXPECT_EQ(r.ExpiredLimit(), std::chrono::milliseconds(200));  // the limit that ran out
  // With -1 in all four places no limit applies, and the 400 ms reply arrives.
  ASSERT_TRUE(r.SetTimeouts(-1, -1, -1, -1));
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/slow"))));
  EXPECT_TRUE(r.Send());
  EXPECT_EQ(r.ResponseBody(), "late");
  // Below -1 is no limit at all: the call is refused and the limits stay.
  ASSERT_TRUE(r.SetTimeouts(0, 0, 0, 200));
  EXPECT_FALSE(r.SetTimeouts(0, 0, 0, -2));
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/slow"))));
  // The refused call left 200 in place, so the slow reply still times out.
  EXPECT_FALSE(r.Send());
}

TEST_F(HttpRequestTest, AFailingPollEndsTheRequestInsteadOfSpinning) {
  // The server accepts and never answers, so only a failing poll can end the wait before its five
  // seconds.
  RawServer silent([](const RawServer::Connection& c, const std::string&) { c.WaitForClose(); });
  const std::string url = silent.Url("/");
  // In a child: the descriptor limit applies to the whole process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HttpRequest r;
    // Open and Send run before the limit is lowered, so the connection exists before no room is
    // left for new descriptors.
    if (!r.Open("GET", LocalView(url), true) || !r.Send()) ::_exit(10);
    // poll() refuses more descriptors than the limit allows, and libcurl polls two.
    const rlimit one{1, 1};
    if (::setrlimit(RLIMIT_NOFILE, &one) != 0) ::_exit(11);
    const auto start = Clock::now();
    const bool done = r.WaitForResponse(5);
    // A true result or any outcome but Failed exits 12; returning within two seconds, far under
    // the five-second wait, shows the loop did not keep spinning.
    if (done || r.LastOutcome() != HttpOutcome::Failed) ::_exit(12);
    ::_exit(SecondsSince(start) < 2.0 ? 0 : 13);
  }
  int status = 0;
  // The parent reaps the child and reads its exit code, mapped in the message below.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no send, 11: no limit, 12: not failed, 13: spun";
}

TEST_F(HttpRequestTest, RedirectsOnAndOffAndHeadersOfTheLastResponseOnly) {
  HttpRequest r;
  // Redirects are on by default and read back as a bool Variant.
  EXPECT_EQ(r.Option(HttpRequest::kOptionEnableRedirects), Variant(true));
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/hop"))));
  ASSERT_TRUE(r.Send());
  EXPECT_EQ(r.ResponseBody(), "hello");
  // After following, only the final response's headers remain, so neither X-Hop nor Location
  // shows.
  EXPECT_EQ(r.GetResponseHeader("X-Hop"), "");
  EXPECT_EQ(r.GetResponseHeader("Location"), "");

  // An int32 zero switches redirects off, and reading back gives bool false.
  ASSERT_TRUE(r.SetOption(HttpRequest::kOptionEnableRedirects, std::int32_t{0}));
  EXPECT_EQ(r.Option(HttpRequest::kOptionEnableRedirects), Variant(false));
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/hop"))));
  ASSERT_TRUE(r.Send());
  // With redirects off the 302 itself is the response, with its Location and X-Hop headers.
  EXPECT_EQ(r.Status(), 302);
  EXPECT_EQ(r.GetResponseHeader("Location"), "/hello");
  EXPECT_EQ(r.GetResponseHeader("X-Hop"), "yes");

  // More than ten hops fail.
  ASSERT_TRUE(r.SetOption(HttpRequest::kOptionEnableRedirects, true));
  // Redirects were switched back on with a bool; the endless /loop exceeds the hop limit, Send
  // fails and no status remains.
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/loop"))));
  EXPECT_FALSE(r.Send());
  EXPECT_EQ(r.Status(), 0);
}

TEST_F(HttpRequestTest, OtherOptionsAreStoredAndReadBack) {
  HttpRequest r;
  constexpr int kSsl = HttpRequest::kOptionSslErrorIgnoreFlags;
  // All four certificate errors, the number the original takes.
  constexpr std::int32_t kAll = HttpRequest::kIgnoreUnknownAuthority |
                                HttpRequest::kIgnoreWrongUsage | HttpRequest::kIgnoreNameMismatch |
                                HttpRequest::kIgnoreExpired;
  static_assert(kAll == 13056);
  // The unset option reads back as an empty Variant; once set, the int32 value is stored as given.
  EXPECT_EQ(r.Option(kSsl), Variant());
  ASSERT_TRUE(r.SetOption(kSsl, kAll));
  EXPECT_EQ(r.Option(kSsl), Variant(std::int32_t{13056}));
  // String options are stored as local text and come back as a LocalText Variant.
  ASSERT_TRUE(r.SetOption(HttpRequest::kOptionUserAgentString, LocalText("agent")));
  EXPECT_EQ(r.Option(HttpRequest::kOptionUserAgentString), Variant(LocalText("agent")));
}

TEST_F(HttpRequestTest, CallsOutOfOrderOrOutsideHttpFail) {
  HttpRequest r;
  // Send, SetRequestHeader and WaitForResponse all fail before any Open.
  EXPECT_FALSE(r.Send());
  EXPECT_FALSE(r.SetRequestHeader("A", LocalView("b")));
  EXPECT_FALSE(r.WaitForResponse(0));
  // Only http and https URLs with a scheme open, and a method containing a space is refused.
  EXPECT_FALSE(r.Open("GET", LocalView("ftp://127.0.0.1/x")));
  EXPECT_FALSE(r.Open("GET", LocalView("file:///etc/passwd")));
  EXPECT_FALSE(r.Open("GET", LocalView("127.0.0.1/x")));
  EXPECT_FALSE(r.Open("BAD METHOD", LocalView(http_.Url("/hello"))));
  ASSERT_TRUE(r.Open("GET", LocalView(http_.Url("/hello"))));
  // A value holding CRLF or a name holding a space would add or break header lines, so both are
  // refused.
  EXPECT_FALSE(r.SetRequestHeader("X", LocalView("a\r\nInjected: 1")));
  EXPECT_FALSE(r.SetRequestHeader("Bad Name", LocalView("v")));
  // A third argument of 7 is refused, and so is a named proxy with an empty name;
  // SetAutoLogonPolicy(0) is accepted.
  EXPECT_FALSE(r.SetCredentials(LocalView("u"), LocalView("p"), 7));
  EXPECT_FALSE(r.SetProxy(HttpRequest::kProxyNamed, LocalView("")));
  EXPECT_TRUE(r.SetAutoLogonPolicy(0));
}

TEST_F(HttpRequestTest, NeverRedirectsFromHttpsDownToHttp) {
  httplib::SSLServer tls(XYX_WEB_TEST_DATA "/test_cert.pem", XYX_WEB_TEST_DATA "/test_key.pem");
  tls.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  tls.Get("/same",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/secure"); });
  const std::string plain = http_.Url("/hello");
  tls.Get("/down",
          [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
  // The TLS server binds to any free loopback port and listens on its own thread; the loop below
  // waits until it runs so the first request does not race it.
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = "https://127.0.0.1:" + std::to_string(port);

  HttpRequest r;
  // The test certificate is self-signed: refused until its errors are ignored.
  ASSERT_TRUE(r.Open("GET", LocalView(base + "/secure")));
  EXPECT_FALSE(r.Send());
  // 13056 is the same four-flag value as kAll in the options test.
  ASSERT_TRUE(r.SetOption(HttpRequest::kOptionSslErrorIgnoreFlags, std::int32_t{13056}));
  ASSERT_TRUE(r.Open("GET", LocalView(base + "/secure")));
  ASSERT_TRUE(r.Send());
  EXPECT_EQ(r.ResponseBody(), "secure");
  // A redirect that stays on https is followed.
  ASSERT_TRUE(r.Open("GET", LocalView(base + "/same")));
  ASSERT_TRUE(r.Send());
  EXPECT_EQ(r.ResponseBody(), "secure");
  ASSERT_TRUE(r.Open("GET", LocalView(base + "/down")));
  // The redirect to the plain-http URL is refused, so Send fails with no body and no status.
  EXPECT_FALSE(r.Send());
  EXPECT_EQ(r.ResponseBody(), "");
  EXPECT_EQ(r.Status(), 0);

  // stop() makes listen_after_bind return, which join needs before the thread can end.
  tls.stop();
  thread.join();
}

TEST_F(HttpRequestTest, BasicCredentials) {
  // RawServer answers with a fixed OK response and keeps each raw request for inspection.
  RawServer raw(
      [](const RawServer::Connection& c, const std::string&) { c.Write(OkResponse("ok")); });
  HttpRequest r;
  ASSERT_TRUE(r.Open("GET", LocalView(raw.Url("/"))));
  // Basic credentials join user and password with a colon; this password holds one too, and the
  // exact header below checks it is passed unchanged.
  ASSERT_TRUE(r.SetCredentials(LocalView("user"), LocalView("pa:ss")));
  ASSERT_TRUE(r.Send());
  ASSERT_EQ(raw.requests().size(), 1u);
  EXPECT_NE(raw.requests()[0].find("Authorization: Basic dXNlcjpwYTpzcw==\r\n"), std::string::npos);
}

TEST_F(HttpRequestTest, BodyCapFailsTheRequest) {
  HttplibServer big;
  big.server().Get("/n", [](const httplib::Request& req, httplib::Response& res) {
    // Blocks are at most 1 MiB; for size=1001 the min gives 1001, so a single block is written and
    // done() follows.
    const std::size_t n = std::stoul(req.get_param_value("size"));
    // Chunked, so that only the running count can stop it.
    res.set_chunked_content_provider(
        "application/octet-stream",
        [n, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
          const std::string block(std::min<std::size_t>(1 << 20, n - sent), 'x');
          sent += block.size();
          sink.write(block.data(), block.size());
          if (sent == n) sink.done();
          return true;
        });
  });
  big.Start();
  HttpRequest r;
  r.SetMaxBodyBytes(1000);
  // The cap is inclusive: exactly 1000 bytes succeed, and 1001 fail.
  ASSERT_TRUE(r.Open("GET", LocalView(big.Url("/n?size=1000"))));
  EXPECT_TRUE(r.Send());
  EXPECT_EQ(r.ResponseBody().size(), 1000u);
  ASSERT_TRUE(r.Open("GET", LocalView(big.Url("/n?size=1001"))));
  EXPECT_FALSE(r.Send());
  // A capped request leaves no body and status 0.
  EXPECT_EQ(r.ResponseBody(), "");
  EXPECT_EQ(r.Status(), 0);

  EXPECT_EQ(r.LastOutcome(), HttpOutcome::TooLarge);

  // The default cap of 256 MiB: a larger body announced by Content-Length is refused before
  // any of it is read.
  HttpRequest d;
  // 256 shifted left by 20 is 268435456 bytes.
  EXPECT_EQ(d.MaxBodyBytes(), std::size_t{256} << 20);
  // The server announces one byte over the cap, sends three bytes and holds the connection open,
  // so Send can only return by refusing on the announced length.
  RawServer announcing([](const RawServer::Connection& c, const std::string&) {
    c.Write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string((std::size_t{256} << 20) + 1) +
            "\r\n\r\nxyz");
    c.WaitForClose();
  });
  ASSERT_TRUE(d.Open("GET", LocalView(announcing.Url("/"))));
  EXPECT_FALSE(d.Send());
  EXPECT_EQ(d.LastOutcome(), HttpOutcome::TooLarge);
  EXPECT_EQ(d.ResponseBody(), "");
}

}  // namespace
}  // namespace xyx
