// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_words.h"

#include <cstdio>

#include "core/search/size_text.h"

namespace xyx::cli {

namespace {

// The "%g" format drops trailing zeros and keeps six significant digits, so 120.0 prints as "120",
// 0.5 as "0.5" and 123.4567 as "123.457"; 32 bytes hold any such output of a double.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

// Each case reads only the facts that belong to its kind of failure; the other fields of `facts`
// are not looked at.
std::string FailureLine(const SearchFailureFacts& facts) {
  switch (facts.failure) {
    case SearchFailure::Unreachable: {
      std::string line = "cannot connect to the search service at " + facts.host.str() + " (";
      switch (facts.connection) {
        case SearchFailureFacts::Connection::Refused:
          line += "connection refused";
          break;
        case SearchFailureFacts::Connection::Unresolved:
          line += "host not found";
          break;
        case SearchFailureFacts::Connection::Other:
          line += facts.transferReason.str();
          break;
      }
      return line + ")";
    }
    case SearchFailure::TimedOut:
      // A limit of zero or less is treated as unknown, so the sentence then names no number.
      return facts.seconds > 0
                 ? "the search service did not answer within " + Seconds(facts.seconds) + " s"
                 : "the search service did not answer in time";
    case SearchFailure::HttpStatus:
      return "the search service answered HTTP " + std::to_string(facts.status);
    case SearchFailure::TooLarge:
      // A cap of zero is treated as unknown and the sentence names no size.
      return facts.capBytes > 0 ? "the reply is larger than the limit of " +
                                      SizeText(static_cast<double>(facts.capBytes))
                                : "the reply is larger than the limit";
    case SearchFailure::CutShort:
      return "the reply ended early";
    case SearchFailure::NotASearchReply:
      return "the reply holds no search results (it is not a search service's reply)";
    case SearchFailure::SoapFault:
      // An empty fault text leaves out the colon rather than ending the line with ": ".
      return facts.fault.empty() ? "the search service reported an error"
                                 : "the search service reported an error: " + facts.fault.str();
    case SearchFailure::Aborted:
      return "the search was abandoned";
  }
  // Reached only for a value that no case above names, as is the fallback of FailureName.
  return "the search failed";
}

// The same cases as FailureLine, as short labels that ReportFailure puts before the verbose
// detail.
std::string_view FailureName(SearchFailure failure) {
  switch (failure) {
    case SearchFailure::Unreachable:
      return "unreachable";
    case SearchFailure::TimedOut:
      return "timed out";
    case SearchFailure::HttpStatus:
      return "HTTP status";
    case SearchFailure::TooLarge:
      return "reply too large";
    case SearchFailure::CutShort:
      return "reply cut short";
    case SearchFailure::NotASearchReply:
      return "not a search reply";
    case SearchFailure::SoapFault:
      return "SOAP fault";
    case SearchFailure::Aborted:
      return "aborted";
  }
  return "failed";
}

}  // namespace xyx::cli
