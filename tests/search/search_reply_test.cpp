// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The search operation's whole path against a real local server: request, access, decoding,
// extraction, lines and records, for the reply shapes a service may send.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/search/search_operation.h"
#include "core/text/encoding.h"
#include "support/reply_reading.h"
#include "support/result_records.h"

namespace xyx {
namespace {

// Runs a bare httplib server on its own thread on a free loopback port, answering every search
// post with reply_ under contentType_ and keeping the request body.
class ReplyServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Post(std::string(kServicePath),
                 [this](const httplib::Request& req, httplib::Response& res) {
                   lastBody_ = req.body;
                   res.set_content(reply_, contentType_);
                 });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Binding first gives the port before listening starts; the wait that follows keeps the first
    // search from meeting a server that is not yet accepting.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  void TearDown() override {
    server_.stop();
    thread_.join();
  }

  // The names of the records that the search would list for the current reply.
  std::vector<std::string> Search(std::string_view keyword) {
    // A fresh session for each search, so nothing from one row's exchange carries into the next.
    HttpSession session;
    const test::Searched searched = test::SearchRecords(
        session, {.address = ServiceAddress(LocalView("127.0.0.1:" + std::to_string(port_))),
                  .keyword = LocalText(keyword)});
    std::vector<std::string> names;
    for (const auto& r : searched.records) names.push_back(r.name.str());
    return names;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string reply_;
  std::string contentType_ = "text/xml; charset=utf-8";
  std::string lastBody_;
};

// The result sits under the exact typed marker inside a prefixed response element, the shape a
// service normally sends.
std::string Envelope(const std::string& lines) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope><SOAP-ENV:Body>"
         "<NS1:searchResponse><return xsi:type=\"xsd:string\">" +
         lines + "</return></NS1:searchResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Mixes CRLF and LF endings, Chinese text and two references, so one set of lines covers line
// splitting, text conversion and reference resolving.
const std::string kLines = "1|A|演员|0|无间道\r\n2|B|actor|0|Film &amp; Co &#124; 2\n";

TEST_F(ReplyServer, DecodesEveryReplyShape) {
  struct Row {
    const char* what;
    std::string reply;
    std::vector<std::string> namesUtf8;
  };
  const Row rows[] = {
      {"UTF-8", Envelope(kLines), {"无间道", "Film & Co | 2"}},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF" + Envelope(kLines), {"无间道", "Film & Co | 2"}},
      {"UTF-16LE", test::Utf16Body(Envelope(kLines), false), {"无间道", "Film & Co | 2"}},
      {"UTF-16BE", test::Utf16Body(Envelope(kLines), true), {"无间道", "Film & Co | 2"}},
      {"several return elements",
       Envelope("1|A|a|0|first\n") + "<return xsi:type=\"xsd:string\">2|B|b|0|second\n</return>",
       {"first"}},
      {"lines around the records",
       Envelope("header line\n\n1|A|a|0|one\nfour|fields|only|\n2|B|b|0|two|\nsix|a|b|c|d|e\n"),
       {"one", "two"}},
      {"no return element", "<html>error page</html>", {}},
  };
  for (const auto& r : rows) {
    reply_ = r.reply;
    std::vector<std::string> want;
    // Records hold local text, so the expected UTF-8 names are converted the same way before
    // comparing.
    for (const auto& n : r.namesUtf8) want.push_back(Utf8ToLocalText(Utf8View(n)).str());
    EXPECT_EQ(Search("x"), want) << r.what;
  }
}

TEST_F(ReplyServer, SendsTheEnvelopeAsItIs) {
  reply_ = Envelope("");
  EXPECT_TRUE(Search("\xD6\xD0 & <b>").empty());  // 中 & <b>
  // The body sent must be exactly what BuildSearchRequest makes from the keyword, and it must hold
  // the keyword in UTF-8 with "&" and "<" escaped.
  EXPECT_EQ(lastBody_, BuildSearchRequest(LocalView("\xD6\xD0 & <b>")).str());
  EXPECT_NE(lastBody_.find("\xE4\xB8\xAD &amp; &lt;b&gt;"), std::string::npos);
}

}  // namespace
}  // namespace xyx
