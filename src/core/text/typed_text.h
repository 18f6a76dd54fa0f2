// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Texts that say their encoding in their type. The same bytes in a std::string can be local text
// (GB18030), UTF-8 or plain bytes; where a value crosses from one part of the program to another
// it travels as one of these, so that handing UTF-8 to something that expects local text does
// not compile. Conversions between them are explicit (core/text/encoding.h); inside a byte
// algorithm the bytes are taken out with view() and handled as std::string_view.

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace xyx {

template <typename Encoding>
class EncodedView;

// An owning text in one encoding.
template <typename Encoding>
class EncodedText {
 public:
  EncodedText() = default;
  explicit EncodedText(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit EncodedText(std::string_view bytes) : bytes_(bytes) {}
  explicit EncodedText(const char* bytes) : bytes_(bytes) {}
  explicit EncodedText(EncodedView<Encoding> view);

  const std::string& str() const& { return bytes_; }
  std::string str() && { return std::move(bytes_); }
  std::string_view view() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }
  // Replaces the bytes keeping the buffer, for readers that refill one text line after line.
  void assign(EncodedView<Encoding> view);

  friend bool operator==(const EncodedText&, const EncodedText&) = default;
  // Comparing with plain bytes passes nothing on, so it needs no conversion.
  friend bool operator==(const EncodedText& a, std::string_view b) { return a.bytes_ == b; }

 private:
  std::string bytes_;
};

// A view of a text in one encoding. An owning text of the same encoding converts to it
// implicitly; plain bytes only explicitly.
template <typename Encoding>
class EncodedView {
 public:
  constexpr EncodedView() = default;
  constexpr explicit EncodedView(std::string_view bytes) : bytes_(bytes) {}
  EncodedView(const EncodedText<Encoding>& text) : bytes_(text.view()) {}  // NOLINT: same encoding

  constexpr std::string_view view() const { return bytes_; }
  constexpr bool empty() const { return bytes_.empty(); }
  constexpr std::size_t size() const { return bytes_.size(); }

  friend bool operator==(EncodedView a, EncodedView b) { return a.bytes_ == b.bytes_; }
  friend bool operator==(EncodedView a, std::string_view b) { return a.bytes_ == b; }

 private:
  std::string_view bytes_;
};

template <typename Encoding>
EncodedText<Encoding>::EncodedText(EncodedView<Encoding> view) : bytes_(view.view()) {}

template <typename Encoding>
void EncodedText<Encoding>::assign(EncodedView<Encoding> view) {
  bytes_.assign(view.view());
}

struct LocalEncoding;  // GB18030, the program's own text
struct Utf8Encoding;   // UTF-8: the service, the terminal, file names, the settings file
struct RawEncoding;    // bytes of no particular encoding: request and response bodies as sent

using LocalText = EncodedText<LocalEncoding>;
using LocalView = EncodedView<LocalEncoding>;
using Utf8Text = EncodedText<Utf8Encoding>;
using Utf8View = EncodedView<Utf8Encoding>;
using RawBytes = EncodedText<RawEncoding>;
using RawView = EncodedView<RawEncoding>;

// For test failure messages: the bytes as they are.
template <typename Encoding>
std::ostream& operator<<(std::ostream& out, const EncodedText<Encoding>& text) {
  return out << text.str();
}
template <typename Encoding>
std::ostream& operator<<(std::ostream& out, EncodedView<Encoding> view) {
  return out << view.view();
}

}  // namespace xyx
