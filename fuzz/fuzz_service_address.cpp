// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Service addresses come from the command line, the environment and the settings file, which
// may be damaged or someone else's. Each input is read both ways: as one address, and as the
// whole settings file. What is read must be usable, shown on one line, and survive a save.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/search/services.h"

namespace {

bool OneLine(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

void CheckAddress(std::string_view text) {
  std::string problem;
  const auto service = xyx::ParseServiceAddress(text, &problem);
  if (!service) {
    if (problem.empty() || !OneLine(problem)) std::abort();
    return;
  }
  if (!problem.empty() || !service->name.empty()) std::abort();
  // What a parse gives parses again to itself, with no account left in it.
  const auto again = xyx::ParseServiceAddress(service->address);
  if (!again || again->address != service->address || !again->user.empty() ||
      !again->password.empty()) {
    std::abort();
  }
  if (!OneLine(xyx::ServiceUrl(*service)) || !OneLine(xyx::ShownName(*service)) ||
      !OneLine(xyx::ShownAddress(*service))) {
    std::abort();
  }
}

void CheckSettingsFile(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    char pattern[] = "/tmp/xyx-fuzz-services-XXXXXX";
    return std::filesystem::path(::mkdtemp(pattern));
  }();
  const std::filesystem::path file = dir / "registry.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  xyx::RegistryStore store(file);
  const auto services = xyx::LoadServices(store);
  if (services.size() > xyx::kMostServices) std::abort();
  for (const auto& service : services) {
    if (!xyx::ParseServiceAddress(service.address) || !OneLine(service.name) ||
        !OneLine(service.user) || !OneLine(service.password) ||
        service.name.size() > xyx::kLongestServiceName) {
      std::abort();
    }
  }
  // Whatever was loaded can be saved, and loads back as it was.
  if (xyx::SaveServices(store, services) && xyx::LoadServices(store) != services) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckAddress(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckSettingsFile(data, size);
  return 0;
}
