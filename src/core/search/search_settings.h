// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How searches reach the services, as the user set it in the settings dialog: through which
// proxy, and how long a search may take. Both live in the settings store: the proxy where the
// current user's proxy setting is read from (CurrentUserProxyServer), the time limit beside the
// history switch.

#include <optional>
#include <string>
#include <string_view>

#include "core/platform/registry_store.h"
#include "core/search/search_operation.h"

namespace xyx {

enum class ProxyMode {
  None,    // straight to the service
  System,  // the environment's http_proxy and no_proxy
  Server,  // the server named
};

struct ProxySetting {
  ProxyMode mode = ProxyMode::System;
  std::string server{};  // "host:port" (UTF-8); Server only
  bool operator==(const ProxySetting&) const = default;
};

// The current user's proxy setting: "ProxyServer" under this key names the server (what
// CurrentUserProxyServer reads), and "ProxyEnable=0" says no proxy at all.
inline constexpr std::string_view kProxyKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
inline constexpr std::string_view kProxyServerName = "ProxyServer";
inline constexpr std::string_view kProxyEnableName = "ProxyEnable";
inline constexpr std::size_t kLongestProxyServer = 1024;  // bytes

// No proxy stored (or a store that cannot be read): the system's.
ProxySetting LoadProxySetting(const RegistryStore& store);
// One change under the store's lock; the key's other values stay. "None" and "System" remove
// the server, so that nothing reading ProxyServer alone finds a proxy the user turned off.
// False, with the store unchanged, when it could not be written or a Server setting names no
// usable server (see ProxyServerProblem).
bool SaveProxySetting(RegistryStore& store, const ProxySetting& setting);
// What is wrong with a proxy server as the user typed it, for the dialog to say; nothing when it
// will do: not empty, no blanks or control characters, at most kLongestProxyServer bytes.
enum class ProxyProblem { Missing, TooLong, BlankOrControl };
std::optional<ProxyProblem> ProxyServerProblem(std::string_view server);

// Sends `request` the way `setting` says: directly, through the system's proxy, or through the
// server named (a server that will not do counts as none named, as the system's).
void UseProxy(const ProxySetting& setting, SearchRequest& request);

// The time limit of a search in seconds, under kTimeLimitKey: kLeastTimeLimit to kMostTimeLimit,
// kDefaultTimeLimit when missing or not such a number.
inline constexpr std::string_view kTimeLimitKey = "xiyingxia";
inline constexpr std::string_view kTimeLimitName = "timeout";
inline constexpr int kLeastTimeLimit = 1;
inline constexpr int kMostTimeLimit = 3600;
inline constexpr int kDefaultTimeLimit = 120;

int LoadTimeLimit(const RegistryStore& store);
// False when it could not be written or `seconds` is out of range.
bool SaveTimeLimit(RegistryStore& store, int seconds);

}  // namespace xyx
