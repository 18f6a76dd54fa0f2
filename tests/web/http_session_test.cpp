// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/http_session.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "core/platform/registry_store.h"
#include "support/test_servers.h"

namespace xyx {
namespace {

using test::Clock;
using test::HttplibServer;
using test::OkResponse;
using test::RawServer;
using test::SecondsSince;

// Positions of `parts` in `text`, each after the one before; npos when out of order.
bool InOrder(const std::string& text, std::initializer_list<std::string> parts) {
  // Searching starts at 0, so the first part may sit anywhere; each later search starts where the
  // previous part ended.
  std::size_t at = 0;
  for (const std::string& p : parts) {
    at = text.find(p, at);
    // A missing part, or one that appears only before the previous part, ends the check with
    // false.
    if (at == std::string::npos) return false;
    // A part's closing CR LF may open the next part.
    at += p.size() - (p.size() >= 2 && p.substr(p.size() - 2) == "\r\n" ? 2 : 0);
  }
  // Every part was found in order; an empty list also gives true.
  return true;
}

// Each test gets its own httplib server with the routes below and a default-constructed session;
// session_ is declared after http_, so it is destroyed first.
class HttpSessionTest : public ::testing::Test {
 protected:
  // Clears these proxy variables so a setting in the runner's environment cannot send the tests'
  // requests through a proxy; the proxy tests set what they need themselves.
  void SetUp() override {
    for (const char* v : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy",
                          "no_proxy", "NO_PROXY"}) {
      ::unsetenv(v);
    }
    // Returns the request body unchanged, so a test can compare what the session sent byte for
    // byte.
    http_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    // Two separate Set-Cookie headers; the cookie test expects them joined as "lang=zh; path=/;
    // theme=dark; ".
    http_.server().Get("/cookies", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "lang=zh; path=/");
      res.set_header("Set-Cookie", "theme=dark");
      res.set_content("set", "text/plain");
    });
    // Brackets show the exact Cookie value the server received, including any trailing space;
    // "none" means no Cookie header came at all.
    http_.server().Get("/seen", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(
          req.has_header("Cookie") ? "[" + req.get_header_value("Cookie") + "]" : "none",
          "text/plain");
    });
    // Redirects to /target; used by the redirect probes and to check whether redirects are
    // followed.
    http_.server().Get("/hop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/target");
    });
    http_.server().Get("/target", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("arrived", "text/plain");
    });
    // Takes 300 ms, long enough for an asynchronous wait to call the events hook several times.
    http_.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "text/plain");
    });
    http_.server().Get("/zero", [](const httplib::Request&, httplib::Response& res) {
      // The body has a NUL at index 2, so text results stop at "ab" while byte results keep all
      // five bytes.
      res.set_content(std::string("ab\0cd", 5), "text/plain");
    });
    // Started only after every route is registered.
    http_.Start();
  }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(http_.port()); }
  HttplibServer http_;
  HttpSession session_;
};

TEST_F(HttpSessionTest, DefaultHeadersAreSentInOrderEvenOnGet) {
  // The raw server records each request's text exactly as it arrived.
  RawServer raw(
      [](const RawServer::Connection& c, const std::string&) { c.Write(OkResponse("ok")); });
  const std::string url = "127.0.0.1:" + std::to_string(raw.port()) + "/p?q=1";
  // Spaces, ASCII and full-width, are trimmed; the missing scheme is added for the request only.
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(" \xA1\xA1" + url + "  ")}), "ok");
  // Exactly one request means no retry and no redirect followed.
  ASSERT_EQ(raw.requests().size(), 1u);
  const std::string req = raw.requests()[0];
  // rfind with position 0 is a prefix test: the request line carries only the path and query, not
  // the host.
  EXPECT_EQ(req.rfind("GET /p?q=1 HTTP/1.1\r\n", 0), 0u) << req;
  // Without a given referer, the Referer header is the trimmed URL exactly as typed, without the
  // added scheme; Content-Type is sent even though this is a GET.
  EXPECT_TRUE(InOrder(req, {"\r\nReferer: " + url + "\r\n",
                            "\r\nContent-Type: application/x-www-form-urlencoded\r\n",
                            "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; "
                            "SV1)\r\n"}))
      << req;
  // A fresh session with no cookie argument sends no Cookie header at all.
  EXPECT_EQ(req.find("Cookie"), std::string::npos);

  // "-1" sends an empty Cookie header and ignores the stored cookies.
  LocalText cookies("-1");
  session_.AccessWebPage({.url = LocalText(raw.Url("/")), .requestCookies = &cookies});
  ASSERT_EQ(raw.requests().size(), 2u);
  // The empty Cookie header comes after User-Agent.
  EXPECT_TRUE(InOrder(raw.requests()[1], {"\r\nUser-Agent: ", "\r\nCookie:\r\n"}))
      << raw.requests()[1];

  // Given values replace the defaults, in the same order.
  session_.AccessWebPage({.url = LocalText(raw.Url("/")),
                          .referer = LocalView("http://ref/"),
                          .contentType = LocalView("text/xml"),
                          .userAgent = LocalView("agent/1")});
  ASSERT_EQ(raw.requests().size(), 3u);
  EXPECT_TRUE(
      InOrder(raw.requests()[2], {"\r\nReferer: http://ref/\r\n", "\r\nContent-Type: text/xml\r\n",
                                  "\r\nUser-Agent: agent/1\r\n"}));
}

TEST_F(HttpSessionTest, PostBodiesArriveByteForByte) {
  // The explicit length keeps the leading NUL and the 0xFF byte in the string instead of ending it
  // at the NUL.
  const std::string bytes("\x00\x01\xFF\xD6\xD0<x>&\r\n", 10);
  // Bytes win over text.
  EXPECT_EQ(session_.AccessWebPageBytes({.url = LocalText(http_.Url("/echo")),
                                         .postText = LocalView("text"),
                                         .postBytes = RawView(bytes)}),
            bytes);
  // A text body goes out as UTF-8.
  EXPECT_EQ(session_.AccessWebPage(WithPageArguments(
                {.url = LocalText(http_.Url("/echo")), .postText = LocalView("\xD6\xD0")}, 0,
                std::nullopt, -1)),
            "\xE4\xB8\xAD");
  // A 561-byte body with a NUL at index 100 checks that the body's length, not its first NUL,
  // decides how much is sent and echoed back.
  std::string big(561, 'a');
  big[100] = '\0';
  EXPECT_EQ(session_.AccessWebPageBytes(
                {.url = LocalText(http_.Url("/echo")), .postBytes = RawView(big)}),
            big);
}

TEST_F(HttpSessionTest, OpenAddsHttpOnlyWithoutAScheme) {
  LocalText url(HostPort() + "/target");
  // Open rewrites the caller's URL in place; an empty method still lets Send fetch the page.
  session_.Open("", url);
  EXPECT_EQ(url, "http://" + HostPort() + "/target");
  session_.Send();
  EXPECT_EQ(session_.GetResponseBody(), "arrived");

  LocalText upper("HTTP://" + HostPort() + "/target");
  session_.Open("GET", upper);
  EXPECT_EQ(upper, "HTTP://" + HostPort() + "/target");
  session_.Send();
  EXPECT_EQ(session_.GetStatus(), 200);

  // An https URL keeps its scheme; Send is never called, so nothing connects to port 1.
  LocalText secure("https://127.0.0.1:1/x");
  session_.Open("GET", secure);
  EXPECT_EQ(secure, "https://127.0.0.1:1/x");
}

TEST_F(HttpSessionTest, CookiesAreStoredSentAndOverridden) {
  LocalText used;
  // With storeCookies, the response's Set-Cookie values become the session's stored cookies.
  EXPECT_EQ(
      session_.AccessWebPage(
          {.url = LocalText(http_.Url("/cookies")), .requestCookies = &used, .storeCookies = true}),
      "set");
  // Each Set-Cookie value is kept whole, attributes included, and followed by "; ".
  EXPECT_EQ(session_.cookies(), "lang=zh; path=/; theme=dark; ");
  EXPECT_EQ(session_.GetCookieValue("lang"), "zh");
  EXPECT_EQ(session_.GetCookieValue("theme"), "dark");

  used = LocalText();
  // The stored cookies are sent without the trailing space, which the brackets make visible.
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(http_.Url("/seen")), .requestCookies = &used}),
            "[lang=zh; path=/; theme=dark;]");
  // An empty cookie argument is filled with the stored cookies that were sent.
  EXPECT_EQ(used, "lang=zh; path=/; theme=dark; ");

  used = LocalText("mine=1");
  // A non-empty cookie argument replaces the stored cookies for this request.
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(http_.Url("/seen")), .requestCookies = &used}),
            "[mine=1]");

  // A copy carries the cookies and shares the request object; Reset forgets both.
  HttpSession copy(session_);
  EXPECT_EQ(copy.cookies(), session_.cookies());
  // Equal request objects show the copy uses the same underlying request rather than a new one.
  EXPECT_EQ(copy.GetRequestObject(), session_.GetRequestObject());
  copy.Reset();
  EXPECT_EQ(copy.cookies(), "");
  EXPECT_NE(copy.GetRequestObject(), session_.GetRequestObject());

  // Storing after a response without cookies (or a failed one) empties the store.
  session_.AccessWebPage({.url = LocalText(http_.Url("/target")), .storeCookies = true});
  // The /target route sets no cookies, and storing replaces the store rather than merging into it.
  EXPECT_EQ(session_.cookies(), "");
}

TEST_F(HttpSessionTest, SetCookieLinesAreReadAsWritten) {
  RawServer raw([](const RawServer::Connection& c, const std::string&) {
    // Five header lines in different spellings: with a space after the colon, without one, with a
    // lower-case name, with and without attributes.
    c.Write(OkResponse("",
                       "Set-Cookie: lang=zh; path=/\r\nSet-Cookie:nb=1;\r\n"
                       "set-cookie: low=x;\r\nSet-Cookie: theme=dark\r\n"
                       "Set-Cookie: after=2; path=/\r\n"));
  });
  // The session is fresh, so every value below comes from this one response's Set-Cookie lines.
  session_.AccessWebPage({.url = LocalText(raw.Url("/"))});
  EXPECT_EQ(session_.GetCookieValue("lang"), "zh");
  // Without a space after the colon the name is still found, and the trailing ";" is not part of
  // the value.
  EXPECT_EQ(session_.GetCookieValue("nb"), "1");
  // The value ends with its own line, never in a later one.
  EXPECT_EQ(session_.GetCookieValue("theme"), "dark");
  // The lower-case "set-cookie" line is not matched, so its cookie is not found.
  EXPECT_EQ(session_.GetCookieValue("low"), "");
  EXPECT_EQ(session_.GetCookieValue("missing"), "");
  // The matching lines are returned exactly as received and in order; the lower-case line is left
  // out.
  EXPECT_EQ(session_.GetSetCookieLines(),
            "Set-Cookie: lang=zh; path=/\r\nSet-Cookie:nb=1;\r\nSet-Cookie: theme=dark\r\n"
            "Set-Cookie: after=2; path=/\r\n");
  // Text after "Set-Cookie: " is joined with "; "; the line lacking the space after the colon is
  // kept whole, which gives "Set-Cookie:nb=1;;".
  EXPECT_EQ(session_.GetResponseCookies(),
            "lang=zh; path=/; Set-Cookie:nb=1;; theme=dark; after=2; path=/; ");
}

// Records the protocols a TLS client offers and picks HTTP/1.1. A server that speaks HTTP/2
// would pick "h2" when offered, and HTTP/2's header names are lower case.
int RecordAlpnOffer(SSL*, const unsigned char** out, unsigned char* outLength,
                    const unsigned char* in, unsigned int inLength, void* offered) {
  // Keeps the client's offered list in ALPN wire form: each name preceded by a one-byte length.
  static_cast<std::string*>(offered)->assign(reinterpret_cast<const char*>(in), inLength);
  // A length byte of 8 followed by "http/1.1"; the sizeof - 1 below drops the literal's
  // terminating NUL.
  static const unsigned char kHttp11[] = "\x08http/1.1";
  unsigned char* selected = nullptr;
  // Picks a protocol from the server's list that the client also offered; with none in common, the
  // handshake goes on without ALPN.
  if (SSL_select_next_proto(&selected, outLength, kHttp11, sizeof kHttp11 - 1, in, inLength) !=
      OPENSSL_NPN_NEGOTIATED) {
    return SSL_TLSEXT_ERR_NOACK;
  }
  *out = selected;
  return SSL_TLSEXT_ERR_OK;
}

TEST_F(HttpSessionTest, HttpsKeepsTheStatusTextAndHeaderNames) {
  // The certificate and key come from the test data directory named by XYX_WEB_TEST_DATA.
  httplib::SSLServer tls(XYX_WEB_TEST_DATA "/test_cert.pem", XYX_WEB_TEST_DATA "/test_key.pem");
  std::string offered;
  // offered outlives the server, so the callback's pointer stays valid for every handshake.
  SSL_CTX_set_alpn_select_cb(tls.ssl_context(), &RecordAlpnOffer, &offered);
  tls.Get("/cookies", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "lang=zh; path=/");
    res.set_content("set", "text/plain");
  });
  // Binds to a free port and returns it, before the listener thread starts.
  const int port = tls.bind_to_any_port("127.0.0.1");
  // The loop below waits for the listener, so the request cannot reach a port nobody is accepting
  // on yet.
  std::thread thread([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // The test certificate is self-signed.
  session_.AccessOption(HttpRequest::kOptionSslErrorIgnoreFlags, std::int32_t{13056});
  // Any request failure would give an empty string instead of "set".
  EXPECT_EQ(session_.AccessWebPage(
                {.url = LocalText("https://127.0.0.1:" + std::to_string(port) + "/cookies")}),
            "set");
  EXPECT_EQ(session_.GetStatus(), 200);
  // The status text "OK" is kept as the server sent it.
  EXPECT_EQ(session_.GetStatusText(), "OK");
  EXPECT_EQ(session_.GetCookieValue("lang"), "zh");
  // The header name keeps its capitals over TLS.
  EXPECT_EQ(session_.GetSetCookieLines(), "Set-Cookie: lang=zh; path=/\r\n");
  // Exactly one protocol offered, http/1.1, so the server never picks HTTP/2 and its lower-case
  // header names.
  EXPECT_EQ(offered, std::string("\x08http/1.1")) << "the client offered more than HTTP/1.1";

  session_.Reset();  // closes the kept-alive connection, which the server would wait out
  // stop makes listen_after_bind return, so the join that follows cannot hang.
  tls.stop();
  thread.join();
}

TEST_F(HttpSessionTest, NamedProxyReceivesTheAbsoluteUri) {
  // Acts as the proxy: it answers any request it gets with "via proxy".
  RawServer proxy(
      [](const RawServer::Connection& c, const std::string&) { c.Write(OkResponse("via proxy")); });
  const LocalText proxyAddress("127.0.0.1:" + std::to_string(proxy.port()));
  // A proxy text that is neither empty, "-1" nor "IE" names the proxy; example.invalid is a
  // reserved name, so an answer can only come through the proxy.
  EXPECT_EQ(session_.AccessWebPage(WithPageArguments(
                {.url = LocalText("http://example.invalid/q?a=1")}, 2, proxyAddress)),
            "via proxy");
  ASSERT_EQ(proxy.requests().size(), 1u);
  // Through a proxy the request line carries the absolute URI, scheme and host included.
  EXPECT_EQ(proxy.requests()[0].rfind("GET http://example.invalid/q?a=1 HTTP/1.1\r\n", 0), 0u);
  // Not given: the proxy setting stays as it was.
  EXPECT_EQ(session_.AccessWebPage(
                WithPageArguments({.url = LocalText("http://example.invalid/again")}, 2)),
            "via proxy");
  // "-1" is the same as not given.
  EXPECT_EQ(session_.AccessWebPage(WithPageArguments(
                {.url = LocalText("http://example.invalid/again")}, 2, LocalText("-1"))),
            "via proxy");
  // All three requests above reached the proxy.
  EXPECT_EQ(proxy.requests().size(), 3u);
  // Empty: the environment's defaults, here none.
  EXPECT_EQ(session_.AccessWebPage(
                WithPageArguments({.url = LocalText(http_.Url("/target"))}, 2, LocalText(""))),
            "arrived");
  // The request to the local server went direct; the proxy saw nothing new.
  EXPECT_EQ(proxy.requests().size(), 3u);
}

TEST_F(HttpSessionTest, IeProxyComesFromTheRegistryStoreThenTheEnvironment) {
  // mkdtemp replaces the X's in place, so the pattern must be a writable array rather than a
  // string literal.
  char pattern[] = "/tmp/xyx-proxy-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  RawServer proxy(
      [](const RawServer::Connection& c, const std::string&) { c.Write(OkResponse("via proxy")); });
  const std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.port());
  // Counts calls to the events hook while the request is waited on.
  int events = 0;
  session_.SetProcessEventsHook([&] { ++events; });

  // No stored value: http_proxy.
  ::setenv("http_proxy", ("http://" + proxyAddress).c_str(), 1);
  // "IE" reads the current user's proxy setting; with nothing stored, http_proxy is used.
  EXPECT_EQ(session_.AccessWebPage(WithPageArguments(
                {.url = LocalText("http://example.invalid/env")}, 2, LocalText("IE"))),
            "via proxy");
  // The request is asynchronous, so the hook runs at least once during the wait.
  EXPECT_GE(events, 1);
  ::unsetenv("http_proxy");

  // A per-scheme proxy list: http requests use the local proxy, https ones would use port 1.
  ASSERT_TRUE(RegistryStore::ForCurrentUser().WriteValue(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
      "ProxyServer", LocalView("http=" + proxyAddress + ";https=127.0.0.1:1")));
  // http_proxy is unset by now, so reaching the proxy shows the stored value was used.
  EXPECT_EQ(session_.AccessWebPage(WithPageArguments(
                {.url = LocalText("http://example.invalid/store")}, 2, LocalText("IE"))),
            "via proxy");
  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The second request came through the stored setting, with an absolute URI.
  EXPECT_EQ(requests[1].rfind("GET http://example.invalid/store ", 0), 0u);

  ::unsetenv("XDG_CONFIG_HOME");
  // Removes the temporary directory and whatever was written there.
  std::filesystem::remove_all(dir);
}

TEST_F(HttpSessionTest, TimeLimitsEndStalledExchanges) {
  // One server behaviour to test; name labels the failures.
  struct Stall {
    const char* name;
    std::function<void(const RawServer::Connection&)> serve;
  };
  // Three ways for a server to stall: before the headers, halfway through the body, and never
  // answering.
  const Stall stalls[] = {
      {"headers delayed",
       [](const RawServer::Connection& c) {
         // Answers only if Sleep reports it ran its full 3 s; the client gives up before then.
         if (c.Sleep(3000)) c.Write(OkResponse("late"));
       }},
      {"stalls mid-body",
       [](const RawServer::Connection& c) {
         // Promises 10 body bytes but sends 5, then keeps the connection open.
         c.Write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf!");
         // Holds the connection until the client closes it, so only a client-side limit can end
         // the exchange.
         c.WaitForClose();
       }},
      {"never answers", [](const RawServer::Connection& c) { c.WaitForClose(); }},
  };
  for (const Stall& s : stalls) {
    // A new server for each case; it captures s by reference, and s lives for the whole iteration.
    RawServer raw([&](const RawServer::Connection& c, const std::string&) { s.serve(c); });
    const auto start = Clock::now();
    // 1.5 s: send and receive limits of 1500 ms, a wait of 1 s.
    EXPECT_EQ(session_.AccessWebPage(WithPageArguments({.url = LocalText(raw.Url("/"))}, 1.5f)), "")
        << s.name;
    // The 1 s wait ends the asynchronous call well before the 3 s reply would come.
    EXPECT_LT(SecondsSince(start), 3.5) << s.name;
    // A synchronous request has no wait step: the receive limit alone ends it.
    const auto syncStart = Clock::now();
    EXPECT_EQ(session_.AccessWebPage(
                  WithPageArguments({.url = LocalText(raw.Url("/")), .synchronous = true}, 1.5f)),
              "")
        << s.name;
    const double took = SecondsSince(syncStart);
    // More than 1.3 s shows the 1.5 s receive limit ended it, not the 1 s wait that an
    // asynchronous request would have used.
    EXPECT_GT(took, 1.3) << s.name;
    EXPECT_LT(took, 4.5) << s.name;
  }
}

TEST_F(HttpSessionTest, SetTimeoutsFillsMissingLimitsFromTheResolveLimit) {
  // Never answers, so only the receive limit can end the request.
  RawServer raw([](const RawServer::Connection& c, const std::string&) { c.WaitForClose(); });
  // Only the resolve limit is given, 800 ms; per the test name the other limits are filled from
  // it.
  session_.SetTimeouts(800);
  const auto start = Clock::now();
  // -1 keeps the limits the object has.
  EXPECT_EQ(session_.AccessWebPage(
                WithPageArguments({.url = LocalText(raw.Url("/")), .synchronous = true}, -1.0f)),
            "");
  const double took = SecondsSince(start);
  // Ending after about 0.8 s, rather than the 60 s default receive limit, shows the filled-in
  // limit was used.
  EXPECT_GT(took, 0.6);
  EXPECT_LT(took, 3.5);
}

TEST_F(HttpSessionTest, ADripIsNotAStallButTheWaitStillEnds) {
  RawServer raw([](const RawServer::Connection& c, const std::string&) {
    // Connection: close lets the client see the end of the body as soon as all 6 bytes are in.
    c.Write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\n");
    for (char b : std::string("abcdef")) {
      // Stops writing if Sleep does not complete.
      if (!c.Sleep(300)) return;
      c.Write(std::string(1, b));
    }
  });
  // Receive limit 1 s, but a byte comes every 0.3 s: the exchange completes after ~1.8 s.
  session_.SetTimeouts(1000);
  // -1 keeps the 1000 ms limits set just above.
  EXPECT_EQ(session_.AccessWebPage(
                WithPageArguments({.url = LocalText(raw.Url("/")), .synchronous = true}, -1.0f)),
            "abcdef");
  // A wait of 1 s ends first; the transfer goes on and a later wait completes it.
  EXPECT_EQ(session_.AccessWebPage(WithPageArguments({.url = LocalText(raw.Url("/"))}, 1.5f)), "");
  // The transfer that went on after the first wait gave up completes within this 5 s wait.
  EXPECT_TRUE(session_.WaitForResponse(5));
  EXPECT_EQ(session_.GetResponseBody(), "abcdef");
}

TEST_F(HttpSessionTest, BrokenServersGiveEmptyResults) {
  const std::string hugeHeader = "X-Big: " + std::string(100 * 1024, 'h') + "\r\n";
  // A fixed formula gives the same 4096 bytes on every run.
  const std::string garbage = [] {
    std::string g;
    for (int i = 0; i < 4096; ++i) g += static_cast<char>((i * 7919) & 0xFF);
    return g;
  }();
  // Replies that break HTTP: a truncated body, bad chunk sizes, an oversized header, no blank
  // line, garbage, or nothing at all.
  const std::pair<const char*, std::string> replies[] = {
      {"closes mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x')},
      {"invalid chunking",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nZZ\r\nabc\r\n0\r\n\r\n"},
      {"100 KB header", "HTTP/1.1 200 OK\r\n" + hugeHeader + "Content-Length: 2\r\n\r\nok"},
      {"status line only", "HTTP/1.1 200 OK\r\n"},
      {"binary garbage", garbage},
      {"nothing", ""},
  };
  for (const auto& [name, reply] : replies) {
    // Captures reply by reference; the loop's binding outlives this server.
    RawServer raw([&](const RawServer::Connection& c, const std::string&) { c.Write(reply); });
    const auto start = Clock::now();
    // A timeout of 2 s caps how long each broken reply can hold the request.
    EXPECT_EQ(session_.AccessWebPage(WithPageArguments({.url = LocalText(raw.Url("/"))}, 2)), "")
        << name;
    // A failed exchange keeps no partial result: status 0 and no headers, not the 200 that some
    // replies began with.
    EXPECT_EQ(session_.GetStatus(), 0) << name;
    EXPECT_EQ(session_.GetAllResponseHeaders(), "") << name;
    // Each case ends within the 2 s limit plus some margin.
    EXPECT_LT(SecondsSince(start), 3.5) << name;
  }
  // Nothing listens on this port, so the connection is refused.
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(closed)}), "");
  EXPECT_EQ(session_.AccessWebPageBytes({.url = LocalText(closed)}), "");
  // The redirect probe also gives an empty string on failure.
  EXPECT_EQ(session_.GetRedirectTarget(LocalView(closed)), "");
}

TEST_F(HttpSessionTest, EncodingChoices) {
  // Raw bytes (-1), the object's text (-2) and decoded text (0) all stop at the NUL at index 2.
  for (const int encoding : {-1, -2, 0}) {
    EXPECT_EQ(session_.AccessWebPage(WithPageArguments({.url = LocalText(http_.Url("/zero"))}, 0,
                                                       std::nullopt, encoding)),
              "ab")
        << encoding;
  }
  // The bytes call keeps the NUL and everything after it.
  EXPECT_EQ(session_.AccessWebPageBytes({.url = LocalText(http_.Url("/zero"))}),
            std::string("ab\0cd", 5));
  // The status is not examined: an error page is returned like any other.
  EXPECT_NE(session_.AccessWebPage({.url = LocalText(http_.Url("/missing"))}), "x");
  // The route does not exist, so the local server answers 404, and the status is still recorded.
  EXPECT_EQ(session_.GetStatus(), 404);
}

TEST_F(HttpSessionTest, SynchronousSkipsTheWaitAndTheHookIsCalledWhileWaiting) {
  int events = 0;
  // Counts hook calls to tell whether a wait loop ran.
  session_.SetProcessEventsHook([&] { ++events; });
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(http_.Url("/slow")), .synchronous = true}),
            "late");
  // A synchronous request never enters the wait loop, so the hook is never called.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(http_.Url("/slow"))}), "late");
  // The asynchronous request waits about 300 ms, with the hook called repeatedly during that time.
  EXPECT_GE(events, 5);
}

TEST_F(HttpSessionTest, RedirectProbes) {
  RawServer raw([](const RawServer::Connection& c, const std::string&) {
    // Always answers with a redirect to an absolute Location, whatever was asked.
    c.Write(
        "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/x\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n");
  });
  // The probe returns the Location value instead of following it.
  EXPECT_EQ(session_.GetRedirectTarget(LocalView(raw.Url("/a"))), "http://elsewhere/x");
  ASSERT_EQ(raw.requests().size(), 1u);
  // The probe sends its own header set, in this order.
  EXPECT_TRUE(
      InOrder(raw.requests()[0],
              {"\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)\r\n",
               "\r\nAccept-Language: zh-cn\r\n", "\r\nConnection: Keep-Alive\r\n",
               "\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, imagepeg, "
               "application/x-shockwave-flash, application/x-silverlight, */*\r\n"}))
      << raw.requests()[0];
  EXPECT_EQ(session_.GetRedirectTargetTimed(LocalView(raw.Url("/b"))), "http://elsewhere/x");
  // The extra argument does not change the result for this server.
  EXPECT_EQ(session_.GetRedirectTargetTimed(LocalView(raw.Url("/c")), true), "http://elsewhere/x");

  // A page that does not redirect gives an empty string.
  EXPECT_EQ(session_.GetRedirectTarget(LocalView(http_.Url("/target"))), "");
  // The probe's URL is used exactly as given; the timed probe adds the scheme.
  EXPECT_EQ(session_.GetRedirectTarget(LocalView(HostPort() + "/hop")), "");
  // The Location value comes back as sent; the relative "/target" is not turned into a full URL.
  EXPECT_EQ(session_.GetRedirectTargetTimed(LocalView(HostPort() + "/hop")), "/target");
  // Redirects stay switched off for the next request on the object.
  session_.AccessWebPage({.url = LocalText(http_.Url("/hop"))});
  // The probe left redirects off, so /hop gives its 302 instead of /target's page.
  EXPECT_EQ(session_.GetStatus(), 302);
  // Setting the option back to 1 reads back as true.
  EXPECT_EQ(session_.AccessOption(HttpRequest::kOptionEnableRedirects, 1), Variant(true));
  // With redirects on again, the request ends at /target.
  EXPECT_EQ(session_.AccessWebPage({.url = LocalText(http_.Url("/hop"))}), "arrived");
}

TEST_F(HttpSessionTest, SessionWithoutARequestAnswersEmpty) {
  // No request has been made on this session, so every getter must cope with having no response.
  HttpSession s;
  EXPECT_EQ(s.GetStatus(), 0);
  EXPECT_EQ(s.GetStatusText(), "");
  EXPECT_EQ(s.GetResponseText(), "");
  EXPECT_EQ(s.GetResponseStream(), Variant());
  // With no request there is nothing to wait for, so even a zero wait gives false.
  EXPECT_FALSE(s.WaitForResponse(0));
  EXPECT_EQ(s.GetSetCookieLines(), "");
  EXPECT_EQ(s.GetResponseCookies(), "");
  // An option number with no meaning here still stores the value given and returns it.
  EXPECT_EQ(s.AccessOption(99, std::nullopt, LocalText("v")), Variant(LocalText("v")));
  // Reading option 99 back gives the stored value.
  EXPECT_EQ(s.AccessOption(99), Variant(LocalText("v")));
}

}  // namespace
}  // namespace xyx
