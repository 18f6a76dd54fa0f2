// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One search, as the window and the terminal program both run it: the request built from the
// keyword, sent through the program's HTTP session, and the reply read as it arrives, each
// record of its result text handed over as soon as its line is in; at the end, whether it
// succeeded or which way it failed.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "core/text/typed_text.h"
#include "core/web/http_session.h"
#include "core/web/page_options.h"

namespace xyx {

struct RecordView;

enum class SearchFailure {
  Unreachable,      // no exchange: the name did not resolve, no connection, a broken reply
  TimedOut,         // the time limit passed first
  HttpStatus,       // the service answered with a status other than 2xx
  TooLarge,         // the reply was larger than the request object takes
  CutShort,         // the service began its reply, then it ended before the result's end
  NotASearchReply,  // a reply without the result's return element
  SoapFault,        // the service answered with a SOAP fault
  Aborted,          // the request was abandoned (the window was closed)
};

struct SearchRequest {
  LocalText address{};  // the service address, see ServiceAddress
  LocalText keyword{};
  // The account sent as uName and uPass; both empty: none.
  Utf8Text user{};
  Utf8Text password{};
  // How long sending and receiving may stall, and the wait for the reply; zero keeps the page
  // access's defaults (two minutes).
  std::chrono::milliseconds timeLimit{0};
  // Through which proxy; Unchanged keeps the session's.
  ProxyChoice proxy = ProxyChoice::Unchanged;
  LocalText proxyServer{};  // with ProxyChoice::Named
};

// What a search hands over while it runs, on the thread that runs it.
struct SearchSink {
  // Each record of the result text, in reply order; the views last only for the call.
  std::function<void(const RecordView& record)> record{};
  // Every record handed over so far is withdrawn (the reply's encoding was decided otherwise
  // once more of it was known); they follow again from the first.
  std::function<void()> reset{};
  // A piece of the body has been read: a moment to pass on what it gave.
  std::function<void()> pieceRead{};
  // The reply announced its length, in bytes (before its first piece is read): room can be
  // made for what it holds.
  std::function<void(std::uint64_t bytes)> announced{};
};

struct SearchOutcome {
  // The records handed over (since the last reset). They stand whether or not the search
  // failed afterwards: a reply cut short keeps what arrived.
  std::size_t rows = 0;
  std::optional<SearchFailure> failure{};
  // What the failure concerns: the address and the transfer's reason, the status code and
  // text, or the service's fault string (at most kMaxFaultBytes of it).
  LocalText detail{};
  // What the words for the user are made of (see FailureFacts).
  LocalText address{};                       // the service address searched
  HttpOutcome transfer = HttpOutcome::None;  // how the exchange ended
  LocalText reason{};                        // the transfer's own reason, when it gave one
  int status = 0;                            // the reply's HTTP status
  std::chrono::milliseconds timeLimit{0};    // TimedOut: the limit that ran out
  std::size_t bodyCap = 0;                   // TooLarge: the cap on replies

  bool ok() const { return !failure; }
};

// A fault string is the service's own text: it is kept to this many bytes.
inline constexpr std::size_t kMaxFaultBytes = 4096;

SearchOutcome RunSearch(HttpSession& session, const SearchRequest& request,
                        const SearchSink& sink = {});

// The fault string of a SOAP fault reply, references resolved; nothing when the reply holds
// no fault.
std::optional<LocalText> SoapFaultString(LocalView reply);

}  // namespace xyx
