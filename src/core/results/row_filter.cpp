// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/row_filter.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace xyx {

std::optional<std::int64_t> SizeBoundBytes(std::string_view number, int unitPower) {
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  if (number.empty() || unitPower < 0 || unitPower > 4) return std::nullopt;
  // Digits and at most one point: no sign, no exponent, nothing else.
  if (number.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  const double bytes = value * std::pow(1024.0, unitPower);
  if (!std::isfinite(bytes) || bytes > static_cast<double>(std::int64_t{1} << 62)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(std::llround(bytes));
}

RowFilter::RowFilter(std::string_view wildcard, std::optional<SizeBound> bound) : bound_(bound) {
  if (wildcard.empty()) return;
  // Ignore case, multiline and global, as the locate does. A pattern the engine cannot compile
  // (one too long, say) shows in its first use: the filter then passes every name.
  matcher_.SetPattern(matcher_.WildcardToPattern(wildcard));
  matcher_.FindMatches(std::u16string_view());
  const RegExpObject* object = matcher_.Engine().Object();
  usable_ = object != nullptr && object->LastError() == 0;
  matching_ = usable_;
}

bool RowFilter::Passes(std::u16string_view name, std::u16string_view actor, std::int64_t size) {
  if (bound_) {
    if (bound_->kind == SizeBound::Kind::AtLeast ? size < bound_->bytes : size > bound_->bytes) {
      return false;
    }
  }
  if (!matching_) return true;
  return matcher_.FindMatches(name) > 0 || matcher_.FindMatches(actor) > 0;
}

}  // namespace xyx
