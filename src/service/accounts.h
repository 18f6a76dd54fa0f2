// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Accounts for the search call's uName and uPass (--users FILE): one "name:hash" a line, the
// hash an Argon2id string made by `xiyingxia-service --hash-password`.

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/outcome.h"

namespace xyx::service {

// One line of a users file.
struct UserLine {
  std::string name;
  std::string hash;
};

// Reads the text of a users file: "name:hash" lines; empty lines and lines starting with "#"
// are skipped, a CR before the LF is allowed. A malformed line, a repeated name or a file
// without accounts fails, the reason naming the line (never its content: a line may
// hold a password written there by mistake).
Outcome<std::vector<UserLine>> ParseUsers(std::string_view text);

// An Argon2id hash of `password` with the cost that --hash-password uses, or the reason
// libsodium could not make one.
Outcome<std::string> HashPassword(std::string_view password);

class Accounts {
 public:
  // Reads and checks the users file; a failure names the file and the line when it cannot be
  // used.
  static Outcome<std::unique_ptr<Accounts>> Load(const std::string& path);

  // True when this name and password were verified before: a keyed digest compared, no hash
  // computed, so that a client searching again costs next to nothing. False says nothing.
  bool Remembered(std::string_view name, std::string_view password) const;
  // The full check: an unknown name is checked against a hash of the same cost made for no
  // one, so that it takes as long as a wrong password. Slow by design (tens of milliseconds):
  // call it off the network threads.
  bool Verify(std::string_view name, std::string_view password);

 private:
  using Digest = std::array<unsigned char, 32>;
  struct Account {
    std::string hash;
    std::optional<Digest> verified;  // guarded by mutex_
  };
  Accounts() = default;
  Digest DigestOf(std::string_view name, std::string_view password) const;

  std::unordered_map<std::string, Account> accounts_;
  std::string dummyHash_;
  std::array<unsigned char, 32> key_{};
  mutable std::mutex mutex_;
};

}  // namespace xyx::service
