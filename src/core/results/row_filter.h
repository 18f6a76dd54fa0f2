// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Which rows of the result list a filter shows: those whose name or actor holds the filter
// text read as a wildcard pattern (as the locate reads the search box), and, when a size bound
// is given, whose size lies within it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/pattern/pattern_matcher.h"

namespace xyx {

struct SizeBound {
  enum class Kind { AtLeast, AtMost };
  Kind kind = Kind::AtLeast;
  std::int64_t bytes = 0;
};

// "1", "1.5", "700" with a unit of powers of 1024 (0 bytes to 4 terabytes): the bound in bytes;
// nothing for a text that is not such a number.
std::optional<std::int64_t> SizeBoundBytes(std::string_view number, int unitPower);

class RowFilter {
 public:
  // `wildcard` in local text; an empty one passes every name.
  RowFilter(std::string_view wildcard, std::optional<SizeBound> bound);

  // True when the filter lets every row through: no text and no bound.
  bool PassesAll() const { return !matching_ && !bound_; }
  // False when the pattern could not be made (the text is then not used).
  bool PatternUsable() const { return usable_; }

  bool Passes(std::u16string_view name, std::u16string_view actor, std::int64_t size);

 private:
  PatternMatcher matcher_;
  std::optional<SizeBound> bound_;
  bool matching_ = false;
  bool usable_ = true;
};

}  // namespace xyx
