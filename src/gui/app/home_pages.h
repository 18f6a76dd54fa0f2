// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace xyx {

inline const QString kProductHomePage = QStringLiteral("https://xiyingxia.example.org/");
inline const QString kMakerHomePage = QStringLiteral("https://yuanhe.example.org/");

}  // namespace xyx
