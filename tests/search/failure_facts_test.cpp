// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a failed search concerns, for each way a search fails against real local servers: the
// facts that the window and the terminal put in words.

#include "core/search/failure_facts.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/search/protocol.h"
#include "core/text/encoding.h"
#include "support/test_servers.h"

namespace xyx {
namespace {

using test::RawServer;

// This is the opening of the typed return element that holds a search reply's result text.
const std::string kReturnHead = "<return xsi:type=\"xsd:string\">";

// Reply builds a full HTTP/1.1 response. Its Content-Length equals the body size and it asks for
// the connection to close.
std::string Reply(int status, const std::string& reason, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope><SOAP-ENV:Body>" + body +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// SearchAt runs one search for "film" on a fresh HttpSession, at the service address built from
// the host.
SearchOutcome SearchAt(const std::string& host, std::chrono::milliseconds limit = {}) {
  HttpSession session;
  return RunSearch(session, {.address = ServiceAddress(LocalView(host)),
                             .keyword = LocalText("film"),
                             .timeLimit = limit});
}

// Host gives the loopback host:port that the facts are expected to report.
std::string Host(const RawServer& server) {
  return "127.0.0.1:" + std::to_string(server.port());
}

TEST(SearchFailureFacts, EachFailureSaysWhatItConcerns) {
  using Facts = SearchFailureFacts;
  struct Case {
    const char* name;
    std::function<void(const RawServer::Connection&)> answer;
    Facts want;  // its host is the server's
  };
  const std::string longFault(1000, 'x');
  // Each case is one server behaviour and the facts it should produce. Fields left out keep their
  // defaults, and every field is compared.
  const Case cases[] = {
      {"HTTP 500 without a fault",
       [](const RawServer::Connection& c) { c.Write(Reply(500, "Oops", "<html>error</html>")); },
       {.failure = SearchFailure::HttpStatus, .status = 500}},
      {"SOAP fault with HTTP 500, its text on one line",
       [](const RawServer::Connection& c) {
         // In the fault text, the CR LF and the indent become one space and the references are
         // decoded. The escape character from &#27; is dropped, which leaves "[2J".
         c.Write(Reply(500, "Internal Server Error",
                       Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                "<faultstring>keyword\r\n  &lt;b&gt;&#27;[2J refused"
                                "</faultstring></SOAP-ENV:Fault>")));
       },
       {.failure = SearchFailure::SoapFault, .fault = Utf8Text("keyword <b> [2J refused")}},
      {"a long fault string is cut",
       [&](const RawServer::Connection& c) {
         // A fault longer than kShownFaultCharacters is cut to that many characters and an
         // ellipsis is added.
         c.Write(Reply(500, "Internal Server Error",
                       Envelope("<SOAP-ENV:Fault><faultstring>" + longFault +
                                "</faultstring></SOAP-ENV:Fault>")));
       },
       {.failure = SearchFailure::SoapFault,
        .fault = Utf8Text(longFault.substr(0, kShownFaultCharacters) + "…")}},
      {"an HTML page",
       [](const RawServer::Connection& c) {
         // A 200 reply without a search result is NotASearchReply, not a success.
         c.Write(Reply(200, "OK", "<html><body>portal</body></html>"));
       },
       {.failure = SearchFailure::NotASearchReply}},
      {"a reply over the cap in force",
       [](const RawServer::Connection& c) {
         // The declared length is one byte over 256 MiB. The server then waits for the client to
         // close, so the refusal comes from the head alone, and capBytes reports the 256 MiB cap.
         c.Write("HTTP/1.1 200 OK\r\nContent-Length: " +
                 std::to_string((std::size_t{256} << 20) + 1) + "\r\n\r\n" + kReturnHead);
         c.WaitForClose();
       },
       {.failure = SearchFailure::TooLarge, .capBytes = std::size_t{256} << 20}},
      {"a reply that breaks off after its head and part of its body",
       [](const RawServer::Connection& c) {
         // The head promises 809956 bytes, but only a few follow, which gives CutShort.
         c.Write("HTTP/1.1 200 OK\r\nContent-Length: 809956\r\n\r\n" + kReturnHead +
                 "1|H|a|0|film\n");
       },
       {.failure = SearchFailure::CutShort}},
      {"no answer within the time limit",
       [](const RawServer::Connection& c) { c.WaitForClose(); },
       {.failure = SearchFailure::TimedOut, .seconds = 1}},
  };
  for (const Case& c : cases) {
    RawServer server(
        [&](const RawServer::Connection& conn, const std::string&) { c.answer(conn); });
    // Every case runs with a one-second limit. The silent server needs it to give TimedOut with
    // seconds 1, and the others answer at once.
    const SearchOutcome outcome = SearchAt(Host(server), std::chrono::seconds(1));
    ASSERT_FALSE(outcome.ok()) << c.name;
    const auto facts = FailureFacts(outcome);
    ASSERT_TRUE(facts) << c.name;
    EXPECT_EQ(facts->failure, c.want.failure) << c.name;
    EXPECT_EQ(facts->host, Host(server)) << c.name;
    EXPECT_EQ(facts->seconds, c.want.seconds) << c.name;
    EXPECT_EQ(facts->status, c.want.status) << c.name;
    EXPECT_EQ(facts->capBytes, c.want.capBytes) << c.name;
    EXPECT_EQ(facts->fault, c.want.fault) << c.name;
    // None of these failures carries a transfer reason.
    EXPECT_TRUE(facts->transferReason.empty()) << c.name;
  }
}

TEST(SearchFailureFacts, AnUnreachableServiceSaysWhy) {
  using Connection = SearchFailureFacts::Connection;
  // A closed loopback port refuses the connection, which gives Unreachable with
  // Connection::Refused.
  const std::string refused = "127.0.0.1:" + std::to_string(test::ClosedPort());
  auto facts = FailureFacts(SearchAt(refused));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->failure, SearchFailure::Unreachable);
  EXPECT_EQ(facts->host, refused);
  EXPECT_EQ(facts->connection, Connection::Refused);
  facts = FailureFacts(SearchAt("no-such-host.invalid"));
  ASSERT_TRUE(facts);
  // A name under .invalid never resolves. The host is reported with the default port 8080 that the
  // service address adds.
  EXPECT_EQ(facts->host, "no-such-host.invalid:8080");
  EXPECT_EQ(facts->connection, Connection::Unresolved);
  // A connection that breaks before a reply began: the transfer's own words, on one line.
  RawServer broken([](const RawServer::Connection& c, const std::string&) {
    // The head breaks off mid-header before a reply has begun.
    c.Write("HTTP/1.1 200 OK\r\nContent-Len");
  });
  facts = FailureFacts(SearchAt(Host(broken)));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->failure, SearchFailure::Unreachable);
  EXPECT_EQ(facts->connection, Connection::Other);
  EXPECT_FALSE(facts->transferReason.empty());
  EXPECT_EQ(facts->transferReason.view().find('\n'), std::string_view::npos);
}

TEST(SearchFailureFacts, ASuccessHasNone) {
  // A reply with an empty return element still counts as found, and FailureFacts gives nothing for
  // it.
  RawServer empty([](const RawServer::Connection& c, const std::string&) {
    c.Write(Reply(200, "OK", Envelope(kReturnHead + "</return>")));
  });
  const SearchOutcome found = SearchAt(Host(empty));
  ASSERT_TRUE(found.ok());
  EXPECT_FALSE(FailureFacts(found));
}

TEST(SearchFailureFacts, TheHostLeavesOutSchemePathAndCredentials) {
  // The scheme, the user:password part and the path are dropped, while the port is kept.
  EXPECT_EQ(AddressHost(LocalView("http://user:pw@example.org:81/a/b")), "example.org:81");
  EXPECT_EQ(AddressHost(LocalView("https://[::1]:8080/x")), "[::1]:8080");
  // Bare hosts and bracketed IPv6 are kept as written, and no default port is added here.
  EXPECT_EQ(AddressHost(LocalView("host")), "host");
}

}  // namespace
}  // namespace xyx
