// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The tagged value the request object takes and returns for its options and its response
// stream: empty, local text, number, boolean or a byte array.

#include <cstdint>
#include <variant>

#include "core/text/typed_text.h"

namespace xyx {

struct VariantBytes {
  RawBytes data;
  bool operator==(const VariantBytes&) const = default;
};

using Variant = std::variant<std::monostate, LocalText, std::int32_t, bool, VariantBytes>;

}  // namespace xyx
