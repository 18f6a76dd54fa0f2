// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// RAII wrapper over one iconv conversion descriptor, and the per-thread cache of the converters
// the program uses.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace xyx {

class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;
  IconvConverter(IconvConverter&& other) noexcept;
  IconvConverter& operator=(IconvConverter&& other) noexcept;

  bool Valid() const { return cd_ != Invalid(); }

  // Converts the whole input in one call; any invalid or incomplete sequence fails the whole
  // conversion. Only a full output buffer is handled, by growing it and continuing.
  std::optional<std::string> Convert(std::string_view in);

  // Converts what it can: at an invalid or incomplete sequence it appends `replacement`
  // (already in the target encoding) and skips `invalidStep` input bytes.
  std::string ConvertLenient(std::string_view in, std::string_view replacement,
                             std::size_t invalidStep);

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  void Reset();
  iconv_t cd_;
};

// The encodings converted between.
enum class Charset { Local, Utf8, Utf16Host, Utf16Le, Utf16Be, Big5, Big5Hkscs };

// The converter from one charset to another, opened on first use and kept for the thread:
// opening one costs far more than converting a typical text.
IconvConverter& CachedConverter(Charset to, Charset from);

}  // namespace xyx
