// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One logging category per area. Every failure is logged once, where its cause is known, as a
// warning; more detail is logged at debug level (QT_LOGGING_RULES="xiyingxia.*.debug=true").

#include <QLoggingCategory>

namespace xyx {

Q_DECLARE_LOGGING_CATEGORY(lcSearch)
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
Q_DECLARE_LOGGING_CATEGORY(lcExport)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

}  // namespace xyx
