// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/protocol.h"

#include <gtest/gtest.h>

namespace xyx {
namespace {

// This is the expected request with '*' in the keyword's place and an empty uName and uPass.
const std::string kExpectedEnvelope =
    "<?xml version=\"1.0\"?>\r\n<SOAP-ENV:Envelope "
    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
    "xmlns:NS1=\"urn:yxServiceIntf-IyxService\" "
    "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><NS1:search>"
    "<SKeyWord xsi:type=\"xsd:string\">*</SKeyWord><uName xsi:type=\"xsd:string\"></uName>"
    "<uPass xsi:type=\"xsd:string\"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>";

std::string WithKeyword(const std::string& value) {
  std::string s = kExpectedEnvelope;
  // No character before the keyword's place in the envelope is '*', so the first '*' found is
  // always that place.
  s.replace(s.find('*'), 1, value);
  return s;
}

TEST(Protocol, EnvelopeIsExactly561Bytes) {
  // The fixed envelope must match byte for byte.
  EXPECT_EQ(SearchEnvelope.size(), 561u);
  EXPECT_EQ(SearchEnvelope, kExpectedEnvelope);
}

TEST(Protocol, BuildSearchRequestPutsUtf8KeywordInPlace) {
  struct Row {
    std::string keyword, inserted;
  };
  // Keywords arrive as local text and go in as UTF-8. A '*' inside the keyword stays as it is. &,
  // < and > are escaped but quotes are not, and the text stops at a zero byte.
  const Row rows[] = {
      {"", ""},
      {"matrix", "matrix"},
      {"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文 as UTF-8
      {"a*b", "a*b"},                                    // not scanned again
      {"x&y<z>", "x&amp;y&lt;z&gt;"},                    // cannot break the envelope
      {"\"'", "\"'"},
      {std::string("ab\0cd", 5), "ab"},  // text ends at a zero byte
  };
  for (const auto& r : rows) {
    EXPECT_EQ(BuildSearchRequest(LocalView(r.keyword)), WithKeyword(r.inserted));
  }
}

TEST(Protocol, TheAccountGoesIntoItsElementsEscaped) {
  // The name and the password are UTF-8 and are escaped. A password holding "</uPass>" therefore
  // cannot close its own element.
  const std::string body =
      BuildSearchRequestWithAccount(LocalView("film"), Utf8View("张<三>"), Utf8View("p&w</uPass>"))
          .str();
  EXPECT_NE(body.find("<SKeyWord xsi:type=\"xsd:string\">film</SKeyWord>"), std::string::npos);
  EXPECT_NE(body.find("<uName xsi:type=\"xsd:string\">张&lt;三&gt;</uName>"), std::string::npos);
  EXPECT_NE(body.find("<uPass xsi:type=\"xsd:string\">p&amp;w&lt;/uPass&gt;</uPass>"),
            std::string::npos);
  // No account: the request of old, byte for byte.
  EXPECT_EQ(BuildSearchRequestWithAccount(LocalView("film"), {}, {}),
            BuildSearchRequest(LocalView("film")));
}

TEST(Protocol, Utf8Bytes) {
  // The conversion maps each local character to UTF-8 and stops at the first zero byte.
  EXPECT_EQ(ToUtf8Bytes(LocalView("")), "");
  EXPECT_EQ(ToUtf8Bytes(LocalView("A\xD6\xD0")), "A\xE4\xB8\xAD");
  EXPECT_EQ(ToUtf8Bytes(LocalView(std::string_view("A\0\xD6\xD0", 4))), "A");
}

// CutBetween looks for head from pos, then for tail after it. It returns the text between them,
// minus skip bytes at the front and trim bytes at the back. pos then becomes the 1-based place
// just past the tail: after "<a>x</a>" at the start, it is 9.
TEST(Protocol, CutBetweenMovesPosition) {
  struct Row {
    std::string text, head, tail;
    int skip, trim;
    long long posIn;
    std::string want;
    long long posOut;
  };
  // A negative pos is read as the start. When head or tail is missing, the result is "" and pos
  // stays as it was. When skip and trim leave nothing, the result is "" but pos still moves.
  const Row rows[] = {
      {"<a>x</a><a>y</a>", "<a>", "</a>", 0, 0, 0, "x", 9},
      {"<a>x</a><a>y</a>", "<a>", "</a>", 0, 0, 9, "y", 17},
      {"<a>x</a><a>y</a>", "<a>", "</a>", 0, 0, 17, "", 17},
      {"<a></a>", "<a>", "</a>", 0, 0, 0, "", 8},  // touching: empty, position still moves
      {"<a>xyz</a>", "<a>", "</a>", 1, 1, -5, "y", 11},
      {"<a>xyz</a>", "<a>", "</a>", 3, 1, 0, "", 11},
      {"<a>xyz", "<a>", "</a>", 0, 0, 0, "", 0},
      {"<A>x</A>", "<a>", "</a>", 0, 0, 0, "", 0},      // case-sensitive
      {"\x81<a>b</a>", "<a>", "</a>", 0, 0, 0, "", 0},  // "<" is a second byte here
  };
  for (const auto& r : rows) {
    long long pos = r.posIn;
    EXPECT_EQ(
        CutBetween(LocalView(r.text), LocalView(r.head), LocalView(r.tail), r.skip, r.trim, pos),
        r.want)
        << r.text;
    EXPECT_EQ(pos, r.posOut) << r.text;
  }
}

TEST(Protocol, ExtractResultTextTakesFirstReturnElement) {
  const std::string head = "<return xsi:type=\"xsd:string\">";
  auto extract = [](const std::string& reply) { return ExtractResultText(LocalView(reply)); };
  // Only the first return element counts. The plain "<return>" form is read too, and a head
  // without its tail gives "".
  EXPECT_EQ(extract("<x>" + head + "one</return>" + head + "two</return>"), "one");
  EXPECT_EQ(extract("<return>one</return>"), "one");  // a toolkit's element
  EXPECT_EQ(extract(head + "no tail"), "");
  EXPECT_EQ(extract(""), "");
  // The view tells an empty result text from none at all.
  EXPECT_EQ(ResultTextView(LocalView(head + "</return>")), LocalView());
  EXPECT_FALSE(ResultTextView(LocalView("<return>one</return>")).has_value());
}

TEST(Protocol, ServiceAddress) {
  auto address = [](std::string_view host) { return ServiceAddress(LocalView(host)); };
  // The http scheme, port 8080 when none is given (bracketed IPv6 too) and the fixed service path
  // are added around the host.
  EXPECT_EQ(address("127.0.0.1:8080"), "http://127.0.0.1:8080/qvodabmservice.dll/soap/IyxService");
  EXPECT_EQ(address("example.org"), "http://example.org:8080/qvodabmservice.dll/soap/IyxService");
  EXPECT_EQ(address("[::1]"), "http://[::1]:8080/qvodabmservice.dll/soap/IyxService");
  EXPECT_EQ(address("[::1]:9"), "http://[::1]:9/qvodabmservice.dll/soap/IyxService");
}

}  // namespace
}  // namespace xyx
