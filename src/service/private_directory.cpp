// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/private_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace xyx::service {

// mkdtemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
// NUL-terminated buffer, and the path is taken from that buffer after the call.
Outcome<std::unique_ptr<PrivateDirectory>> PrivateDirectory::Create(
    const std::filesystem::path& parent) {
  const std::string pattern = (parent / "xiyingxia-service-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    return Fail("cannot make a private directory in " + parent.string() + ": " +
                std::strerror(errno));
  }
  return std::unique_ptr<PrivateDirectory>(new PrivateDirectory(name.data()));
}

// The error_code overload of remove_all reports a failure through `ignored` instead of throwing it
// out of the destructor.
PrivateDirectory::~PrivateDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace xyx::service
