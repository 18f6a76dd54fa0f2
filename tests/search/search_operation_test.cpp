// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The one search operation against real local servers: each way a search can fail comes back as
// its own failure with what it concerns, and a good reply as its result text.

#include "core/search/search_operation.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/search/protocol.h"
#include "support/result_records.h"
#include "support/test_servers.h"

namespace xyx {
namespace {

using test::Clock;
using test::SecondsSince;

// The typed opening marker that services are expected to write; replies built with it are read by
// the exact-marker path, and the toolkit test below swaps it for a prefixed element to reach the
// other path.
const std::string kReturnHead = "<return xsi:type=\"xsd:string\">";

// Wraps a body in a SOAP envelope and body element as a service would send it; the body may hold a
// result element, a fault or anything else a test needs.
std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope><SOAP-ENV:Body>" + body +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

class SearchOperationTest : public ::testing::Test {
 protected:
  // One handler serves every test: it keeps the request body so a test can check what was sent,
  // then lets answer_, set by each test before it searches, write the response.
  void SetUp() override {
    server_.server().Post(std::string(kServicePath),
                          [this](const httplib::Request& req, httplib::Response& res) {
                            lastBody_ = req.body;
                            answer_(res);
                          });
    server_.Start();
  }
  // stopping_ is raised before the server stops so that a handler still inside Stall returns
  // within ten milliseconds; without it the teardown would wait out the full stall.
  void TearDown() override {
    stopping_ = true;
    server_.Stop();
  }

  LocalText Address() const {
    return ServiceAddress(LocalView("127.0.0.1:" + std::to_string(server_.port())));
  }
  // Collect runs the search through the test helper and gives the parsed records with the outcome,
  // while Search calls RunSearch directly and gives the outcome alone.
  test::Searched Collect(const LocalText& address) {
    return test::SearchRecords(session_, {.address = address, .keyword = LocalText("film")});
  }
  // Joining the names with commas lets one comparison check both which records came back and their
  // order.
  static std::string Names(const test::Searched& searched) {
    std::string names;
    for (const ResourceRecord& r : searched.records)
      names += (names.empty() ? "" : ",") + r.name.str();
    return names;
  }
  // The limit defaults to an empty duration and is passed on to RunSearch as it is.
  SearchOutcome Search(const LocalText& address, std::chrono::milliseconds limit = {}) {
    return RunSearch(session_,
                     {.address = address, .keyword = LocalText("film"), .timeLimit = limit});
  }
  // Waits up to `ms` unless the test is ending.
  void Stall(int ms) {
    for (int waited = 0; waited < ms && !stopping_; waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  test::HttplibServer server_;
  std::function<void(httplib::Response&)> answer_;
  std::string lastBody_;
  std::atomic<bool> stopping_{false};
  HttpSession session_;
};

TEST_F(SearchOperationTest, AGoodReplyGivesItsRecords) {
  answer_ = [](httplib::Response& res) {
    res.set_content(Envelope(kReturnHead + "1|A|a|0|one\n</return>"), "text/xml; charset=utf-8");
  };
  test::Searched searched = Collect(Address());
  ASSERT_TRUE(searched.outcome.ok()) << searched.outcome.detail;
  EXPECT_EQ(Names(searched), "one");
  EXPECT_EQ(searched.outcome.rows, 1u);
  // The keyword must reach the service inside the SKeyWord element of the request.
  EXPECT_NE(lastBody_.find(">film</SKeyWord>"), std::string::npos);
  // The body is read as it arrives, not kept beside what it gave until the next search.
  EXPECT_TRUE(session_.GetResponseBody().empty());
  // The session still holds the status of the last exchange after the search returns.
  EXPECT_EQ(session_.GetStatus(), 200);

  // A standard toolkit's reply: a prefixed element without a type.
  answer_ = [](httplib::Response& res) {
    res.set_content(Envelope("<tns:searchResponse xmlns:tns=\"urn:yxServiceIntf-IyxService\">"
                             "<tns:return>1|A|a|0|one\n</tns:return></tns:searchResponse>"),
                    "text/xml; charset=utf-8");
  };
  searched = Collect(Address());
  ASSERT_TRUE(searched.outcome.ok()) << searched.outcome.detail;
  EXPECT_EQ(Names(searched), "one");

  // An empty result is a search that found nothing, not a failure.
  answer_ = [](httplib::Response& res) {
    res.set_content(Envelope(kReturnHead + "</return>"), "text/xml");
  };
  searched = Collect(Address());
  EXPECT_TRUE(searched.outcome.ok());
  EXPECT_TRUE(searched.records.empty());
}

// A closed local port refuses the connection, and a name under .invalid never resolves; both are
// cases where no exchange took place.
TEST_F(SearchOperationTest, NoExchangeIsUnreachable) {
  const LocalText refused =
      ServiceAddress(LocalView("127.0.0.1:" + std::to_string(test::ClosedPort())));
  const LocalText unresolved = ServiceAddress(LocalView("no-such-host.invalid"));
  for (const LocalText& address : {refused, unresolved}) {
    const SearchOutcome outcome = Search(address);
    ASSERT_EQ(outcome.failure, SearchFailure::Unreachable) << address;
    // The address, and the transfer's own reason after it.
    EXPECT_EQ(outcome.detail.view().rfind(address.view(), 0), 0u) << outcome.detail;
    // More than two characters past the address means some reason follows it, not just a
    // separator.
    EXPECT_GT(outcome.detail.size(), address.size() + 2) << outcome.detail;
    EXPECT_EQ(outcome.rows, 0u);
  }
}

TEST_F(SearchOperationTest, ASilentServiceTimesOutAtTheTimeLimit) {
  answer_ = [this](httplib::Response& res) {
    // The stall is ten times the one-second limit, so only the limit can end the search before the
    // four-second bound checked below.
    Stall(10000);
    res.set_content(Envelope(kReturnHead + "late</return>"), "text/xml");
  };
  const auto start = Clock::now();
  const SearchOutcome outcome = Search(Address(), std::chrono::seconds(1));
  EXPECT_EQ(outcome.failure, SearchFailure::TimedOut) << outcome.detail;
  EXPECT_LT(SecondsSince(start), 4.0);
}

// Each row sets a status and body; the table shows that a fault in the body wins over the status
// (500 and 200 both give SoapFault), while a non-200 status without a fault fails even when the
// body holds a valid result.
TEST_F(SearchOperationTest, AnswersThatAreNoSearchResultsSayWhatTheyAre) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    SearchFailure failure;
    std::string detail;
  };
  const Case cases[] = {
      {"error page", 404, "<html>not here</html>", SearchFailure::HttpStatus, "404 Not Found"},
      {"error with a result", 503, Envelope(kReturnHead + "1|A|a|0|x\n</return>"),
       SearchFailure::HttpStatus, "503 Service Unavailable"},
      {"no return element", 200, "<html>a portal page</html>", SearchFailure::NotASearchReply, ""},
      {"return element not closed", 200, Envelope("<tns:return>1|A|a|0|x"),
       SearchFailure::NotASearchReply, ""},
      {"SOAP fault", 500,
       Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode>"
                "<faultstring>keyword &lt;b&gt; &amp; more refused</faultstring>"
                "</SOAP-ENV:Fault>"),
       SearchFailure::SoapFault, "keyword <b> & more refused"},
      {"fault with status 200", 200,
       Envelope("<SOAP-ENV:Fault><faultstring>busy</faultstring></SOAP-ENV:Fault>"),
       SearchFailure::SoapFault, "busy"},
  };
  // The handler captures the row by reference; that holds because each search completes before the
  // loop moves to the next row.
  for (const Case& c : cases) {
    answer_ = [&c](httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "text/xml; charset=utf-8");
    };
    const SearchOutcome outcome = Search(Address());
    ASSERT_EQ(outcome.failure, c.failure) << c.name;
    EXPECT_EQ(outcome.rows, 0u) << c.name;
    // An empty detail in the table stands for the service address, which is what a reply that is
    // no search reply reports.
    const LocalText want = c.detail.empty() ? Address() : LocalText(c.detail);
    EXPECT_EQ(outcome.detail, want) << c.name;
  }
}

// Ten thousand rows of about sixteen bytes each, of which only the first hundredth is sent, so the
// body stops well short of what the headers promise.
TEST_F(SearchOperationTest, AReplyThatBreaksOffIsCutShortNotUnreachable) {
  std::string rows;
  for (int i = 0; i < 10000; ++i) rows += std::to_string(1000 + i) + "|H|a|0|film\n";
  const std::string whole = Envelope(kReturnHead + rows + "</return>");
  const std::string part = whole.substr(0, whole.size() / 100);
  // Told its length, or in chunks: either way the connection closes mid-body.
  const std::string replies[] = {
      "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
          std::to_string(whole.size()) + "\r\n\r\n" + part,
      "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n" +
          [&] {
            // The chunk-size line announces the whole body in hex, so the short part that follows
            // leaves the first chunk unfinished.
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", whole.size());
            return std::string(size);
          }() +
          part,
  };
  for (const std::string& reply : replies) {
    // A raw server writes the reply bytes as given, which lets a test send headers that the body
    // does not live up to.
    test::RawServer server(
        [&reply](const test::RawServer::Connection& c, const std::string&) { c.Write(reply); });
    const LocalText address =
        ServiceAddress(LocalView("127.0.0.1:" + std::to_string(server.port())));
    const SearchOutcome outcome = Search(address);
    ASSERT_EQ(outcome.failure, SearchFailure::CutShort) << outcome.detail;
    // The transfer's own outcome is kept beside the search failure and says the same.
    EXPECT_EQ(outcome.transfer, HttpOutcome::CutShort);
    EXPECT_EQ(outcome.detail.view().rfind(address.view(), 0), 0u) << outcome.detail;
  }
}

TEST_F(SearchOperationTest, AReplyOverTheCapIsTooLargeAndKeepsTheRowsBefore) {
  std::string rows;
  for (int i = 0; i < 1000; ++i) rows += std::to_string(1000 + i) + "|H|a|0|film\n";
  // Sent in chunks, without a length: the body grows past the cap as it arrives.
  answer_ = [&rows](httplib::Response& res) {
    res.set_chunked_content_provider(
        "text/xml", [body = Envelope(kReturnHead + rows + "</return>")](std::size_t offset,
                                                                        httplib::DataSink& sink) {
          // Each call writes at most 1024 bytes from the offset and ends the stream once the
          // offset reaches the end; returning true keeps the transfer going.
          if (offset < body.size()) {
            sink.write(body.data() + offset, std::min<std::size_t>(1024, body.size() - offset));
          } else {
            sink.done();
          }
          return true;
        });
  };
  // The cap is set on this test's own session, so other tests keep the default.
  session_.GetRequestObject()->SetMaxBodyBytes(4096);
  const test::Searched searched = Collect(Address());
  EXPECT_EQ(searched.outcome.failure, SearchFailure::TooLarge) << searched.outcome.detail;
  EXPECT_NE(searched.outcome.detail.view().find("4096"), std::string_view::npos)
      << searched.outcome.detail;
  // The lines within the cap were read as they came, and stand.
  EXPECT_GT(searched.records.size(), 100u);
  EXPECT_LT(searched.records.size(), 1000u);
  EXPECT_EQ(searched.outcome.rows, searched.records.size());
}

// The server stalls for ten seconds, so only the abort can end the search within the three seconds
// checked below.
TEST_F(SearchOperationTest, AbortingWhileWaitingIsAborted) {
  answer_ = [this](httplib::Response& res) {
    Stall(10000);
    res.set_content(Envelope(kReturnHead + "late</return>"), "text/xml");
  };
  // What the window does when it is closed during the request.
  int waits = 0;
  // The hook is called while the request waits; aborting on its fourth call stops the transfer
  // partway through the wait.
  session_.SetProcessEventsHook([&] {
    if (++waits == 4) session_.Abort();
  });
  const auto start = Clock::now();
  const SearchOutcome outcome = Search(Address());
  EXPECT_EQ(outcome.failure, SearchFailure::Aborted) << outcome.detail;
  EXPECT_LT(SecondsSince(start), 3.0);
  // No status is recorded for an exchange that was aborted before any reply.
  EXPECT_EQ(session_.GetStatus(), 0);
}

}  // namespace
}  // namespace xyx
