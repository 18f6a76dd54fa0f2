// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/failure_facts.h"

#include "core/text/encoding.h"
#include "core/text/safe_text.h"

namespace xyx {

namespace {

// A transfer's own reason is libcurl's, which may name the address; a fault string is the
// service's own text. Both are shown on one line and kept short.
constexpr std::size_t kShownReasonCharacters = 160;

}  // namespace

std::string AddressHost(LocalView address) {
  std::string_view rest = address.view();
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find('/'));
  const std::size_t at = rest.rfind('@');  // no user name or password on the screen
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  return PlainLine(LocalToUtf8(LocalView(rest)), kShownReasonCharacters).str();
}

std::optional<SearchFailureFacts> FailureFacts(const SearchOutcome& outcome) {
  if (!outcome.failure) return std::nullopt;
  SearchFailureFacts facts;
  facts.failure = *outcome.failure;
  facts.host = Utf8Text(AddressHost(outcome.address));
  switch (facts.failure) {
    case SearchFailure::Unreachable:
      if (outcome.transfer == HttpOutcome::Refused) {
        facts.connection = SearchFailureFacts::Connection::Refused;
      } else if (outcome.transfer == HttpOutcome::Unresolved) {
        facts.connection = SearchFailureFacts::Connection::Unresolved;
      } else {
        facts.transferReason = PlainLine(LocalToUtf8(outcome.reason), kShownReasonCharacters);
      }
      break;
    case SearchFailure::TimedOut:
      facts.seconds = static_cast<double>(outcome.timeLimit.count()) / 1000.0;
      break;
    case SearchFailure::HttpStatus:
      facts.status = outcome.status;
      break;
    case SearchFailure::TooLarge:
      facts.capBytes = outcome.bodyCap;
      break;
    case SearchFailure::SoapFault:
      facts.fault = PlainLine(LocalToUtf8(outcome.detail), kShownFaultCharacters);
      break;
    case SearchFailure::CutShort:
    case SearchFailure::NotASearchReply:
    case SearchFailure::Aborted:
      break;
  }
  return facts;
}

}  // namespace xyx
