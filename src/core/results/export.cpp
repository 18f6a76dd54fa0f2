// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/export.h"

namespace xyx {

void AppendAddressLine(std::string& list, LocalView address) {
  list += address.view();
  list += "\r\n";
}

}  // namespace xyx
