// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/xml_reader.h"

#include <array>
#include <optional>
#include <utility>

#include "core/text/local_text.h"

namespace xyx {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Any byte of 0x80 or more counts, so a name may hold non-ASCII characters in either encoding
// without decoding them.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
         c == '_' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// In local text a whole character is stepped over, so its second byte is never read as markup. In
// UTF-8 one byte is enough, since no multi-byte sequence holds an ASCII byte.
std::size_t StepAt(std::string_view text, std::size_t i, XmlEncoding encoding) {
  return encoding == XmlEncoding::kLocal ? CharLength(text, i) : 1;
}

// What lies between "&#" and ";": decimal digits, or "x" and hexadecimal digits.
std::optional<char32_t> ParseCharRef(std::string_view body) {
  // Only a lowercase "x" selects hexadecimal: "x41" and "65" both give 65, and "X41" gives
  // nothing. Only the upper bound is checked. Testing it after every digit keeps value * 16 + 15
  // within char32_t.
  char32_t base = 10;
  if (!body.empty() && body[0] == 'x') {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  char32_t value = 0;
  for (const char c : body) {
    char32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<char32_t>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<char32_t>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<char32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > 0x10FFFF) return std::nullopt;
  }
  return value;
}

}  // namespace

std::size_t XmlTokenizer::Find(std::string_view needle, std::size_t from) const {
  // FindText keeps "<", ">" and quotes from matching a second byte of local text.
  return encoding_ == XmlEncoding::kLocal ? FindText(xml_, needle, from) : xml_.find(needle, from);
}

XmlToken XmlTokenizer::Next() {
  if (failed_) return XmlToken{.kind = XmlToken::Kind::kError};
  if (pos_ >= xml_.size()) return XmlToken{.kind = XmlToken::Kind::kEnd};
  // Text runs up to the next "<" or to the end of input. When "<" sits at pos_, the markup is read
  // instead.
  const std::size_t lt = Find("<", pos_);
  if (lt == pos_) return Markup();
  const std::size_t end = lt == npos ? xml_.size() : lt;
  const XmlToken text{.kind = XmlToken::Kind::kText, .text = xml_.substr(pos_, end - pos_)};
  pos_ = end;
  return text;
}

XmlToken XmlTokenizer::Through(XmlToken::Kind kind, std::size_t from, std::string_view close) {
  // A missing close fails the tokenizer for good. Otherwise the token holds what lies between
  // `from` and `close`, and reading resumes after `close`.
  const std::size_t found = Find(close, from);
  if (found == npos) {
    failed_ = true;
    return XmlToken{.kind = XmlToken::Kind::kError};
  }
  pos_ = found + close.size();
  return XmlToken{.kind = kind, .text = xml_.substr(from, found - from)};
}

XmlToken XmlTokenizer::Markup() {
  using enum XmlToken::Kind;
  const std::size_t at = pos_;
  const std::string_view rest = xml_.substr(at);
  const auto fail = [this] {
    failed_ = true;
    return XmlToken{.kind = kError};
  };
  // Order matters: "<!--" and "<![CDATA[" also start with "<!", so they are tried before the
  // declaration case.
  if (rest.starts_with("<!--")) return Through(kComment, at + 4, "-->");
  if (rest.starts_with("<?")) return Through(kInstruction, at + 2, "?>");
  if (rest.starts_with("<![CDATA[")) return Through(kCdata, at + 9, "]]>");
  if (rest.starts_with("<!")) {
    // A declaration; an internal subset in brackets may hold ">".
    const std::size_t gt = Find(">", at + 2);
    const std::size_t bracket = Find("[", at);
    // When a "[" comes before the first ">", the declaration ends at the first ">" after the next
    // "]". In <!DOCTYPE a [<!ENTITY b "c">]> the ">" inside the brackets is passed over, and the
    // token text is only what lies between "]" and the final ">".
    if (bracket == npos || (gt != npos && bracket > gt)) {
      return gt == npos ? fail() : Through(kDeclaration, at + 2, ">");
    }
    const std::size_t close = Find("]", bracket + 1);
    if (close == npos) return fail();
    return Through(kDeclaration, close + 1, ">");
  }
  XmlToken tag{.kind = kStartTag};
  std::size_t i = at + 1;
  if (i < xml_.size() && xml_[i] == '/') {
    tag.kind = kEndTag;
    ++i;
  }
  // Name characters are never blanks, "/" or ">", nor is a second byte.
  const std::size_t nameStart = i;
  while (i < xml_.size() && !IsBlank(xml_[i]) && xml_[i] != '/' && xml_[i] != '>') ++i;
  tag.text = xml_.substr(nameStart, i - nameStart);
  if (tag.text.empty()) return fail();
  // The end of the tag: attribute values are quoted and may hold ">".
  const std::size_t restStart = i;
  // For <a x="1>2"/> this gives the name "a", the rest ` x="1>2"` and selfClosing, with the quoted
  // ">" skipped. A "/" ends the tag only right before ">". Input that ends inside the tag fails.
  while (i < xml_.size()) {
    const char c = xml_[i];
    if (c == '>' || (c == '/' && i + 1 < xml_.size() && xml_[i + 1] == '>')) {
      tag.rest = xml_.substr(restStart, i - restStart);
      tag.selfClosing = c == '/';
      pos_ = i + (tag.selfClosing ? 2 : 1);
      return tag;
    }
    if (c == '"' || c == '\'') {
      const std::size_t close = Find(std::string_view(&c, 1), i + 1);
      if (close == npos) return fail();
      i = close + 1;
      continue;
    }
    i += StepAt(xml_, i, encoding_);
  }
  return fail();
}

// "a:b" gives "b"; a name without a colon is returned whole.
std::string_view XmlLocalName(std::string_view qualified) {
  const std::size_t colon = qualified.find(':');
  return colon == npos ? qualified : qualified.substr(colon + 1);
}

// Every byte, the first included, is tested by the same rule.
bool IsXmlName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

// Blanks are skipped only before a name. "=" must follow the name directly and a quote must follow
// "=", so a = "1" fails, as does a value holding "<". The end gives false without failing; after a
// failure every call gives false.
bool XmlAttributeReader::Next(std::string_view& name, std::string_view& value) {
  if (failed_) return false;
  while (pos_ < rest_.size() && IsBlank(rest_[pos_])) ++pos_;
  if (pos_ >= rest_.size()) return false;
  const std::size_t nameStart = pos_;
  while (pos_ < rest_.size() && IsNameChar(rest_[pos_])) ++pos_;
  name = rest_.substr(nameStart, pos_ - nameStart);
  const bool quoted = pos_ + 1 < rest_.size() && rest_[pos_] == '=' &&
                      (rest_[pos_ + 1] == '"' || rest_[pos_ + 1] == '\'');
  const std::size_t close = quoted ? rest_.find(rest_[pos_ + 1], pos_ + 2) : npos;
  if (name.empty() || close == npos) {
    failed_ = true;
    return false;
  }
  value = rest_.substr(pos_ + 2, close - pos_ - 2);
  pos_ = close + 1;
  if (value.find('<') != npos) {
    failed_ = true;
    return false;
  }
  return true;
}

bool AppendXmlResolved(std::string_view text, XmlEncoding encoding, XmlCodePointWriter write,
                       XmlMalformed malformed, std::string& out) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = StepAt(text, i, encoding);
    // Only an "&" that is a whole character starts a reference. The ";" must lie within 12 bytes
    // of it, so the body has at most 11 bytes, enough for "#x10FFFF".
    if (len == 1 && text[i] == '&') {
      const std::size_t semi = text.find(';', i + 1);
      bool resolved = false;
      if (semi != npos && semi - i <= 12) {
        const std::string_view body = text.substr(i + 1, semi - i - 1);
        if (!body.empty() && body[0] == '#') {
          const std::size_t before = out.size();
          const auto cp = ParseCharRef(body.substr(1));
          resolved = cp && write(*cp, out);
          // Any bytes the writer appended are dropped when it refuses the code point.
          if (!resolved) out.resize(before);
        } else {
          for (const auto& [entity, ch] : kNamed) {
            if (body == entity) {
              out.push_back(ch);
              resolved = true;
            }
          }
        }
      }
      if (resolved) {
        i = semi + 1;
        continue;
      }
      // With kFail this stops, leaving in `out` what was appended so far. Otherwise the "&" is
      // copied as a plain byte and scanning goes on after it.
      if (malformed == XmlMalformed::kFail) return false;
    }
    out.append(text.substr(i, len));
    i += len;
  }
  return true;
}

}  // namespace xyx
