// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/request_reader.h"

#include <gtest/gtest.h>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>

#include "support/piece_stream.h"

namespace xyx::service {
namespace {

namespace http = boost::beast::http;

struct Read {
  int status = 0;  // 0: read whole
  bool done = false;
  std::size_t left = 0;  // bytes neither read by the parser nor left in the stream
};

// Reads as the service does: Beast's read with the reader's buffer limit, from bytes that
// arrive in pieces of `step`.
Read ReadRequest(RequestReader& reader, std::string_view bytes, std::size_t step,
                 boost::beast::flat_buffer& buffer) {
  PieceStream stream(bytes, step);
  buffer.max_size(reader.BufferLimit());
  boost::system::error_code ec;
  http::read(stream, buffer, reader, ec);
  Read out;
  if (ec) out.status = reader.RefusalFor(ec).status;
  out.done = reader.Done();
  out.left = buffer.size() + stream.left();
  return out;
}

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
      {post + "Transfer-Encoding: chunked\r\n\r\n3;" + std::string(70 * 1024, 'e'), 400,
       "an unending chunk line"},
      {"POST /p HTTP/2.0\r\n\r\n", 400, "version"},
      {"GARBAGE\r\n\r\n", 400, "no request line"},
      {post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400, "two lengths"},
      {post + "Content-Length: 5\r\n\r\nab", 400, "a body cut short is no request"},
  };
  for (const auto& row : rows) {
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, row.request.size()}) {
      RequestReader reader(1024, 100, 100);
      boost::beast::flat_buffer buffer;
      const Read out = ReadRequest(reader, row.request, step, buffer);
      EXPECT_EQ(out.status, row.status) << row.what << ", pieces of " << step;
      if (!row.status) {
        EXPECT_TRUE(out.done) << row.what;
        EXPECT_EQ(out.left, 0u) << row.what;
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
  boost::beast::flat_buffer buffer;
  const Read out = ReadRequest(reader, first + second, first.size() + second.size(), buffer);
  EXPECT_EQ(out.status, 0);
  ASSERT_TRUE(reader.Done());
  EXPECT_EQ(reader.RequestLine(), "POST /q?wsdl HTTP/1.0");
  EXPECT_EQ(reader.body(), "hello");
  EXPECT_TRUE(reader.expectContinue());
  EXPECT_TRUE(reader.keep_alive());
  // The next request stays in the buffer, and the next read goes on from it.
  EXPECT_EQ(out.left, second.size());

  RequestReader next(1024, 100, 100);
  EXPECT_EQ(ReadRequest(next, "", 1, buffer).status, 0);
  EXPECT_TRUE(next.Done());
  EXPECT_EQ(next.verb(), boost::beast::http::verb::get);
  EXPECT_EQ(next.target(), "/healthz");
  EXPECT_EQ(buffer.size(), 0u);
}

}  // namespace
}  // namespace xyx::service
