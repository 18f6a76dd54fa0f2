// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A directory for the service's own files: made by mkdtemp, so its name cannot be guessed or
// taken first and only its owner may enter it; removed with everything in it when the object
// goes.

#include <filesystem>
#include <memory>
#include <string>

#include "service/outcome.h"

namespace xyx::service {

class PrivateDirectory {
 public:
  // Under `parent`, or why it cannot be made.
  static Outcome<std::unique_ptr<PrivateDirectory>> Create(const std::filesystem::path& parent);
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit PrivateDirectory(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace xyx::service
