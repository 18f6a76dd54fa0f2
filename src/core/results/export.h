// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The exported address list: one address per line in local text, each line ended by CR LF,
// no byte-order mark. An empty list gives no bytes.

#include <string>

#include "core/text/typed_text.h"

namespace xyx {

// Appends one line of the list: the address and CR LF.
// Appends one address and CR LF to an address list being built in local text.
void AppendAddressLine(std::string& list, LocalView address);

}  // namespace xyx
