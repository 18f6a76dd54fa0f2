// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The service's command line.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "service/outcome.h"

namespace xyx::service {

// What one client may ask of the service before it is answered with an error and cut off.
struct Limits {
  std::chrono::milliseconds headTimeout{10'000};  // the request head must arrive within it (408)
  std::size_t maxHeaderBytes = 64 * 1024;         // the header section, request line included (431)
  std::size_t maxHeaderFields = 100;              // (431)
  std::size_t maxBodyBytes = 1024 * 1024;         // (413)
  std::chrono::milliseconds idleTimeout{30'000};  // a kept-alive connection with no request
  std::size_t maxConnections = 10'000;            // beyond it new connections are refused
  std::chrono::milliseconds stopTimeout{5'000};   // replies in flight at a stop get this long
};

struct ServiceOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string db;
  std::string import;
  long long limit = 1000;         // entries per reply
  std::size_t searchThreads = 0;  // 0: one per core, at least two
  bool buildOnly = false;         // import into --db and exit
  std::string add;                // an import file whose entries join --db; then exit
  std::string remove;             // a file of hashes whose entries leave --db; then exit
  bool accessLog = false;
  bool verbose = false;
  bool hashPassword = false;   // read a password on stdin, print its hash and exit
  std::string users;           // the users file: accounts on
  long long rate = 0;          // searches a second per client address (burst as many); 0: off
  bool proxyProtocol = false;  // each connection starts with a PROXY protocol header
  Limits limits;
};

enum class OptionsResult { kRun, kHelp, kVersion };

// Reads the command line into `options`; a usage error fails with what was wrong.
Outcome<OptionsResult> ParseOptions(int argc, const char* const* argv, ServiceOptions& options);

std::string_view UsageText();

}  // namespace xyx::service
