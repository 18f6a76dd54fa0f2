// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/text/typed_text.h"

namespace xyx {

// The current user's proxy server: the "ProxyServer" value of the user's Internet Settings in
// the registry store, or, when the store has no such value, the http_proxy environment
// variable. Empty when neither is set.
LocalText CurrentUserProxyServer();

}  // namespace xyx
