// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The shared XML reader: what differs between the client's lenient reading of local text and
// the service's strict reading of UTF-8.
#include "core/text/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/encoding.h"

namespace xyx {
namespace {

// Code-point sink for AppendXmlResolved: it appends UTF-8 and returns false for zero, which is why
// "&#0;" cannot resolve.
bool Utf8NoNul(char32_t cp, std::string& out) {
  if (cp == 0) return false;
  AppendUtf8(out, cp);
  return true;
}

TEST(XmlReader, ReferencesFailTheTextOrStayAsWritten) {
  struct Case {
    std::string text;
    const char* strict;  // nullptr: the strict reading fails
    std::string kept;
  };
  // Each text is read twice: the strict kFail reading either fails or gives the strict column, and
  // the kKeep reading always succeeds and leaves each unresolvable reference as written; the
  // zero-padded rows put the length limit between 13 bytes and 14.
  const Case cases[] = {
      {"a&amp;b&lt;&gt;&quot;&apos;", "a&b<>\"'", "a&b<>\"'"},
      {"&#20013;&#x4e2D;&#65;", "中中A", "中中A"},
      {"&#0000000065;", "A", "A"},  // the reference is 13 bytes
      {"&#00000000065;", nullptr, "&#00000000065;"},
      {"&#X41; &#x110000; &#; &#0;", nullptr, "&#X41; &#x110000; &#; &#0;"},
      {"&foo; & x;", nullptr, "&foo; & x;"},
      {"&amp", nullptr, "&amp"},
  };
  for (const Case& c : cases) {
    std::string out;
    const bool ok =
        AppendXmlResolved(c.text, XmlEncoding::kUtf8, Utf8NoNul, XmlMalformed::kFail, out);
    EXPECT_EQ(ok, c.strict != nullptr) << c.text;
    // Output of a failed strict call is not compared, and the pointer test keeps a null
    // expectation out of EXPECT_EQ.
    if (c.strict && ok) {
      EXPECT_EQ(out, c.strict) << c.text;
    }
    // AppendXmlResolved appends to out, so the strict result has to be cleared before the kept
    // reading writes.
    out.clear();
    EXPECT_TRUE(AppendXmlResolved(c.text, XmlEncoding::kUtf8, Utf8NoNul, XmlMalformed::kKeep, out));
    EXPECT_EQ(out, c.kept) << c.text;
  }
  // In local text "&" after a lead byte is that character's second byte, not a reference.
  std::string out;
  AppendXmlResolved("\x81&amp;", XmlEncoding::kLocal, Utf8NoNul, XmlMalformed::kKeep, out);
  EXPECT_EQ(out, "\x81&amp;");
}

// Each token becomes one string: tags in brackets with "/" when self-closing, CDATA prefixed, and
// any other kind (comment, processing instruction, doctype) as "skipped"; reading stops at the end
// or at the first error, which is then the last entry.
std::vector<std::string> Kinds(std::string_view xml, XmlEncoding encoding) {
  std::vector<std::string> kinds;
  XmlTokenizer tokens(xml, encoding);
  for (;;) {
    const XmlToken t = tokens.Next();
    switch (t.kind) {
      case XmlToken::Kind::kEnd:
        return kinds;
      case XmlToken::Kind::kError:
        kinds.push_back("error");
        return kinds;
      case XmlToken::Kind::kStartTag:
        kinds.push_back("<" + std::string(t.text) + (t.selfClosing ? "/" : "") + ">");
        break;
      case XmlToken::Kind::kEndTag:
        kinds.push_back("</" + std::string(t.text) + ">");
        break;
      case XmlToken::Kind::kText:
        kinds.push_back(std::string(t.text));
        break;
      case XmlToken::Kind::kCdata:
        kinds.push_back("cdata:" + std::string(t.text));
        break;
      default:
        kinds.push_back("skipped");
    }
  }
}

TEST(XmlReader, TokensInEitherEncoding) {
  using V = std::vector<std::string>;
  // The ">" and "/>" inside quoted attribute values do not end the tag, and the outer start tag is
  // not self-closing.
  EXPECT_EQ(Kinds("<a x='>' y=\"/>\">t<!--c--><?p?><b/></a>", XmlEncoding::kUtf8),
            (V{"<a>", "t", "skipped", "skipped", "<b/>", "</a>"}));
  EXPECT_EQ(Kinds("<a><![CDATA[<b>]]></a>", XmlEncoding::kUtf8), (V{"<a>", "cdata:<b>", "</a>"}));
  // The ">" quoted inside the internal subset does not end the doctype, so the whole declaration
  // is one skipped token.
  EXPECT_EQ(Kinds("<!DOCTYPE d [<!ENTITY e \">\">]><a/>", XmlEncoding::kUtf8),
            (V{"skipped", "<a/>"}));
  // Only the last entry is checked, since some tokens may come before the error.
  for (const char* broken : {"<a", "<a x='>", "<!-- x", "< a>", "<>", "<![CDATA[x]>"}) {
    EXPECT_EQ(Kinds(broken, XmlEncoding::kUtf8).back(), "error") << broken;
  }
  // A second byte is never markup in local text; in UTF-8 every "<" is.
  EXPECT_EQ(Kinds("\x81<a>", XmlEncoding::kLocal), (V{"\x81<a>"}));
  EXPECT_EQ(Kinds("\x81<a>", XmlEncoding::kUtf8), (V{"\x81", "<a>"}));

  // b's value holds the other quote, c follows b's closing quote with no space between, and an
  // empty value is allowed.
  XmlAttributeReader attributes(" a=\"1\" b='x\"y'c=\"\"");
  std::string_view name, value;
  std::vector<std::string> read;
  while (attributes.Next(name, value)) read.push_back(std::string(name) + "=" + std::string(value));
  // Next returns false both at the end and on a parse error; failed() tells the two apart.
  EXPECT_FALSE(attributes.failed());
  EXPECT_EQ(read, (V{"a=1", "b=x\"y", "c="}));
  // Each bad input must leave failed() set once Next stops returning pairs.
  for (const char* bad : {" a", " a=1", " a =\"1\"", " =\"1\"", " a=\"<\"", " a=\"1"}) {
    XmlAttributeReader reader(bad);
    while (reader.Next(name, value)) {
    }
    EXPECT_TRUE(reader.failed()) << bad;
  }
}

}  // namespace
}  // namespace xyx
