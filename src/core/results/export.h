// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The exported address list: one address per line in local text, each line ended by CR LF,
// no byte-order mark. An empty list gives no bytes.

#include <string_view>

#include "core/text/local_text.h"

namespace xyx {

// Appends one line of the list: the address and CR LF.
void AppendAddressLine(Bytes& list, std::string_view address);

}  // namespace xyx
