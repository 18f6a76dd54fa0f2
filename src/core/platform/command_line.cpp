// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/command_line.h"

#include <charconv>
#include <cmath>

namespace xyx {

// Anything but a plain decimal number fails: from_chars takes no leading space or plus sign, and
// the end check refuses trailing text such as "30s".
bool ReadSeconds(std::string_view text, std::chrono::milliseconds& out) {
  double seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
      seconds < 0.001 || seconds > 86400) {
    return false;
  }
  // Rounded to the nearest millisecond: "0.25" gives 250 ms, and "2.0004" gives 2000.4, which
  // llround makes 2000 ms.
  out = std::chrono::milliseconds(std::llround(seconds * 1000));
  return true;
}

}  // namespace xyx
