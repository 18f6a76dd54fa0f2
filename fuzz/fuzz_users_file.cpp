// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The users file is written by hand and may be anything: any bytes must give accounts or an
// error that names a line, and the accounts must be what the lines say.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/accounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xyx::service;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto users = ParseUsers(text);
  if (!users) {
    const std::string& error = users.reason();
    if (error.empty()) std::abort();
    if (error.rfind("line ", 0) != 0 && error != "no accounts in it") std::abort();
    return 0;
  }
  if (users->empty()) std::abort();
  for (const auto& user : *users) {
    if (user.name.empty() || user.name.size() > 256 || user.name.find(':') != std::string::npos)
      std::abort();
    if (user.hash.rfind("$argon2id$", 0) != 0) std::abort();
    // Each account is one line of the file, as written.
    if (text.find(user.name + ":" + user.hash) == std::string_view::npos) std::abort();
  }
  return 0;
}
