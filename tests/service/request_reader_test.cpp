// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/request_reader.h"

#include <gtest/gtest.h>

namespace xyx::service {
namespace {

// What one run of Read saw: the status Feed set (0 while none), whether the reader finished a
// request, and how many bytes it consumed in total.
struct Outcome {
  int status = 0;
  bool done = false;
  std::size_t used = 0;
};

// Feeds `bytes` in pieces of `step`, keeping what the reader leaves as a caller does.
Outcome Read(RequestReader& reader, std::string_view bytes, std::size_t step) {
  // Bytes the reader did not consume stay in `pending` and are fed again with the next piece. A
  // reader that stops inside a line therefore sees that line whole later, as a real caller would
  // give it.
  Outcome out;
  std::string pending;
  std::string cause;
  // Feeding stops at the first nonzero status or once a request is done. For a 30-byte request in
  // steps of 7, the pieces start at 0, 7, 14, 21 and 28.
  for (std::size_t at = 0; at < bytes.size() && !out.status && !reader.Done(); at += step) {
    pending.append(bytes.substr(at, step));
    const std::size_t used = reader.Feed(pending, out.status, cause);
    out.used += used;
    pending.erase(0, used);
  }
  out.done = reader.Done();
  return out;
}

// Each line has a distinct name ("X-0: v", "X-1: v", …), so the count of fields is exactly n.
std::string Fields(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "X-" + std::to_string(i) + ": v\r\n";
  return out;
}

TEST(RequestReader, LimitsAndMalformedRequests) {
  const std::string post = "POST /p HTTP/1.1\r\nHost: h\r\n";
  struct Row {
    std::string request;
    int status;
    const char* what;
  };
  // The limits come from the reader built below: 100 fields, a 1024-byte head and a 100-byte body.
  // Fields(98) plus Host and Content-Length is 100 fields and passes; Fields(100) plus Host is 101
  // and gets 431. The chunked row's two 64-byte chunks make 128 bytes, over 100.
  const Row rows[] = {
      {post + "Content-Length: 3\r\n\r\nabc", 0, "plain"},
      {post + Fields(98) + "Content-Length: 0\r\n\r\n", 0, "100 fields with Host"},
      {post + Fields(100) + "\r\n", 431, "101 fields with Host"},
      {post + "X: " + std::string(2000, 'x') + "\r\n\r\n", 431, "header section over 1 KiB"},
      {post + "Content-Length: 101\r\n\r\n", 413, "declared body over the limit"},
      {post + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'a') + "\r\n40\r\n" +
           std::string(64, 'a') + "\r\n0\r\n\r\n",
       413, "chunked body over the limit"},
      {post + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 0, "chunked"},
      {"POST /p HTTP/2.0\r\n\r\n", 400, "version"},
      {"GARBAGE\r\n\r\n", 400, "no request line"},
      {post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400, "two lengths"},
  };
  for (const auto& row : rows) {
    // Each row goes in byte by byte, in pieces of 7, and whole, so any result that depends on
    // where a piece ends shows up.
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, row.request.size()}) {
      RequestReader reader(1024, 100, 100);
      const Outcome out = Read(reader, row.request, step);
      EXPECT_EQ(out.status, row.status) << row.what << ", pieces of " << step;
      // Only rows that succeed must be finished and wholly consumed; a rejected request may stop
      // part way.
      if (!row.status) {
        EXPECT_TRUE(out.done) << row.what;
        EXPECT_EQ(out.used, row.request.size()) << row.what;
      }
    }
  }
}

TEST(RequestReader, KeepsWhatTheServiceUsesAndLeavesTheNextRequest) {
  const std::string first =
      "POST /q?wsdl HTTP/1.0\r\nConnection: keep-alive\r\nExpect: 100-continue\r\n"
      "Content-Length: 5\r\n\r\nhello";
  const std::string second = "GET /healthz HTTP/1.1\r\n\r\n";
  RequestReader reader(1024, 100, 100);
  int status = 0;
  std::string cause;
  const std::string both = first + second;
  // Feed stops at the end of the first request's 5-byte body and leaves the second request for the
  // caller.
  EXPECT_EQ(reader.Feed(both, status, cause), first.size());
  ASSERT_TRUE(reader.Done());
  EXPECT_EQ(reader.RequestLine(), "POST /q?wsdl HTTP/1.0");
  EXPECT_EQ(reader.body(), "hello");
  EXPECT_TRUE(reader.expectContinue());
  // An HTTP/1.0 request that asks for keep-alive in a Connection header is kept alive.
  EXPECT_TRUE(reader.keep_alive());

  // A fresh reader for the bytes left over; `status` and `cause` are reused.
  RequestReader next(1024, 100, 100);
  EXPECT_EQ(next.Feed(second, status, cause), second.size());
  EXPECT_TRUE(next.Done());
  EXPECT_EQ(next.verb(), boost::beast::http::verb::get);
  EXPECT_EQ(next.target(), "/healthz");
}

}  // namespace
}  // namespace xyx::service
