// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/http/proxy_protocol.h"

#include <array>
#include <charconv>
#include <vector>

namespace xyx::service {

namespace {

// Parses the PROXY header that a balancer writes before a connection's own bytes, in the text form
// (version 1) or the binary form (version 2). ReadProxyHeader picks the form by its signature and
// hands the bytes to ReadV1 or ReadV2. Each of them answers kNeedMore while the header is still
// incomplete, kDone with the header's length and the client's address, or kBad through Bad with a
// reason.
constexpr std::string_view kV1 = "PROXY ";
constexpr std::size_t kV1Max = 107;  // the longest version 1 line, CR LF included
constexpr std::string_view kV2{"\r\n\r\n\0\r\nQUIT\n", 12};
// Version 2 may carry extensions after the addresses; more than this is not a balancer's.
constexpr std::size_t kV2MaxLength = 4096;

ProxyHeader Bad(std::string why) {
  ProxyHeader header;
  header.state = ProxyHeader::kBad;
  header.why = std::move(why);
  return header;
}

// Accepts only a plain decimal port from 0 to 65535 that fills the whole word: "80" passes, while
// "080", "" and "65536" fail.
bool Port(std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value <= 65535 && !text.empty() &&
         (text.size() == 1 || text[0] != '0');
}

ProxyHeader ReadV1(std::string_view bytes) {
  // With no CR LF yet, a buffer that is already 107 bytes long can no longer hold a valid line, so
  // it fails rather than waits.
  const std::size_t end = bytes.find("\r\n");
  if (end == std::string_view::npos) {
    if (bytes.size() >= kV1Max) return Bad("a PROXY header line longer than 107 bytes");
    return {};
  }
  // end + 2 counts the CR LF, so a line is refused even when its end is found, if that end lies
  // past byte 107.
  if (end + 2 > kV1Max) return Bad("a PROXY header line longer than 107 bytes");
  std::vector<std::string_view> words;
  std::string_view rest = bytes.substr(0, end);
  // Splits on single spaces, so two spaces in a row give an empty word, which then fails the word
  // count or an address or port parse.
  while (true) {
    const std::size_t space = rest.find(' ');
    words.push_back(rest.substr(0, space));
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  ProxyHeader header;
  header.state = ProxyHeader::kDone;
  header.used = end + 2;
  // UNKNOWN accepts the line whatever follows it and leaves source empty.
  if (words.size() >= 2 && words[1] == "UNKNOWN") return header;
  if (words.size() != 6 || (words[1] != "TCP4" && words[1] != "TCP6")) {
    return Bad("a malformed PROXY header");
  }
  boost::system::error_code sourceError;
  boost::system::error_code destinationError;
  const auto source = boost::asio::ip::make_address(std::string(words[2]), sourceError);
  const auto destination = boost::asio::ip::make_address(std::string(words[3]), destinationError);
  // The address family must match the protocol word, and both addresses must share it: TCP4 with
  // an IPv6 source is refused.
  if (sourceError || destinationError || source.is_v4() != (words[1] == "TCP4") ||
      destination.is_v4() != source.is_v4() || !Port(words[4]) || !Port(words[5])) {
    return Bad("a malformed PROXY header");
  }
  header.source = source;
  return header;
}

ProxyHeader ReadV2(std::string_view bytes) {
  // The first 16 bytes hold the 12-byte signature, the version and command byte, the family byte
  // and the two-byte length.
  if (bytes.size() < 16) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if ((byte(12) >> 4) != 2) return Bad("a PROXY header of an unknown version");
  // The length is big-endian: the bytes 0x00 0x0C give 12, so the header uses 16 + 12 = 28 bytes.
  const std::size_t length = (static_cast<std::size_t>(byte(14)) << 8) | byte(15);
  // The length is checked before waiting for the rest of the header, so a huge declared length is
  // refused at once instead of being waited for.
  if (length > kV2MaxLength) return Bad("a PROXY header longer than 4096 bytes");
  if (bytes.size() < 16 + length) return {};
  const unsigned command = byte(12) & 0x0F;
  if (command > 1) return Bad("a PROXY header with an unknown command");
  ProxyHeader header;
  header.state = ProxyHeader::kDone;
  header.used = 16 + length;
  if (command == 0) return header;  // LOCAL: the balancer's own connection
  // Any family other than the two below is kDone with no source, and its address bytes are still
  // skipped through used.
  const unsigned family = byte(13);
  if (family == 0x11) {
    // The 12 bytes are two 4-byte addresses and two 2-byte ports; only the first 4, the source,
    // are read.
    if (length < 12) return Bad("a PROXY header too short for its addresses");
    boost::asio::ip::address_v4::bytes_type address;
    for (std::size_t i = 0; i < 4; ++i) address[i] = byte(16 + i);
    header.source = boost::asio::ip::address_v4(address);
  } else if (family == 0x21) {
    // The 36 bytes are two 16-byte addresses and two 2-byte ports.
    if (length < 36) return Bad("a PROXY header too short for its addresses");
    boost::asio::ip::address_v6::bytes_type address;
    for (std::size_t i = 0; i < 16; ++i) address[i] = byte(16 + i);
    header.source = boost::asio::ip::address_v6(address);
  }
  return header;
}

}  // namespace

ProxyHeader ReadProxyHeader(std::string_view bytes) {
  // A buffer shorter than a signature fails these tests and falls through to the prefix check
  // below. With no bytes at all, both prefixes match and the answer is kNeedMore.
  if (bytes.substr(0, kV2.size()) == kV2) return ReadV2(bytes);
  if (bytes.substr(0, kV1.size()) == kV1) return ReadV1(bytes);
  // Too few bytes yet to tell.
  if (kV2.substr(0, bytes.size()) == bytes || kV1.substr(0, bytes.size()) == bytes) return {};
  return Bad("no PROXY header at the start of the connection");
}

}  // namespace xyx::service
