// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Values of command-line options that the programs share.

#include <chrono>
#include <string_view>

namespace xyx {

// A number of seconds ("30", "0.5"), from a millisecond to a day; false for anything else.
bool ReadSeconds(std::string_view text, std::chrono::milliseconds& out);

}  // namespace xyx
