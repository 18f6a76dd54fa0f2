// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/proxy_setting.h"

#include "core/platform/environment.h"
#include "core/platform/registry_store.h"
#include "core/text/encoding.h"

namespace xyx {

LocalText CurrentUserProxyServer() {
  // Cut at the last backslash: the Internet Settings key path, and the value name ProxyServer.
  const auto [key, name] = SplitValuePath(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
      "Settings\\ProxyServer");
  // A stored value wins even when it is empty; only a missing one falls through to the
  // environment.
  if (auto stored = RegistryStore::ForCurrentUser().ReadValue(key, name)) return *stored;
  // An unset http_proxy gives empty text.
  return Utf8ToLocalText(Utf8View(GetEnvironment("http_proxy").value_or(std::string())));
}

}  // namespace xyx
