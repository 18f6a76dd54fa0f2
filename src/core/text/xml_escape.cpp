// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/xml_escape.h"

namespace xyx {

std::string XmlEscapeUtf8(std::string_view utf8, bool quote) {
  std::string out;
  // Each escaped byte only adds to the output, so the input size is a lower bound.
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Without `quote` the mark is copied like any byte; the apostrophe is never escaped.
      case '"':
        if (quote) {
          out += "&quot;";
        } else {
          out += c;
        }
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace xyx
