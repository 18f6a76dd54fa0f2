// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// xiyingxia-service: the reference search service. `xiyingxia-service --help` lists the options.
// Without --db the service builds its catalogue from the demo catalogue (or from --import) in a
// private temporary directory and removes it at exit.

#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "core/platform/environment.h"
#include "core/platform/temp_file.h"
#include "service/accounts.h"
#include "service/catalogue/catalogue.h"
#include "service/catalogue/conninfo.h"
#include "service/catalogue/search_pool.h"
#include "service/http/server.h"
#include "service/log.h"
#include "service/options.h"
#include "service/private_directory.h"
#include "service/stop_signals.h"
#include "xiyingxia_version.h"

#ifndef XIYINGXIA_DATA_FROM_BIN
#define XIYINGXIA_DATA_FROM_BIN "../share/xiyingxia"
#endif

namespace {

using namespace xyx::service;

// Every connection is a descriptor: the soft limit (often 1024) must take the connection
// limit and the service's own files. Where the hard limit is lower, fewer connections are
// served, so that the service refuses the rest itself instead of failing to accept them.
void FitOpenFileLimit(Limits& limits) {
  constexpr rlim_t kOwnFiles = 64;
  const rlim_t wanted = limits.maxConnections + kOwnFiles;
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  if (files.rlim_cur < wanted) {
    files.rlim_cur = std::min(wanted, files.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) getrlimit(RLIMIT_NOFILE, &files);
  }
  if (files.rlim_cur < wanted) {
    limits.maxConnections = files.rlim_cur > kOwnFiles + 1 ? files.rlim_cur - kOwnFiles : 1;
    std::cerr << "xiyingxia-service: only " << files.rlim_cur
              << " open files allowed: serving at most " << limits.maxConnections
              << " connections\n";
  }
}

// The demo catalogue: installed beside the program's data, else in the source tree that built it.
std::string DemoCatalogue() {
  const std::string directory = xyx::ExecutableDirectory();
  const std::filesystem::path installed =
      std::filesystem::path(directory.empty() ? "." : directory) / XIYINGXIA_DATA_FROM_BIN /
      "demo-catalogue.tsv";
#ifdef XIYINGXIA_DEMO_CATALOGUE
  std::error_code ec;
  if (directory.empty() || !std::filesystem::is_regular_file(installed, ec)) {
    return XIYINGXIA_DEMO_CATALOGUE;
  }
#endif
  return installed.lexically_normal();
}

// --hash-password: the password is the first line of stdin (read without echo from a
// terminal); the hash goes to stdout, for a line "name:hash" of the users file.
int PrintPasswordHash() {
  constexpr std::size_t kMaxPassword = 64 * 1024;
  const bool terminal = isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::cerr << "password: " << std::flush;
  }
  std::string password;
  char c;
  bool tooLong = false;
  while (std::cin.get(c) && c != '\n') {
    if (password.size() == kMaxPassword) {
      tooLong = true;
      break;
    }
    password += c;
  }
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << "\n";
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  const Outcome<std::string> hash = tooLong ? Fail("the password is longer than 65536 bytes")
                                    : password.empty() ? Fail("no password on standard input")
                                                       : HashPassword(password);
  std::fill(password.begin(), password.end(), '\0');
  if (!hash) {
    std::cerr << "xiyingxia-service: " << hash.reason() << "\n";
    return 1;
  }
  std::cout << *hash << "\n";
  return 0;
}

int Serve(const ServiceOptions& options, const std::string& db, Accounts* accounts,
          StopSignals& signals) {
  {
    std::string error;
    auto catalogue = Catalogue::Open(db, error);
    if (!catalogue || catalogue->Count() < 0) {
      std::cerr << "xiyingxia-service: " << (catalogue ? catalogue->Error() : error) << "\n";
      return 1;
    }
  }
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  Log log(options.accessLog, options.verbose);
  SearchPool pool(
      db, options.searchThreads ? options.searchThreads : std::max<std::size_t>(2, cores), log);
  Server server(options, pool, log, accounts);
  std::string error;
  const int port = server.Listen(options.host, options.port, error);
  if (port < 0) {
    std::cerr << "xiyingxia-service: " << error << "\n";
    return 1;
  }
  std::cout << "xiyingxia-service listening on " << options.host << ":" << port << std::endl;
  signals.OnStop([&server] { server.Stop(); });
  server.Run(std::max<std::size_t>(1, cores / 2));
  signals.OnStop(nullptr);
  pool.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StopSignals signals;  // before any other thread
  std::signal(SIGPIPE, SIG_IGN);

  ServiceOptions options;
  const auto parsed = ParseOptions(argc, argv, options);
  if (!parsed) {
    std::cerr << "xiyingxia-service: " << parsed.reason() << "\n" << UsageText();
    return 1;
  }
  std::string error;
  switch (*parsed) {
    case OptionsResult::kHelp:
      std::cout << UsageText();
      return 0;
    case OptionsResult::kVersion:
      std::cout << "xiyingxia-service " << XIYINGXIA_VERSION << "\n";
      return 0;
    case OptionsResult::kRun:
      break;
  }
  if (options.hashPassword) return PrintPasswordHash();
  FitOpenFileLimit(options.limits);
  // Before any import: a users file that cannot be used stops the start at once.
  std::unique_ptr<Accounts> accounts;
  if (!options.users.empty() && !options.buildOnly && options.add.empty() &&
      options.remove.empty()) {
    auto loaded = Accounts::Load(options.users);
    if (!loaded) {
      std::cerr << "xiyingxia-service: " << loaded.reason() << "\n";
      return 1;
    }
    accounts = std::move(*loaded);
  }

  if (!options.add.empty() || !options.remove.empty()) {
    const bool adding = !options.add.empty();
    UpdateResult result;
    const std::string where = IsPostgresUri(options.db) ? RedactUri(options.db) : options.db;
    if (!UpdateCatalogue(options.db, adding ? UpdateKind::kAdd : UpdateKind::kRemove,
                         adding ? options.add : options.remove, result, error,
                         &signals.requested())) {
      std::cerr << "xiyingxia-service: " << error << "\n";
      return 1;
    }
    std::cerr << "xiyingxia-service: " << (adding ? "added " : "removed ") << result.changed
              << (adding ? " entries to " : " entries from ") << where << ", which holds "
              << result.entries << " now";
    if (result.notFound) std::cerr << " (" << result.notFound << " hashes listed were not there)";
    std::cerr << "\n";
    return 0;
  }
  std::unique_ptr<PrivateDirectory> privateDirectory;
  std::string db = options.db;
  std::string import = options.import;
  if (db.empty()) {
    auto created = PrivateDirectory::Create(xyx::TemporaryDirectory());
    if (!created) {
      std::cerr << "xiyingxia-service: " << created.reason() << "\n";
      return 1;
    }
    privateDirectory = std::move(*created);
    db = (privateDirectory->path() / "catalogue.sqlite").string();
    if (import.empty()) import = DemoCatalogue();
  }
  if (!import.empty()) {
    long long skipped = 0;
    const long long rows = ImportCatalogue(db, import, error, &signals.requested(), &skipped);
    if (rows < 0) {
      // Stopped while building a catalogue only for this run: a stop like any other.
      if (signals.requested() && !options.buildOnly) return 0;
      std::cerr << "xiyingxia-service: " << error << "\n";
      return 1;
    }
    std::cerr << "xiyingxia-service: catalogue of " << rows << " entries in "
              << (IsPostgresUri(db) ? RedactUri(db) : db);
    if (skipped) std::cerr << " (" << skipped << " lines left out: not UTF-8 text)";
    std::cerr << "\n";
  }
  if (options.buildOnly) return 0;
  return Serve(options, db, accounts.get(), signals);
}
