// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Result texts in replies written by SOAP toolkits, beside the exact marker.
#include "core/search/return_element.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/search/protocol.h"
#include "support/result_records.h"

namespace xyx {
namespace {

const std::string kTyped = "<return xsi:type=\"xsd:string\">";

TEST(ReturnElement, ReadsTheFirstElementNamedReturn) {
  const std::optional<std::string> none;
  const std::pair<std::string, std::optional<std::string>> rows[] = {
      // Prefixes, attributes, and quoted values that hold ">" or "/>".
      {"<tns:searchResponse><tns:return>1|A|a|0|x\n</tns:return></tns:searchResponse>",
       "1|A|a|0|x\n"},
      {"<s:Body><return>r</return></s:Body>", "r"},
      {"<tns:return xsi:type=\"xsd:string\">r</tns:return>", "r"},
      {"<r:return a=\"x>y\" b='/>'\n>r</r:return>", "r"},
      // Empty elements are an empty result, not a missing one.
      {"<return/>", ""},
      {"<tns:return xsi:nil=\"true\" />", ""},
      {"<return></return>", ""},
      // Only the local name "return" counts, and only in markup.
      {"<returnValue>no</returnValue><xreturn>no</xreturn><a:returns/><tns:return>yes</tns:return>",
       "yes"},
      {"<!-- <return>no</return> --><?pi <return>no</return>?><return>yes</return>", "yes"},
      {"<a><![CDATA[<return>no</return>]]><return>yes</return></a>", "yes"},
      {"<!DOCTYPE x [<!ENTITY e \"<return>no</return>\">]><return>yes</return>", "yes"},
      // "<" as the second byte of a double-byte character is no markup.
      {"\x81<return>no</return><return>yes</return>", "yes"},
      // References stay for the field reader; comments, instructions and child tags go.
      {"<return>a&amp;b&#124;c</return>", "a&amp;b&#124;c"},
      {"<return>a<!-- c -->b<?x y?>c</return>", "abc"},
      {"<a:return>x<i>y</i><j/>z</a:return>", "xyz"},
      {"<a:return>in<a:return>ner</a:return>out</a:return>", "innerout"},
      // CDATA is literal text: "&" comes out escaped so that resolving gives it back.
      {"<return><![CDATA[1|A|a&amp;b <c>|0|x]]></return>", "1|A|a&amp;amp;b <c>|0|x"},
      {"<return><![CDATA[\x81]]]></return>", "\x81]"},  // "]" after a lead byte is its second
      // Nothing when there is no such element or it is not closed as it was opened.
      {"<html><body>a portal page</body></html>", none},
      {"", none},
      {"<tns:return>1|A|a|0|x", none},
      {"<a:return>x</b:return>", none},
      {"<return>x</returns>", none},
      {"<return>x<!-- </return>", none},
      {"<return><![CDATA[x</return>", none},
      {"<return a=\"x>y</return>", none},
      {"< return>x</return>", none},
  };
  for (const auto& [reply, want] : rows) {
    const auto got = ReturnElementText(LocalView(reply));
    EXPECT_EQ(got ? std::optional<std::string>(got->str()) : std::nullopt, want) << reply;
  }
}

TEST(ReturnElement, TheExactMarkerComesFirst) {
  const std::pair<std::string, std::optional<std::string>> rows[] = {
      {"<tns:return>A</tns:return>" + kTyped + "B</return>", "B"},
      {kTyped + "B</return><tns:return>A</tns:return>", "B"},
      // With the marker the reply is read as it always was: without its tail, nothing.
      {"<tns:return>A</tns:return>" + kTyped + "B", std::nullopt},
      {"<x>" + kTyped + "one</return>" + kTyped + "two</return>", "one"},
      {kTyped + "</return>", ""},
      {"<tns:return>A</tns:return>", "A"},
  };
  for (const auto& [reply, want] : rows) {
    EXPECT_EQ(ResultText(LocalView(reply)), want) << reply;
    EXPECT_EQ(ExtractResultText(LocalView(reply)), want.value_or("")) << reply;
  }
}

TEST(ReturnElement, FieldsOfAToolkitReplyReadAsTheyWereMeant) {
  // A CDATA "&amp;" stays "&amp;" in the field; a reference in character data is resolved.
  const auto text = ResultText(
      LocalView("<tns:return><![CDATA[1|H|a&amp;b|0|]]>x &lt;y&gt; &#25105;</tns:return>"));
  ASSERT_TRUE(text);
  const auto records = test::ParseResultText(text->view());
  ASSERT_EQ(records.size(), 1u) << *text;
  EXPECT_EQ(records[0].actor, "a&amp;b");
  EXPECT_EQ(records[0].name, "x <y> \xCE\xD2");  // U+6211 in local text
  EXPECT_EQ(records[0].SizeValue(), 1);
}

}  // namespace
}  // namespace xyx
