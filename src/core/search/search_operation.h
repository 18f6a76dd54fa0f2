#pragma once
// One search, as the window and the terminal program both run it: the request built from the
// keyword, sent through the program's HTTP session, the reply decoded and its result text cut
// out; or, when any of that fails, which way it failed.

#include <chrono>
#include <optional>
#include <string_view>

#include "core/text/typed_text.h"
#include "core/web/http_session.h"

namespace xyx {

enum class SearchFailure {
  Unreachable,      // no exchange: the name did not resolve, no connection, a broken reply
  TimedOut,         // the time limit passed first
  HttpStatus,       // the service answered with a status other than 2xx
  TooLarge,         // the reply was larger than the request object takes
  CutShort,         // the service began its reply, then the connection ended before its end
  NotASearchReply,  // a reply without the result's return element
  SoapFault,        // the service answered with a SOAP fault
  Aborted,          // the request was abandoned (the window was closed)
};

struct SearchRequest {
  LocalText address{};  // the service address, see ServiceAddress
  LocalText keyword{};
  // How long sending and receiving may stall, and the wait for the reply; zero keeps the page
  // access's defaults (two minutes).
  std::chrono::milliseconds timeLimit{0};
};

struct SearchOutcome {
  LocalText resultText{};  // the result text of a search that succeeded
  std::optional<SearchFailure> failure{};
  // What the failure concerns: the address and the transfer's reason, the status code and
  // text, or the service's fault string (at most kMaxFaultBytes of it).
  LocalText detail{};
  // What the words for the user are made of (see SearchFailureMessage).
  LocalText address{};                       // the service address searched
  HttpOutcome transfer = HttpOutcome::None;  // how the exchange ended
  int status = 0;                            // the reply's HTTP status
  std::chrono::milliseconds timeLimit{0};    // TimedOut: the limit that ran out
  std::size_t bodyCap = 0;                   // TooLarge: the cap on replies

  bool ok() const { return !failure; }
};

// A fault string is the service's own text: it is kept to this many bytes.
inline constexpr std::size_t kMaxFaultBytes = 4096;

SearchOutcome RunSearch(HttpSession& session, const SearchRequest& request);

// A short English name of the failure, for logs.
std::string_view SearchFailureName(SearchFailure failure);

// The fault string of a SOAP fault reply, references resolved; nothing when the reply holds
// no fault.
std::optional<Text> SoapFaultString(std::string_view reply);

}  // namespace xyx
