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

bool SameName(std::string_view a, std::string_view b) {
  return AsciiLower(a) == AsciiLower(b);
}

bool BlankOrControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

}  // namespace

ProxySetting LoadProxySetting(const RegistryStore& store) {
  const auto values = store.ReadValues(kProxyKey);
  if (!values) return {};
  std::optional<Text> server;
  std::optional<Text> enable;
  for (const auto& [name, value] : *values) {
    if (SameName(name, kProxyServerName) && !server) server = value;
    if (SameName(name, kProxyEnableName) && !enable) enable = value;
  }
  if (enable && *enable == "0") return {.mode = ProxyMode::None};
  if (server) {
    std::string utf8 = LocalToUtf8(LocalView(*server)).str();
    if (!ProxyServerProblem(utf8)) return {.mode = ProxyMode::Server, .server = std::move(utf8)};
  }
  return {};
}

bool SaveProxySetting(RegistryStore& store, const ProxySetting& setting) {
  if (setting.mode == ProxyMode::Server && ProxyServerProblem(setting.server)) return false;
  const auto read = store.ReadValues(kProxyKey);
  if (!read) return false;
  std::vector<std::pair<Text, Text>> values;
  for (const auto& entry : *read) {
    if (!SameName(entry.first, kProxyServerName) && !SameName(entry.first, kProxyEnableName)) {
      values.push_back(entry);
    }
  }
  if (setting.mode == ProxyMode::None) {
    values.emplace_back(std::string(kProxyEnableName), "0");
  } else if (setting.mode == ProxyMode::Server) {
    values.emplace_back(std::string(kProxyEnableName), "1");
    values.emplace_back(std::string(kProxyServerName),
                        Utf8ToLocalText(Utf8View(setting.server)).str());
  }
  return store.ReplaceValues(kProxyKey, values);
}

std::optional<ProxyProblem> ProxyServerProblem(std::string_view server) {
  if (server.empty()) return ProxyProblem::Missing;
  if (server.size() > kLongestProxyServer) return ProxyProblem::TooLong;
  if (std::any_of(server.begin(), server.end(), BlankOrControl)) {
    return ProxyProblem::BlankOrControl;
  }
  return std::nullopt;
}

int LoadTimeLimit(const RegistryStore& store) {
  const auto value = store.ReadValue(kTimeLimitKey, kTimeLimitName);
  if (!value || value->empty() || value->size() > 4 ||
      value->find_first_not_of("0123456789") != Text::npos) {
    return kDefaultTimeLimit;
  }
  const int seconds = std::stoi(*value);
  return seconds >= kLeastTimeLimit && seconds <= kMostTimeLimit ? seconds : kDefaultTimeLimit;
}

bool SaveTimeLimit(RegistryStore& store, int seconds) {
  if (seconds < kLeastTimeLimit || seconds > kMostTimeLimit) return false;
  return store.WriteValue(kTimeLimitKey, kTimeLimitName, std::to_string(seconds));
}

void UseProxy(const ProxySetting& setting, SearchRequest& request) {
  request.proxyServer.clear();
  if (setting.mode == ProxyMode::None) {
    request.proxy = ProxyChoice::Direct;
  } else if (setting.mode == ProxyMode::Server && !ProxyServerProblem(setting.server)) {
    request.proxy = ProxyChoice::Named;
    request.proxyServer = Utf8ToLocalText(Utf8View(setting.server)).str();
  } else {
    request.proxy = ProxyChoice::Defaults;
  }
}

}  // namespace xyx
