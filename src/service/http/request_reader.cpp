// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/request_reader.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

namespace xyx::service {

namespace http = boost::beast::http;

// Parses one HTTP/1.0 or 1.1 request in pieces on Beast's parser. Feed pushes raw bytes through
// put, and the parser calls the on_*_impl hooks, which keep the request line, the Expect, Host and
// Content-Type fields, and the body. Feed turns the parser's errors into a status and a cause
// (431, 413 or 400). eager(true) lets a single put parse body bytes along with the head.
// header_limit takes a 32-bit count, so a larger limit is clamped.
RequestReader::RequestReader(std::size_t maxHeaderBytes, std::size_t maxHeaderFields,
                             std::size_t maxBodyBytes)
    : maxHeaderFields_(maxHeaderFields), maxBodyBytes_(maxBodyBytes) {
  header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(maxHeaderBytes, UINT32_MAX)));
  body_limit(maxBodyBytes);
  eager(true);
}

// Returns how many bytes were used. The loop stops once a request is done, so bytes of a following
// request stay with the caller; status stays 0 unless the request is refused.
std::size_t RequestReader::Feed(std::string_view bytes, int& status, std::string& cause) {
  status = 0;
  std::size_t used = 0;
  while (!is_done() && used < bytes.size()) {
    boost::beast::error_code ec;
    const std::size_t n =
        put(boost::asio::const_buffer(bytes.data() + used, bytes.size() - used), ec);
    used += n;
    // The parser wants more input, and the bytes it did not use must be passed in again with the
    // new ones appended.
    if (ec == http::error::need_more) break;
    if (ec == http::error::header_limit) {
      status = 431;
      // tooManyFields_, set by on_field_impl, tells the field-count limit apart from Beast's byte
      // limit, since both report header_limit.
      cause = tooManyFields_ ? "more than " + std::to_string(maxHeaderFields_) + " header fields"
                             : "a header section larger than the limit";
      return used;
    }
    if (ec == http::error::body_limit) {
      status = 413;
      cause = "a body larger than " + std::to_string(maxBodyBytes_) + " bytes";
      return used;
    }
    if (ec) {
      status = 400;
      cause = "a malformed request: " + ec.message();
      return used;
    }
    // No progress and no error: stop rather than loop forever.
    if (n == 0) break;
  }
  return used;
}

std::string RequestReader::RequestLine() const {
  // Empty until the request line has been parsed, for example when the head is refused before it.
  if (method_.empty()) return {};
  return method_ + " " + target_ + (version_ == 10 ? " HTTP/1.0" : " HTTP/1.1");
}

void RequestReader::on_request_impl(http::verb method, boost::beast::string_view methodText,
                                    boost::beast::string_view target, int version,
                                    boost::beast::error_code& ec) {
  // Any other version is refused as bad_version, which Feed answers with 400.
  if (version != 10 && version != 11) {
    ec = http::error::bad_version;
    return;
  }
  verb_ = method;
  method_.assign(methodText.data(), methodText.size());
  target_.assign(target.data(), target.size());
  version_ = version;
}

void RequestReader::on_field_impl(http::field name, boost::beast::string_view,
                                  boost::beast::string_view value, boost::beast::error_code& ec) {
  // Fields are counted before use: with a limit of 100, the 101st field fails the head with 431.
  if (++fields_ > maxHeaderFields_) {
    tooManyFields_ = true;
    ec = http::error::header_limit;
    return;
  }
  if (name == http::field::expect) {
    // A later Expect field replaces the verdict of an earlier one.
    expectContinue_ = boost::beast::iequals(value, "100-continue");
  } else if (name == http::field::host) {
    // A Host field after a non-empty one sets hostRepeated_, and its value replaces the earlier
    // value.
    hostRepeated_ = hostRepeated_ || !host_.empty();
    host_.assign(value.data(), value.size());
  } else if (name == http::field::content_type) {
    contentType_.assign(value.data(), value.size());
  }
}

void RequestReader::on_body_init_impl(const boost::optional<std::uint64_t>& length,
                                      boost::beast::error_code&) {
  // The parser has already refused a declared length above the limit.
  if (length) body_.reserve(static_cast<std::size_t>(*length));
}

std::size_t RequestReader::on_body_impl(boost::beast::string_view bytes,
                                        boost::beast::error_code&) {
  body_.append(bytes.data(), bytes.size());
  return bytes.size();
}

// Chunked bodies land in the same body_ string, without their chunk framing.
std::size_t RequestReader::on_chunk_body_impl(std::uint64_t, boost::beast::string_view bytes,
                                              boost::beast::error_code& ec) {
  return on_body_impl(bytes, ec);
}

}  // namespace xyx::service
