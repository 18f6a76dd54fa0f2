// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/search_settings.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/text/encoding.h"
#include "core/text/local_text.h"

namespace xyx {

namespace {

// Compares names without regard to ASCII case, so "proxyserver" read from the store matches
// kProxyServerName.
bool SameName(std::string_view a, std::string_view b) {
  return AsciiLower(a) == AsciiLower(b);
}

// The space (0x20) counts here along with every control byte, so "host:8080 " is refused as much
// as a tab or newline would be.
bool BlankOrControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

}  // namespace

// The first value of each name wins when the store holds it twice. ProxyEnable exactly "0" means
// no proxy, whatever the server says. Otherwise a usable server means Server. Anything else, such
// as no values, "ProxyEnable=1" with no server, or a server with a blank in it, falls to the
// default System mode.
ProxySetting LoadProxySetting(const RegistryStore& store) {
  const auto values = store.ReadValues(kProxyKey);
  if (!values) return {};
  std::optional<LocalText> server;
  std::optional<LocalText> enable;
  for (const auto& [name, value] : *values) {
    if (SameName(name.view(), kProxyServerName) && !server) server = value;
    if (SameName(name.view(), kProxyEnableName) && !enable) enable = value;
  }
  if (enable && *enable == "0") return {.mode = ProxyMode::None};
  if (server) {
    std::string utf8 = LocalToUtf8(*server).str();
    if (!ProxyServerProblem(utf8)) return {.mode = ProxyMode::Server, .server = std::move(utf8)};
  }
  return {};
}

// The server is checked before the store is read, so a bad Server setting returns false without
// touching it. Both proxy values are dropped and written again, so with System neither is left.
bool SaveProxySetting(RegistryStore& store, const ProxySetting& setting) {
  if (setting.mode == ProxyMode::Server && ProxyServerProblem(setting.server)) return false;
  const auto read = store.ReadValues(kProxyKey);
  if (!read) return false;
  std::vector<std::pair<LocalText, LocalText>> values;
  for (const auto& entry : *read) {
    if (!SameName(entry.first.view(), kProxyServerName) &&
        !SameName(entry.first.view(), kProxyEnableName)) {
      values.push_back(entry);
    }
  }
  if (setting.mode == ProxyMode::None) {
    values.emplace_back(LocalText(kProxyEnableName), LocalText("0"));
  } else if (setting.mode == ProxyMode::Server) {
    values.emplace_back(LocalText(kProxyEnableName), LocalText("1"));
    values.emplace_back(LocalText(kProxyServerName), Utf8ToLocalText(Utf8View(setting.server)));
  }
  return store.ReplaceValues(kProxyKey, values);
}

// The checks run in this order, so an empty server reports Missing and an overlong one with blanks
// reports TooLong.
std::optional<ProxyProblem> ProxyServerProblem(std::string_view server) {
  if (server.empty()) return ProxyProblem::Missing;
  if (server.size() > kLongestProxyServer) return ProxyProblem::TooLong;
  if (std::any_of(server.begin(), server.end(), BlankOrControl)) {
    return ProxyProblem::BlankOrControl;
  }
  return std::nullopt;
}

// At most four digits keeps std::stoi far from overflow. "0120" reads as 120, while "0" and "9999"
// fall outside 1 to 3600 and give the default.
int LoadTimeLimit(const RegistryStore& store) {
  const auto value = store.ReadValue(kTimeLimitKey, kTimeLimitName);
  if (!value || value->empty() || value->size() > 4 ||
      value->view().find_first_not_of("0123456789") != std::string_view::npos) {
    return kDefaultTimeLimit;
  }
  const int seconds = std::stoi(value->str());
  return seconds >= kLeastTimeLimit && seconds <= kMostTimeLimit ? seconds : kDefaultTimeLimit;
}

bool SaveTimeLimit(RegistryStore& store, int seconds) {
  if (seconds < kLeastTimeLimit || seconds > kMostTimeLimit) return false;
  return store.WriteValue(kTimeLimitKey, kTimeLimitName, LocalView(std::to_string(seconds)));
}

// The server is cleared first, so a name left from an earlier Named choice never rides along with
// Direct or Defaults.
void UseProxy(const ProxySetting& setting, SearchRequest& request) {
  request.proxyServer = LocalText();
  if (setting.mode == ProxyMode::None) {
    request.proxy = ProxyChoice::Direct;
  } else if (setting.mode == ProxyMode::Server && !ProxyServerProblem(setting.server)) {
    request.proxy = ProxyChoice::Named;
    request.proxyServer = Utf8ToLocalText(Utf8View(setting.server));
  } else {
    request.proxy = ProxyChoice::Defaults;
  }
}

}  // namespace xyx
