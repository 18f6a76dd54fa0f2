// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/soap/soap.h"

#include <gtest/gtest.h>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/text/encoding.h"
#include "support/result_records.h"

namespace xyx::service {
namespace {

TEST(Soap, ReadsTheKeywordOfTheClientsEnvelope) {
  // Each keyword goes in as local text, built by the client's own request builder, and comes out
  // of the parser as UTF-8. Characters the builder escaped come back resolved.
  const std::pair<std::string, std::string> rows[] = {
      {"", ""},
      {"Metropolis", "Metropolis"},
      {"\xD6\xD0\xCE\xC4", "中文"},  // local text in, UTF-8 out
      {"A&B <x>", "A&B <x>"},        // escaped by the client, resolved here
      {"a*b", "a*b"},
  };
  for (const auto& [local, want] : rows) {
    const SearchCall call = ParseSearchCall(BuildSearchRequest(LocalView(local)).str());
    ASSERT_TRUE(call.keyword) << local << ": " << (call.fault ? call.fault->reason : "");
    EXPECT_EQ(*call.keyword, want);
  }
  // A UTF-8 byte-order mark before the declaration, but only there and only once.
  const std::string body(BuildSearchRequest(LocalView("x")).str());
  const SearchCall bom = ParseSearchCall("\xEF\xBB\xBF" + body);
  ASSERT_TRUE(bom.keyword);
  EXPECT_EQ(*bom.keyword, "x");
  // Two byte-order marks, or one after a space, make the call a fault.
  EXPECT_TRUE(ParseSearchCall("\xEF\xBB\xBF\xEF\xBB\xBF" + body).fault);
  EXPECT_TRUE(ParseSearchCall(" \xEF\xBB\xBF" + body).fault);
}

TEST(Soap, BadCallsGiveClientFaults) {
  const std::string body = BuildSearchRequest(LocalView("x")).str();
  // Each row must be a client fault: empty, not XML, the wrong root, a cut envelope, no SKeyWord,
  // a raw "<" in text, an unknown entity, content after the root, a document type with entity
  // declarations, or an end tag with no start.
  const std::string rows[] = {
      "",
      "plain text",
      "<notsoap/>",
      body.substr(0, body.size() - 5),                                // cut short
      "<Envelope><Body><search><uName/></search></Body></Envelope>",  // no SKeyWord
      "<Envelope><Body><search><SKeyWord>a<b</SKeyWord></search></Body></Envelope>",
      "<Envelope><Body><search><SKeyWord>&bogus;</SKeyWord></search></Body></Envelope>",
      "<Envelope><Body><search><SKeyWord>x</SKeyWord></search></Body></Envelope><x/>",
      "<!DOCTYPE x [<!ENTITY a 'b'>]><Envelope/>",
      "<Envelope><Body></search></Body></Envelope>",
  };
  for (const auto& bad : rows) {
    const SearchCall call = ParseSearchCall(bad);
    ASSERT_TRUE(call.fault) << bad;
    EXPECT_TRUE(call.fault->byClient);
    // In SOAP 1.1 a client fault is answered with 500.
    EXPECT_EQ(FaultStatus(*call.fault, call.version), 500);
    EXPECT_FALSE(call.keyword);
  }
}

TEST(Soap, TellsSoap12ByTheRootsNamespace) {
  const std::string ns12 = "http://www.w3.org/2003/05/soap-envelope";
  const std::string call = "<Body><search><SKeyWord>x</SKeyWord></search></Body>";
  // Each body is paired with the version it must be read as. A 1.2 root may use a prefix or a
  // default namespace. A root whose own prefix is bound elsewhere stays 1.1, even though 1.2's
  // namespace is declared on it.
  const std::pair<std::string, SoapVersion> rows[] = {
      {BuildSearchRequest(LocalView("x")).str(), SoapVersion::k11},
      {"<env:Envelope xmlns:env=\"" + ns12 +
           "\"><env:Body><search><SKeyWord>x</SKeyWord></search>"
           "</env:Body></env:Envelope>",
       SoapVersion::k12},
      {"<Envelope xmlns='" + ns12 + "'>" + call + "</Envelope>", SoapVersion::k12},
      // The namespace of the root's own prefix counts, not any other declaration.
      {"<a:Envelope xmlns:a=\"urn:x\" xmlns:b=\"" + ns12 + "\">" + call + "</a:Envelope>",
       SoapVersion::k11},
      // Known from the root start tag even when the call is faulty after it.
      {"<s:Envelope xmlns:s=\"" + ns12 + "\"><s:Body>", SoapVersion::k12},
  };
  for (const auto& [body, version] : rows) {
    EXPECT_EQ(ParseSearchCall(body).version, version) << body;
  }
  // The 1.2 rows whose call elements carry no prefix still yield their keyword.
  EXPECT_EQ(*ParseSearchCall(rows[1].first).keyword, "x");
  EXPECT_EQ(*ParseSearchCall(rows[2].first).keyword, "x");
}

TEST(Soap, FaultsInBothEnvelopes) {
  // The first field tells whether the fault is the client's; the second is the reason given.
  const SoapFault client{true, "a<b"};
  const SoapFault server{false, "catalogue"};
  EXPECT_EQ(FaultStatus(client, SoapVersion::k11), 500);
  EXPECT_EQ(FaultStatus(server, SoapVersion::k11), 500);
  // Only SOAP 1.2 tells faults apart by status: 400 for the client's, 500 for the service's. SOAP
  // 1.1 answers both with 500.
  EXPECT_EQ(FaultStatus(client, SoapVersion::k12), 400);
  EXPECT_EQ(FaultStatus(server, SoapVersion::k12), 500);
  const std::string f11 = FaultResponse(client);
  // The reason "a<b" is escaped as "a&lt;b" in the fault text.
  EXPECT_NE(f11.find("<faultcode>SOAP-ENV:Client</faultcode><faultstring>a&lt;b</faultstring>"),
            std::string::npos);
  EXPECT_NE(FaultResponse(server).find("SOAP-ENV:Server"), std::string::npos);
  const std::string f12 = FaultResponse(client, SoapVersion::k12);
  EXPECT_NE(f12.find("xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\""), std::string::npos);
  EXPECT_NE(f12.find("<env:Code><env:Value>env:Sender</env:Value></env:Code><env:Reason>"
                     "<env:Text xml:lang=\"en\">a&lt;b</env:Text></env:Reason>"),
            std::string::npos);
  EXPECT_NE(FaultResponse(server, SoapVersion::k12).find("env:Receiver"), std::string::npos);
  EXPECT_EQ(SoapContentType(SoapVersion::k12), "application/soap+xml; charset=utf-8");
}

TEST(Soap, OnlyAValidHostGoesIntoTheWsdl) {
  // A port must be digits no greater than 65535 and present when a colon is. Brackets must close
  // around a non-empty address with nothing but ":port" after. Quotes, spaces, slashes, "@", "%",
  // non-ASCII bytes and a second colon outside brackets are rejected.
  const std::pair<std::string_view, bool> rows[] = {
      {"127.0.0.1:8080", true},
      {"example.org", true},
      {"my_host-1.local:1", true},
      {"[::1]:8080", true},
      {"[fe80::1]", true},
      {"", false},
      {"a:", false},
      {"a:65536", false},
      {"a:123456", false},
      {"a:8x", false},
      {"[::1", false},
      {"[::1]x", false},
      {"[::1]:", false},
      {"[]", false},
      {"a\"><x", false},
      {"a b", false},
      {"a/b", false},
      {"a@b", false},
      {"\xE4\xB8\xAD", false},
      {"a:1:2", false},
      {"a%2Fb", false},
  };
  for (const auto& [host, valid] : rows) EXPECT_EQ(IsValidHost(host), valid) << host;
  // The WSDL location escapes the quote, ampersand and less-than as entities.
  const std::string wsdl = WsdlDocument("http://h:1/p?a=\"&<");
  EXPECT_NE(wsdl.find("location=\"http://h:1/p?a=&quot;&amp;&lt;\""), std::string::npos);
}

TEST(Soap, ResponseRoundTripsThroughTheClientsReading) {
  // The second entry has size 0, an empty actor and a line break in its name. The first has a size
  // beyond 32 bits and a name with "|", "&" and tags.
  std::vector<CatalogueEntry> entries = {
      {4700000000, Utf8Text("HASH1"), Utf8Text("演员 A"), Utf8Text("0"),
       Utf8Text("名字 | with bar & <tags>")},
      {0, Utf8Text("HASH2"), Utf8Text(""), Utf8Text("1"), Utf8Text("line\nbreak")},
  };
  // The reply is built as the service builds it, head, one line per entry, then tail, and
  // converted to local text before the client's reading takes it apart.
  std::string utf8(SearchResponseHead(SoapVersion::k11));
  for (const auto& e : entries) AppendResultLine(utf8, e);
  utf8 += SearchResponseTail(SoapVersion::k11);
  const std::string reply = Utf8ToLocalText(Utf8View(utf8)).str();
  const auto records = test::ParseResultText(ExtractResultText(LocalView(reply)).view());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, Utf8ToLocalText(Utf8View("名字 | with bar & <tags>")).str());
  // 4700000000 is past the 32-bit range, so the size must survive the round trip in full.
  EXPECT_EQ(records[0].SizeValue(), 4700000000);
  EXPECT_EQ(records[0].actor, Utf8ToLocalText(Utf8View("演员 A")).str());
  // The line break survives the service's escaping as one field; the client shows it as a
  // space so the row stays one line.
  EXPECT_EQ(records[1].name, "line break");
}

}  // namespace
}  // namespace xyx::service
