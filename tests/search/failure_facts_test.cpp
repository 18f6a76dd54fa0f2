// What a failed search tells the user, for each way a search fails against real local servers:
// the status-bar line of the window and the terminal's English line.

#include "core/search/failure_message.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/search/protocol.h"
#include "core/text/encoding.h"
#include "support/test_servers.h"

namespace xyx {
namespace {

using test::RawServer;

const std::string kReturnHead = "<return xsi:type=\"xsd:string\">";

std::string Reply(int status, const std::string& reason, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string Envelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope><SOAP-ENV:Body>" + body +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

SearchOutcome SearchAt(const std::string& host, std::chrono::milliseconds limit = {}) {
  HttpSession session;
  return RunSearch(session, {.address = ServiceAddress(LocalView(host)),
                             .keyword = LocalText("film"),
                             .timeLimit = limit});
}

std::string Host(const RawServer& server) {
  return "127.0.0.1:" + std::to_string(server.port());
}

TEST(SearchFailureMessage, EachFailureSaysWhyWithWhatItConcerns) {
  struct Case {
    const char* name;
    std::function<void(const RawServer::Connection&)> answer;
    std::string message;  // "%h" stands for the server's host and port
    std::string line;
  };
  const std::string longFault(1000, 'x');
  const Case cases[] = {
      {"HTTP 500 without a fault",
       [](const RawServer::Connection& c) { c.Write(Reply(500, "Oops", "<html>error</html>")); },
       "搜索失败：搜索服务返回 HTTP 500", "the search service answered HTTP 500"},
      {"SOAP fault with HTTP 500, its text on one line",
       [](const RawServer::Connection& c) {
         c.Write(Reply(500, "Internal Server Error",
                       Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                "<faultstring>keyword\r\n  &lt;b&gt;&#27;[2J refused"
                                "</faultstring></SOAP-ENV:Fault>")));
       },
       "搜索失败：搜索服务报错：keyword <b> [2J refused",
       "the search service reported an error: keyword <b> [2J refused"},
      {"a long fault string is cut",
       [&](const RawServer::Connection& c) {
         c.Write(Reply(500, "Internal Server Error",
                       Envelope("<SOAP-ENV:Fault><faultstring>" + longFault +
                                "</faultstring></SOAP-ENV:Fault>")));
       },
       "搜索失败：搜索服务报错：" + longFault.substr(0, kShownFaultCharacters) + "…",
       "the search service reported an error: " + longFault.substr(0, kShownFaultCharacters) + "…"},
      {"an HTML page",
       [](const RawServer::Connection& c) {
         c.Write(Reply(200, "OK", "<html><body>portal</body></html>"));
       },
       "搜索失败：回应中没有搜索结果（不是搜索服务的回应）",
       "the reply holds no search results (it is not a search service's reply)"},
      {"a reply over the cap in force",
       [](const RawServer::Connection& c) {
         c.Write("HTTP/1.1 200 OK\r\nContent-Length: " +
                 std::to_string((std::size_t{256} << 20) + 1) + "\r\n\r\n" + kReturnHead);
         c.WaitForClose();
       },
       "搜索失败：回应超过 256 MB 上限", "the reply is larger than the limit of 256 MB"},
      {"a reply that breaks off after its head and part of its body",
       [](const RawServer::Connection& c) {
         c.Write("HTTP/1.1 200 OK\r\nContent-Length: 809956\r\n\r\n" + kReturnHead +
                 "1|H|a|0|film\n");
       },
       "搜索失败：搜索服务的回复不完整", "the reply ended early"},
      {"no answer within the time limit", [](const RawServer::Connection& c) { c.WaitForClose(); },
       "搜索失败：搜索服务 1 秒内没有回应", "the search service did not answer within 1 s"},
  };
  for (const Case& c : cases) {
    RawServer server(
        [&](const RawServer::Connection& conn, const std::string&) { c.answer(conn); });
    const SearchOutcome outcome = SearchAt(Host(server), std::chrono::seconds(1));
    ASSERT_FALSE(outcome.ok()) << c.name;
    EXPECT_EQ(SearchFailureMessage(outcome), c.message) << c.name;
    EXPECT_EQ(SearchFailureLine(outcome), c.line) << c.name;
  }
}

TEST(SearchFailureMessage, AnUnreachableServiceIsNamed) {
  const std::string refused = "127.0.0.1:" + std::to_string(test::ClosedPort());
  SearchOutcome outcome = SearchAt(refused);
  EXPECT_EQ(SearchFailureMessage(outcome),
            "搜索失败：无法连接搜索服务 " + refused + "（连接被拒绝）");
  EXPECT_EQ(SearchFailureLine(outcome),
            "cannot connect to the search service at " + refused + " (connection refused)");
  outcome = SearchAt("no-such-host.invalid");
  EXPECT_EQ(SearchFailureMessage(outcome),
            "搜索失败：无法连接搜索服务 no-such-host.invalid:8080（找不到这个主机）");
  // A connection that breaks before a reply began: the transfer's own words, on one line.
  RawServer broken([](const RawServer::Connection& c, const std::string&) {
    c.Write("HTTP/1.1 200 OK\r\nContent-Len");
  });
  outcome = SearchAt(Host(broken));
  const std::string message = SearchFailureMessage(outcome).str();
  EXPECT_EQ(message.rfind("搜索失败：无法连接搜索服务 " + Host(broken) + "（", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST(SearchFailureMessage, ASuccessOrAnAbandonedSearchSaysNothing) {
  RawServer empty([](const RawServer::Connection& c, const std::string&) {
    c.Write(Reply(200, "OK", Envelope(kReturnHead + "</return>")));
  });
  const SearchOutcome found = SearchAt(Host(empty));
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(SearchFailureMessage(found).empty());
  SearchOutcome abandoned;
  abandoned.failure = SearchFailure::Aborted;
  EXPECT_TRUE(SearchFailureMessage(abandoned).empty());
}

TEST(SearchFailureMessage, TheHostLeavesOutSchemePathAndCredentials) {
  EXPECT_EQ(AddressHost(LocalView("http://user:pw@example.org:81/a/b")), "example.org:81");
  EXPECT_EQ(AddressHost(LocalView("https://[::1]:8080/x")), "[::1]:8080");
  EXPECT_EQ(AddressHost(LocalView("host")), "host");
}

}  // namespace
}  // namespace xyx
