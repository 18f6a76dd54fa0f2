// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/options.h"

#include <charconv>
#include <limits>

#include "core/platform/command_line.h"

namespace xyx::service {

namespace {

// The text UsageText returns; it names every option ParseOptions accepts, and the pairings it
// states for --build-only, --add and --remove are the ones ParseOptions checks after its loop.
constexpr std::string_view kUsage =
    "usage: xiyingxia-service [--host ADDR] [--port N] [--db FILE] [--import TSV] [--limit N]\n"
    "                         [--build-only] [--access-log] [--verbose]\n"
    "                         [--head-timeout SECONDS] [--idle-timeout SECONDS]\n"
    "                         [--max-header-bytes N] [--max-header-fields N]\n"
    "                         [--max-body-bytes N] [--max-connections N]\n"
    "                         [--search-threads N] [--users FILE] [--rate N]\n"
    "                         [--proxy-protocol]\n"
    "       xiyingxia-service --db DB --add TSV | --remove HASHES\n"
    "       xiyingxia-service --hash-password < password\n"
    "       xiyingxia-service --help | --version\n"
    "Without --db the catalogue is built from the demo catalogue (or from --import) in a\n"
    "private temporary directory that is removed at exit. --build-only needs --db.\n"
    "--db takes an SQLite file or a PostgreSQL URI (postgresql://...), which several\n"
    "instances may share; --import loads either.\n"
    "--add TSV adds the entries of an import file after those in --db, --remove HASHES\n"
    "removes the entries whose hashes the file lists (one a line); each in one transaction\n"
    "while instances serve the catalogue, which they see on their next search. A file with a\n"
    "bad line is refused whole and changes nothing.\n"
    "--users FILE turns accounts on: one name:hash a line, each hash printed by\n"
    "--hash-password. --rate N allows each client address N searches a second (bursts of\n"
    "N); --proxy-protocol takes the address from the PROXY header a load balancer sends.\n";

// Parses the whole of `text` as a decimal integer in [min, max], and writes `out` only on success.
// A leading blank or '+', any trailing byte, overflow or a value out of range fails. For example
// "80x" stops from_chars at 'x', so `end` falls short of the text's end; "-1" with min 0 parses
// but fails the range test.
bool ReadWhole(std::string_view text, long long min, long long max, long long& out) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

std::string_view UsageText() {
  return kUsage;
}

// Walks argv once, left to right; a repeated option overwrites the earlier value. --help and
// --version return as soon as they are reached, so arguments after them go unchecked, while a bad
// argument before them fails first. The checks on pairs of options run only after the whole line
// is read, so the order of options does not matter to them.
Outcome<OptionsResult> ParseOptions(int argc, const char* const* argv, ServiceOptions& options) {
  // The bound for counts with no limit of their own: it is INT_MAX, so each parsed value fits an
  // int as well as the size_t and long long fields.
  constexpr long long kNoMax = std::numeric_limits<int>::max();
  for (int i = 1; i < argc; ++i) {
    const std::string_view opt = argv[i];
    if (opt == "--help" || opt == "-h") return OptionsResult::kHelp;
    if (opt == "--version") return OptionsResult::kVersion;
    // These options take no value. The conditional chain picks the bool to set, and its last arm
    // is --proxy-protocol.
    if (opt == "--build-only" || opt == "--access-log" || opt == "--verbose" ||
        opt == "--hash-password" || opt == "--proxy-protocol") {
      (opt == "--build-only"      ? options.buildOnly
       : opt == "--access-log"    ? options.accessLog
       : opt == "--verbose"       ? options.verbose
       : opt == "--hash-password" ? options.hashPassword
                                  : options.proxyProtocol) = true;
      continue;
    }
    // Every other option takes a value. When none follows, a name that starts with "--" is
    // reported as needing one, and anything else, such as "-x" or a stray word, is reported as
    // unknown.
    if (i + 1 >= argc) {
      return Fail(opt.substr(0, 2) == "--" ? std::string(opt) + " needs a value"
                                           : "unknown option " + std::string(opt));
    }
    // The next argument is consumed even for an unknown option, so that failure still names only
    // the option.
    const std::string_view value = argv[++i];
    long long n = 0;
    bool ok = true;
    if (opt == "--host") {
      options.host = value;
      ok = !value.empty();
    } else if (opt == "--port") {
      // Port 0 passes the range. If parsing fails, `n` stays 0 and the failure return below ends
      // parsing.
      ok = ReadWhole(value, 0, 65535, n);
      options.port = static_cast<int>(n);
    } else if (opt == "--db") {
      options.db = value;
      ok = !value.empty();
    } else if (opt == "--import") {
      options.import = value;
      ok = !value.empty();
    } else if (opt == "--add") {
      options.add = value;
      ok = !value.empty();
    } else if (opt == "--remove") {
      options.remove = value;
      ok = !value.empty();
    } else if (opt == "--limit") {
      // --limit and --rate are read straight into their long long fields. The others go through
      // `n` and a cast, which their ranges keep in bounds.
      ok = ReadWhole(value, 1, kNoMax, options.limit);
    } else if (opt == "--head-timeout") {
      ok = ReadSeconds(value, options.limits.headTimeout);
    } else if (opt == "--idle-timeout") {
      ok = ReadSeconds(value, options.limits.idleTimeout);
    } else if (opt == "--max-header-bytes") {
      // A header limit under 64 bytes is refused.
      ok = ReadWhole(value, 64, kNoMax, n);
      options.limits.maxHeaderBytes = static_cast<std::size_t>(n);
    } else if (opt == "--max-header-fields") {
      ok = ReadWhole(value, 1, kNoMax, n);
      options.limits.maxHeaderFields = static_cast<std::size_t>(n);
    } else if (opt == "--max-body-bytes") {
      ok = ReadWhole(value, 1, kNoMax, n);
      options.limits.maxBodyBytes = static_cast<std::size_t>(n);
    } else if (opt == "--users") {
      options.users = value;
      ok = !value.empty();
    } else if (opt == "--rate") {
      ok = ReadWhole(value, 1, 1'000'000, options.rate);
    } else if (opt == "--search-threads") {
      ok = ReadWhole(value, 1, 256, n);
      options.searchThreads = static_cast<std::size_t>(n);
    } else if (opt == "--max-connections") {
      ok = ReadWhole(value, 1, 1'000'000, n);
      options.limits.maxConnections = static_cast<std::size_t>(n);
    } else {
      return Fail("unknown option " + std::string(opt));
    }
    // The failure names the option and its value as given.
    if (!ok) {
      return Fail("bad value for " + std::string(opt) + ": " + std::string(value));
    }
  }
  if (options.buildOnly && options.db.empty()) {
    return Fail("--build-only needs --db: a catalogue built without it would be removed at once");
  }
  // --add and --remove each exit after changing --db, so they exclude each other and the other
  // modes that build a catalogue.
  if (!options.add.empty() || !options.remove.empty()) {
    if (!options.add.empty() && !options.remove.empty()) {
      return Fail("--add and --remove go one at a time");
    }
    // The reason names whichever of --add and --remove was given.
    if (options.db.empty() || !options.import.empty() || options.buildOnly) {
      return Fail(std::string(options.add.empty() ? "--remove" : "--add") +
                  " changes the catalogue in --db and goes without --import and --build-only");
    }
  }
  return OptionsResult::kRun;
}

}  // namespace xyx::service
