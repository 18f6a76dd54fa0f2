// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace xyx {

// Computed positions, sizes and times are doubles; two of them count as equal when they differ
// by no more than this.
inline constexpr double kTolerance = 0.0000001;

}  // namespace xyx
