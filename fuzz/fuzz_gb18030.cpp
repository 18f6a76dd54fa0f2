// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Local text from the network (a reply in GB18030, fields of it) goes to UTF-16 through the
// tables (and to UTF-8 through them); any bytes must give what iconv's lenient conversion gives,
// and back again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/encoding.h"
#include "core/text/gb18030_table.h"
#include "core/text/iconv_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static xyx::IconvConverter toUtf16("UTF-16LE", "GB18030");
  static xyx::IconvConverter toLocal("GB18030", "UTF-16LE");
  const char16_t fffd = u'\uFFFD';

  std::u16string units;
  xyx::AppendGb18030AsUtf16(input, units);
  const std::string expected =
      toUtf16.ConvertLenient(input, std::string_view(reinterpret_cast<const char*>(&fffd), 2), 1);
  if (std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * 2) != expected) {
    std::abort();
  }

  // And to UTF-8, as the terminal and the settings file get local text.
  static xyx::IconvConverter toUtf8("UTF-8", "GB18030");
  if (xyx::LocalToUtf8(xyx::LocalView(input)).str() !=
      toUtf8.ConvertLenient(input, "\xEF\xBF\xBD", 1)) {
    std::abort();
  }

  // The same bytes read as UTF-16 (an odd last byte left out), to local text.
  const std::u16string_view wide(reinterpret_cast<const char16_t*>(data), size / 2);
  std::string local;
  xyx::AppendUtf16AsGb18030(std::u16string(wide), local);
  if (local != toLocal.ConvertLenient(std::string_view(input.data(), size / 2 * 2), "?", 2)) {
    std::abort();
  }
  return 0;
}
