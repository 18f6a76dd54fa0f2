// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a failed search concerns, ready to be put in words: the window says it in the user's
// language, the terminal program in English. What came from outside (a transfer's reason, a
// fault string) is one plain line, kept short; an address is its host and port, never its
// account.

#include <cstddef>
#include <optional>
#include <string>

#include "core/search/search_operation.h"
#include "core/text/typed_text.h"

namespace xyx {

// At most this many characters of the service's own text (a fault string) are shown.
inline constexpr std::size_t kShownFaultCharacters = 200;

struct SearchFailureFacts {
  SearchFailure failure = SearchFailure::Unreachable;
  Utf8Text host{};  // the service's host and port
  // Unreachable: why no exchange took place.
  enum class Connection { Other, Refused, Unresolved } connection = Connection::Other;
  Utf8Text transferReason{};  // Unreachable for another reason: the transfer's own words
  double seconds = 0;         // TimedOut: the time limit that ran out; 0 when not known
  int status = 0;             // HttpStatus: the reply's status code
  std::size_t capBytes = 0;   // TooLarge: the cap on replies; 0 when not known
  Utf8Text fault{};           // SoapFault: the service's fault string; may be empty
};

// The facts of a failed search (an abandoned one included); nothing for one that succeeded.
std::optional<SearchFailureFacts> FailureFacts(const SearchOutcome& outcome);

// The host and port of a service address: what lies between "scheme://" and the path.
std::string AddressHost(LocalView address);

}  // namespace xyx
