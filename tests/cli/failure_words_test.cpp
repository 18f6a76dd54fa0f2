// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The terminal's English line for each way a search fails.

#include "failure_words.h"

#include <gtest/gtest.h>

namespace xyx::cli {
namespace {

using Facts = SearchFailureFacts;

// Each case pairs one failure's facts with the exact English line; where an optional fact such as
// the fault text, the cap or the seconds is left unset, the line drops that detail instead of
// printing an empty or zero value.
TEST(FailureLine, EachFailureSaysWhyWithWhatItConcerns) {
  // Only the Unreachable lines name the host; the other failures are given the host too, but it
  // must not appear in their lines.
  const Utf8Text host("127.0.0.1:8080");
  // Worked sizes: capBytes of 256 << 20, that is 268435456 bytes, must read "256 MB"; seconds of 1
  // must read "1 s" with no fraction, while 2.5 keeps its "2.5".
  const struct {
    Facts facts;
    std::string line;
  } cases[] = {
      {{.failure = SearchFailure::HttpStatus, .host = host, .status = 500},
       "the search service answered HTTP 500"},
      {{.failure = SearchFailure::SoapFault,
        .host = host,
        .fault = Utf8Text("keyword <b> refused")},
       "the search service reported an error: keyword <b> refused"},
      {{.failure = SearchFailure::SoapFault, .host = host}, "the search service reported an error"},
      {{.failure = SearchFailure::NotASearchReply, .host = host},
       "the reply holds no search results (it is not a search service's reply)"},
      {{.failure = SearchFailure::TooLarge, .host = host, .capBytes = std::size_t{256} << 20},
       "the reply is larger than the limit of 256 MB"},
      {{.failure = SearchFailure::TooLarge, .host = host}, "the reply is larger than the limit"},
      {{.failure = SearchFailure::CutShort, .host = host}, "the reply ended early"},
      {{.failure = SearchFailure::TimedOut, .host = host, .seconds = 1},
       "the search service did not answer within 1 s"},
      {{.failure = SearchFailure::TimedOut, .host = host, .seconds = 2.5},
       "the search service did not answer within 2.5 s"},
      {{.failure = SearchFailure::TimedOut, .host = host},
       "the search service did not answer in time"},
      {{.failure = SearchFailure::Unreachable,
        .host = host,
        .connection = Facts::Connection::Refused},
       "cannot connect to the search service at 127.0.0.1:8080 (connection refused)"},
      {{.failure = SearchFailure::Unreachable,
        .host = Utf8Text("no-such-host.invalid:8080"),
        .connection = Facts::Connection::Unresolved},
       "cannot connect to the search service at no-such-host.invalid:8080 (host not found)"},
      {{.failure = SearchFailure::Unreachable,
        .host = host,
        .transferReason = Utf8Text("Recv failure: Connection reset by peer")},
       "cannot connect to the search service at 127.0.0.1:8080 (Recv failure: Connection reset "
       "by peer)"},
      {{.failure = SearchFailure::Aborted, .host = host}, "the search was abandoned"},
  };
  // EXPECT_EQ does not stop the loop, so every mismatching case is reported with both strings, not
  // only the first.
  for (const auto& c : cases) EXPECT_EQ(FailureLine(c.facts), c.line);
}

TEST(FailureLine, NamesForTheVerboseLine) {
  // FailureName gives the short name for the verbose line, apart from the full sentence
  // FailureLine builds from the facts.
  EXPECT_EQ(FailureName(SearchFailure::Unreachable), "unreachable");
  EXPECT_EQ(FailureName(SearchFailure::SoapFault), "SOAP fault");
}

}  // namespace
}  // namespace xyx::cli
