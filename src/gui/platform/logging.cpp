// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/logging.h"

namespace xyx {

// Each category shows info messages and more severe ones by default, so its debug messages appear
// only when the logging rules enable them.
Q_LOGGING_CATEGORY(lcSearch, "xiyingxia.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWeb, "xiyingxia.web", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayback, "xiyingxia.playback", QtInfoMsg)
Q_LOGGING_CATEGORY(lcExport, "xiyingxia.export", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "xiyingxia.settings", QtInfoMsg)

}  // namespace xyx
