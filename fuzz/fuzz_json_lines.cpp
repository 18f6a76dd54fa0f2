// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The CLI's JSON Lines carry whatever the service sent: any bytes must give one line of valid
// JSON, here checked by a strict reader of JSON strings.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json_lines.h"

namespace {

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads one JSON string literal at s[i]; false when it is not valid JSON with valid UTF-8.
bool ReadString(std::string_view s, std::size_t& i) {
  if (i >= s.size() || s[i] != '"') return false;
  ++i;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      ++i;
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      if (i + 1 >= s.size()) return false;
      const char e = s[i + 1];
      if (e == 'u') {
        if (i + 6 > s.size()) return false;
        for (std::size_t k = 2; k < 6; ++k) {
          if (!IsHex(s[i + k])) return false;
        }
        i += 6;
      } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        i += 2;
      } else {
        return false;
      }
      continue;
    }
    if (c < 0x80) {
      ++i;
      continue;
    }
    // UTF-8: the lead byte's length, continuation bytes, no overlong form, surrogate or
    // value above U+10FFFF.
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > s.size()) return false;
    std::uint32_t cp = c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    const std::uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string one;
  xyx::cli::AppendJsonString(one, input);
  std::size_t at = 0;
  if (!ReadString(one, at) || at != one.size()) std::abort();

  const std::string line = xyx::cli::JsonLine({.name = input,
                                               .size = static_cast<std::int64_t>(size) - 7,
                                               .sizeText = input.substr(0, size / 2),
                                               .actor = input.substr(size / 2),
                                               .hash = input,
                                               .address = input});
  // {"name":S,"size":N,"size_text":S,"actor":S,"hash":S,"address":S} and one line feed.
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) std::abort();
  std::size_t i = 0;
  const std::string_view keys[] = {"name", "size", "size_text", "actor", "hash", "address"};
  for (std::size_t k = 0; k < 6; ++k) {
    if (line[i++] != (k == 0 ? '{' : ',')) std::abort();
    std::size_t keyEnd = i;
    if (!ReadString(line, keyEnd) || line.substr(i + 1, keyEnd - i - 2) != keys[k]) std::abort();
    i = keyEnd;
    if (line[i++] != ':') std::abort();
    if (keys[k] == "size") {
      if (line[i] == '-') ++i;
      const std::size_t digits = i;
      while (line[i] >= '0' && line[i] <= '9') ++i;
      if (i == digits) std::abort();
    } else if (!ReadString(line, i)) {
      std::abort();
    }
  }
  if (line.substr(i) != "}\n") std::abort();
  return 0;
}
