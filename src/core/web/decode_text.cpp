// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/decode_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/text/encoding.h"
#include "core/text/iconv_converter.h"
#include "core/text/utf8_to_gb18030.h"
#include "core/web/text_between.h"

namespace xyx {

namespace {

Charset CharsetOf(int kind) {
  switch (kind) {
    case kUtf16Le:
      return Charset::Utf16Le;
    case kUtf16Be:
      return Charset::Utf16Be;
    case kBig5:
      return Charset::Big5;
    case kBig5Hkscs:
      return Charset::Big5Hkscs;
    default:
      return Charset::Utf8;
  }
}

// All bytes below 0x80 and none of them zero: such data reads the same in UTF-8 and GB18030.
bool IsPlainAscii(std::string_view s) {
  // Blocks without an early exit, so that the compiler can vectorise the inner loop; a zero
  // byte wraps to 0xFF and so shows in the high bit like a byte of 0x80 or more.
  constexpr std::size_t kBlock = 4096;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (std::size_t done = 0; done < s.size(); done += kBlock) {
    const std::size_t n = std::min(kBlock, s.size() - done);
    unsigned char acc = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char b = p[done + i];
      acc |= static_cast<unsigned char>(b | static_cast<unsigned char>(b - 1));
    }
    if (acc & 0x80) return false;
  }
  return true;
}

// The strict conversion: the whole input in one call, nothing at all when any sequence is
// invalid or incomplete, cut at the first zero byte.
std::string ConvertStrict(std::string_view rest, int kind) {
  // ASCII reads the same in UTF-8 and GB18030; skipping the converter changes nothing.
  if (kind == kUtf8 && IsPlainAscii(rest)) return std::string(rest);
  // UTF-8, the service's encoding, goes through the table: iconv's own speed on Chinese text
  // would cost more than the whole HTTP exchange.
  std::optional<std::string> out =
      kind == kUtf8 ? Utf8ToGb18030(rest)
                    : CachedConverter(Charset::Local, CharsetOf(kind)).Convert(rest);
  if (!out) return {};
  const std::size_t zero = out->find('\0');
  if (zero != npos) out->resize(zero);
  return std::move(*out);
}

// Data read as local text: up to the first zero byte or the first 0x1A that starts a
// character; a lead byte whose second byte would be the zero is dropped.
std::string_view ReadLocal(std::string_view data) {
  if (data.empty()) return data;
  const void* zeroAt = std::memchr(data.data(), '\0', data.size());
  const std::size_t zero =
      zeroAt ? static_cast<std::size_t>(static_cast<const char*>(zeroAt) - data.data()) : npos;
  const std::size_t limit = zero == npos ? data.size() : zero;
  std::size_t boundary = 0;  // a known character start
  std::size_t from = 0;
  while (from < limit) {
    const void* at = std::memchr(data.data() + from, 0x1A, limit - from);
    if (at == nullptr) break;
    const std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(at) - data.data());
    if (IsCharStart(data, boundary, pos)) return data.substr(0, pos);
    boundary = pos + 1;  // pos was a second byte, so the next byte starts a character
    from = pos + 1;
  }
  if (zero != npos && zero > 0 && !IsCharStart(data, boundary, zero)) {
    return data.substr(0, zero - 1);
  }
  return data.substr(0, limit);
}

const LocalText& Utf8Declarations() {
  static const LocalText list =
      UnescapeQuotes(LocalView("charset=UTF-8[fg]charset=''UTF-8''[fg]charset='UTF-8'"));
  return list;
}
const LocalText& Big5HkscsDeclarations() {
  static const LocalText list = UnescapeQuotes(
      LocalView("charset=Big5-HKSCS[fg]charset=''Big5-HKSCS''[fg]charset='Big5-HKSCS'"));
  return list;
}
const LocalText& Big5Declarations() {
  static const LocalText list =
      UnescapeQuotes(LocalView("charset=Big5[fg]charset=''Big5''[fg]charset='Big5'"));
  return list;
}

bool StartsWith(std::string_view data, std::string_view prefix) {
  return data.size() >= prefix.size() && data.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view kUtf8Bom{"\xEF\xBB\xBF", 3};
constexpr std::string_view kUtf16LeBom{"\xFF\xFE", 2};
constexpr std::string_view kUtf16BeBom{"\xFE\xFF", 2};

}  // namespace

MetaCharset DetectMetaCharset(LocalView text) {
  const LocalText head = TextBetween(text, LocalView("<head>"), LocalView("</head>"));
  const LocalView section = head.empty() ? text : LocalView(head);
  std::int64_t position = 0;
  for (;;) {
    const LocalText tag = TextBetweenLenient(section, LocalView("<meta"), LocalView(">"), position);
    if (tag.empty()) return {};
    if (ContainsAnyOrAll(tag, Utf8Declarations(), true)) return {true, 1};
    // Big5-HKSCS first: every Big5-HKSCS declaration also contains the Big5 one.
    if (ContainsAnyOrAll(tag, Big5HkscsDeclarations(), true)) return {true, 3};
    if (ContainsAnyOrAll(tag, Big5Declarations(), true)) return {true, 2};
  }
}

LocalText DecodeText(RawView body, int requestedKind, int& usedKind) {
  const std::string_view data = body.view();
  int kind = requestedKind;
  std::size_t position = 0;
  if (kind == kDetectEncoding) {
    if (StartsWith(data, kUtf8Bom)) {
      kind = kUtf8;
      position = 3;
    } else if (StartsWith(data, kUtf16LeBom)) {
      kind = kUtf16Le;
      position = 2;
    } else if (StartsWith(data, kUtf16BeBom)) {
      kind = kUtf16Be;
      position = 2;
    } else {
      const MetaCharset meta = DetectMetaCharset(LocalView(ReadLocal(data)));
      kind = !meta.found      ? kLocalText
             : meta.kind == 1 ? kUtf8
             : meta.kind == 2 ? kBig5
                              : kBig5Hkscs;
    }
  } else if (kind == kUtf16Le || kind == kUtf16Be) {
    position = std::min<std::size_t>(2, data.size());
  } else if (kind == kUtf8 && StartsWith(data, kUtf8Bom)) {
    position = 3;
  }
  const std::string_view rest = data.substr(position);

  std::string text;
  if (kind >= kUtf8 && kind <= kBig5Hkscs) {
    text = ConvertStrict(rest, kind);
    if (text.empty()) {
      if (kind == kUtf8) {
        text = BytesToText(Utf8ToLocalText(Utf8View(rest)).view());
      } else if (kind == kUtf16Le || kind == kUtf16Be) {
        text = Utf16ToLocal(RawView(rest), kind == kUtf16Be).str();
      } else {
        text = Big5ToLocal(RawView(rest)).str();
      }
    }
  } else {
    text = ConvertStrict(rest, kUtf8);
    if (!text.empty()) kind = kUtf8;
  }
  if (text.empty()) {
    text = std::string(ReadLocal(data));
    kind = kLocalText;
  }
  usedKind = kind;
  return LocalText(std::move(text));
}

LocalText DecodeText(RawView data, int requestedKind) {
  int used = 0;
  return DecodeText(data, requestedKind, used);
}

LocalText Utf16ToLocal(RawView data, bool bigEndian) {
  const std::string_view bytes = data.view();
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    const char16_t unit =
        bigEndian ? static_cast<char16_t>((b0 << 8) | b1) : static_cast<char16_t>((b1 << 8) | b0);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf16ToLocalText(units);
}

LocalText Big5ToLocal(RawView big5) {
  // A byte pair Big5 does not define becomes "?", like the platform's default character. The
  // input ends at its first zero byte.
  return LocalText(BytesToText(CachedConverter(Charset::Local, Charset::Big5)
                                   .ConvertLenient(BytesToText(big5.view()), "?", 1)));
}

}  // namespace xyx
