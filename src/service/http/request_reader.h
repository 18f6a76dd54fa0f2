// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads one HTTP request from the bytes a client sends: Beast's parser, with the limits on the
// header section and body, a limit on the number of header fields (which the parser lacks),
// and only what the service uses kept.

#include <boost/beast/http/basic_parser.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace xyx::service {

class RequestReader : public boost::beast::http::basic_parser<true> {
 public:
  RequestReader(std::size_t maxHeaderBytes, std::size_t maxHeaderFields, std::size_t maxBodyBytes);

  // Feeds bytes; returns how many were used. The rest has to be given again with more bytes
  // after it (the head must be whole to be read) or belongs to the next request. `status` is
  // 0 while all is well, else the status to answer with (400, 413, 431), and `cause` says why.
  std::size_t Feed(std::string_view bytes, int& status, std::string& cause);

  bool HeaderDone() const { return is_header_done(); }
  bool Done() const { return is_done(); }

  std::string_view method() const { return method_; }
  boost::beast::http::verb verb() const { return verb_; }
  std::string_view target() const { return target_; }
  int version() const { return version_; }  // 10 or 11
  bool expectContinue() const { return expectContinue_; }
  // The Host and Content-Type fields as sent (empty when absent; Host also when repeated).
  std::string_view host() const { return hostRepeated_ ? std::string_view() : host_; }
  std::string_view contentType() const { return contentType_; }
  const std::string& body() const { return body_; }
  // "METHOD target HTTP/x.y", empty before the request line is read.
  std::string RequestLine() const;

 private:
  void on_request_impl(boost::beast::http::verb method, boost::beast::string_view methodText,
                       boost::beast::string_view target, int version,
                       boost::beast::error_code& ec) override;
  void on_response_impl(int, boost::beast::string_view, int, boost::beast::error_code&) override {}
  void on_field_impl(boost::beast::http::field name, boost::beast::string_view nameText,
                     boost::beast::string_view value, boost::beast::error_code& ec) override;
  void on_header_impl(boost::beast::error_code&) override {}
  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         boost::beast::error_code& ec) override;
  std::size_t on_body_impl(boost::beast::string_view bytes, boost::beast::error_code& ec) override;
  void on_chunk_header_impl(std::uint64_t, boost::beast::string_view,
                            boost::beast::error_code&) override {}
  std::size_t on_chunk_body_impl(std::uint64_t, boost::beast::string_view bytes,
                                 boost::beast::error_code& ec) override;
  void on_finish_impl(boost::beast::error_code&) override {}

  std::size_t maxHeaderFields_;
  std::size_t maxBodyBytes_;
  std::size_t fields_ = 0;
  bool tooManyFields_ = false;
  boost::beast::http::verb verb_ = boost::beast::http::verb::unknown;
  std::string method_;
  std::string target_;
  int version_ = 11;
  bool expectContinue_ = false;
  std::string host_;
  bool hostRepeated_ = false;
  std::string contentType_;
  std::string body_;
};

}  // namespace xyx::service
