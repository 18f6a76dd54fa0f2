// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/size_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace xyx {

namespace {

constexpr double kTolerance = 0.0000001;

// As "%.13g" writes it, but always with a point: the C library's number formatting follows
// the user's locale ("1,5" in German), and this text is the program's own.
std::string WriteNumber(double v) {
  std::array<char, 64> buf{};
  const auto [end, error] =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 13);
  return error == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

// Halves away from zero, with a small epsilon so that 1.005-like values written in binary a
// hair below the half still round up.
double RoundTwoDecimals(double v) {
  const double f = std::fabs(v) * 100 + 0.000000000001;
  const double whole = std::floor(f);
  const double r = (f - whole >= 0.5) ? (whole + 1) / 100 : whole / 100;
  return v < 0 ? -r : r;
}

}  // namespace

std::string SizeText(double v) {
  if (v - 1024 < -kTolerance) return WriteNumber(v) + " B";
  static constexpr std::array<const char*, 4> kUnits{" KB", " MB", " GB", " TB"};
  for (const char* unit : kUnits) {
    v /= 1024;
    if (v - 1024 < -kTolerance) return WriteNumber(RoundTwoDecimals(v)) + unit;
  }
  v /= 1024;
  return WriteNumber(RoundTwoDecimals(v)) + " PB";
}

}  // namespace xyx
