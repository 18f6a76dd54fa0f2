// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/return_element.h"

#include "core/text/xml_reader.h"

namespace xyx {

namespace {

// Escapes only "&" in CDATA text, so that resolving references afterwards gives back the literal
// characters, e.g. "a&b" becomes "a&amp;b" and resolves to "a&b" again.
void AppendCdata(std::string& out, std::string_view cdata) {
  for (const char c : cdata) {
    if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
}

}  // namespace

std::optional<LocalText> ReturnElementText(LocalView reply) {
  using enum XmlToken::Kind;
  XmlTokenizer tokens(reply.view(), XmlEncoding::kLocal);
  XmlToken start;
  for (;;) {
    start = tokens.Next();
    if (start.kind == kEnd || start.kind == kError) return std::nullopt;
    if (start.kind == kStartTag && XmlLocalName(start.text) == "return") break;
  }
  std::string out;
  // A self-closing return element holds nothing, so it gives the empty text rather than nothing.
  if (start.selfClosing) return LocalText();
  // Counts the child elements still open; only an end tag met at depth zero can close the return
  // element, and it must carry the start tag's exact text.
  std::size_t depth = 0;
  for (;;) {
    const XmlToken token = tokens.Next();
    switch (token.kind) {
      // Input that ends or fails before the closing tag gives nothing, even when text was
      // collected.
      case kEnd:
      case kError:
        return std::nullopt;
      case kText:
        out.append(token.text);
        break;
      case kCdata:
        AppendCdata(out, token.text);
        break;
      case kEndTag:
        if (depth == 0) {
          if (token.text != start.text) return std::nullopt;
          return LocalText(std::move(out));
        }
        --depth;
        break;
      case kStartTag:
        if (!token.selfClosing) ++depth;
        break;
      case kComment:
      case kInstruction:
      case kDeclaration:
        break;
    }
  }
}

}  // namespace xyx
