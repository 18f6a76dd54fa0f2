// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// xiyingxia-cli: the window's search from a terminal. `xiyingxia-cli --help` says how to use it.
// Prints the rows as they arrive from every service searched: an aligned table with the count
// (or, with --tsv, name, size, actor and address per line; with --json one JSON object per
// row), in UTF-8 whatever the locale. --export writes the address list the window exports. A
// failure is one line on stderr (one per failed service) after the rows that arrived;
// --verbose adds what the failure concerns.

#include <charconv>
#include <chrono>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/platform/atomic_file.h"
#include "core/platform/command_line.h"
#include "core/platform/registry_store.h"
#include "core/search/failure_facts.h"
#include "core/search/result_text.h"
#include "core/search/search_job.h"
#include "core/search/search_operation.h"
#include "core/search/services.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"
#include "core/web/http_session.h"
#include "failure_words.h"
#include "row_printer.h"
#include "xiyingxia_version.h"

namespace {

// The exit statuses kUsage lists; kSomeFailed is returned only when at least one service
// succeeded.
constexpr int kUsageError = 1;
constexpr int kSearchFailed = 2;
constexpr int kExportFailed = 3;
constexpr int kSomeFailed = 4;

// Printed to stdout for --help and to stderr after the problem for a usage error.
constexpr std::string_view kUsage =
    "usage: xiyingxia-cli search KEYWORD [--json | --tsv] [--sources] [--limit N]\n"
    "                        [--timeout SECONDS] [--export FILE] [--service ADDRESS]...\n"
    "                        [--verbose]\n"
    "       xiyingxia-cli --help | --version\n"
    "Asks the search services for KEYWORD (UTF-8) and lists the resources they return, each\n"
    "once: an aligned table with the count, in UTF-8. Options may come before or after\n"
    "KEYWORD; after \"--\" every argument is the keyword.\n"
    "  --json                 one JSON object per row (JSON Lines): name, size (bytes),\n"
    "                         size_text, actor, hash, address; with several services also\n"
    "                         sources, the names of those that had the row\n"
    "  --tsv                  name, size, actor and address per row, tab-separated\n"
    "  --sources              a last column naming the services that had each row\n"
    "  --limit N              print at most N rows; the count and --export cover every row\n"
    "  --timeout SECONDS      how long the search may take (default 120)\n"
    "  --export FILE          write every row's address to FILE, as the window exports them\n"
    "  --service ADDRESS      a search service: HOST, HOST:PORT or http(s)://HOST:PORT/PATH,\n"
    "                         with an account as USER:PASSWORD@ before the host\n"
    "                         (percent-escaped); may be given several times, all searched at\n"
    "                         once (default: $XIYINGXIA_SERVICE_HOST, several separated by\n"
    "                         commas, else the services of the settings file, else\n"
    "                         127.0.0.1:8080)\n"
    "  --verbose              say what a failure concerns\n"
    "  --help                 this text\n"
    "  --version              the program's version\n"
    "Rows are printed as they arrive (with several services and --json or --sources, once\n"
    "every service has answered). Exit status: 0 the search succeeded (finding nothing\n"
    "included), 1 usage error, 2 the search failed (one line on stderr for each service; the\n"
    "rows that arrived before, if any, are printed, and the table has no count), 3 the export\n"
    "file could not be written, 4 some services answered and some failed (their rows are\n"
    "printed with the count; one line on stderr for each that failed).\n";

int Usage(const std::string& problem) {
  std::cerr << "xiyingxia-cli: " << problem << "\n" << kUsage;
  return kUsageError;
}

// Filled only by ParseArguments; timeout stays zero unless --timeout is given and goes unchanged
// into every request's timeLimit.
struct Options {
  std::optional<std::string> keyword;
  std::string exportPath;
  std::vector<xyx::SearchService> services;
  bool tsv = false;
  bool json = false;
  bool sources = false;
  bool verbose = false;
  // SIZE_MAX means no limit: every row is printed.
  std::size_t limit = SIZE_MAX;
  std::chrono::milliseconds timeout{0};
  bool help = false;
  bool version = false;
};

// from_chars takes digits only (no sign, spaces or empty text) and the whole text must be used;
// values too big for unsigned long long fail, and those above SIZE_MAX are clamped, so on a 32-bit
// build "5000000000" becomes 4294967295.
bool ReadCount(std::string_view text, std::size_t& out) {
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = static_cast<std::size_t>(std::min<unsigned long long>(value, SIZE_MAX));
  return true;
}

// Reads the command line; a usage error is returned as its words.
std::optional<std::string> ParseArguments(int argc, char** argv, Options& options) {
  // --help and --version are honoured as the first word before anything else is read.
  if (argc < 2) return "no command";
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h") {
    options.help = true;
    return std::nullopt;
  }
  if (command == "--version") {
    options.version = true;
    return std::nullopt;
  }
  if (command != "search") return "unknown command " + std::string(command);
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An empty word, a lone "-", any word not starting with '-', and every word after "--" is the
    // keyword; so `search -- --json` searches for "--json".
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      // A second keyword is refused, not joined to the first.
      if (options.keyword) return "one keyword only: " + std::string(arg);
      options.keyword = std::string(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--tsv") {
      options.tsv = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--sources") {
      options.sources = true;
    } else if (arg == "--export" || arg == "--service" || arg == "--limit" || arg == "--timeout") {
      if (i + 1 >= argc) return std::string(arg) + " needs a value";
      const std::string_view value = argv[++i];
      // ok starts as "not empty", which rejects an empty --export; --limit and --timeout replace
      // it with their own parse result, while --service returns its own problem at once.
      bool ok = !value.empty();
      if (arg == "--export") {
        options.exportPath = value;
      } else if (arg == "--service") {
        std::string problem;
        if (auto service = xyx::ParseServiceAddress(value, &problem)) {
          options.services.push_back(std::move(*service));
        } else {
          return "bad value for --service: " + problem;
        }
      } else if (arg == "--limit") {
        ok = ReadCount(value, options.limit);
      } else {
        ok = xyx::ReadSeconds(value, options.timeout);
      }
      if (!ok) return "bad value for " + std::string(arg) + ": " + std::string(value);
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  // --help or --version anywhere wins over a missing keyword or clashing formats; main checks help
  // before version.
  if (options.help || options.version) return std::nullopt;
  if (!options.keyword) return "no keyword";
  if (options.tsv && options.json) return "--tsv and --json exclude each other";
  return std::nullopt;
}

// The line that says why the search of `service` failed (named when several were searched),
// and with --verbose a second with the detail.
void ReportFailure(const xyx::SearchOutcome& outcome, const xyx::SearchService* service,
                   bool verbose) {
  // The service is named only when several were searched; its address follows in parentheses when
  // it differs from the shown name.
  std::cerr << "xiyingxia-cli: search failed";
  if (service) {
    const std::string name = xyx::ShownName(*service);
    const std::string address = xyx::ShownAddress(*service);
    std::cerr << " at " << xyx::TerminalText(xyx::Utf8View(name), true);
    if (name != address) std::cerr << " (" << address << ")";
  }
  // One line per failed service; the verbose line adds the failure's short name and the outcome's
  // detail converted to UTF-8.
  std::cerr << ": " << xyx::cli::FailureLine(*xyx::FailureFacts(outcome)) << "\n";
  if (verbose) {
    std::cerr << "xiyingxia-cli: " << xyx::cli::FailureName(*outcome.failure) << ": "
              << xyx::PlainLine(xyx::LocalToUtf8(outcome.detail), 1000) << "\n";
  }
}

// The export file could not be written: why, in the system's words, as every other failure says.
int ExportFailed(const Options& options, const xyx::ReplacingFile& file) {
  // A failure with no reason text still gets a sentence; --verbose adds the error text on its own
  // line.
  std::cerr << "xiyingxia-cli: cannot write "
            << xyx::TerminalText(xyx::Utf8View(options.exportPath), true) << ": "
            << (file.Reason().empty() ? std::string("the write failed") : file.Reason()) << "\n";
  if (options.verbose) {
    std::cerr << "xiyingxia-cli: " << xyx::TerminalText(xyx::Utf8View(file.Error()), true) << "\n";
  }
  return kExportFailed;
}

// Searches every service at once and prints each resource once. With --json or --sources the
// rows wait until every service has answered, since only then are their sources known.
std::vector<xyx::SearchOutcome> SearchSeveral(const std::vector<xyx::SearchService>& services,
                                              std::vector<xyx::SearchRequest> requests, bool hold,
                                              xyx::cli::RowPrinter& printer) {
  // sources holds indexes into `services`, each at most once; gone marks a row whose every source
  // was reset, kept in place but skipped when printing.
  struct Row {
    xyx::ResourceRecord record;
    std::vector<std::size_t> sources;
    bool gone = false;
  };
  std::vector<Row> rows;
  // Keyed by the row's full address, so two services returning the same address share one row; the
  // value is its index in rows.
  std::unordered_map<std::string, std::size_t> byAddress;
  std::vector<xyx::SearchOutcome> outcomes(services.size());
  // Every event takes this lock, since the rows, the map, the scratch address and the printer are
  // shared by all the services searched at once.
  std::mutex mutex;
  std::string address;
  xyx::SearchJob::Events events;
  events.record = [&](std::size_t service, const xyx::RecordView& record) {
    std::lock_guard lock(mutex);
    address.clear();
    xyx::AppendQvodAddress(record, address);
    // Example: services 0 and 2 both return an address; the first adds a row with sources {0}, the
    // second only adds 2 to it.
    const auto [at, added] = byAddress.try_emplace(address, rows.size());
    if (!added) {
      std::vector<std::size_t>& sources = rows[at->second].sources;
      if (std::find(sources.begin(), sources.end(), service) == sources.end()) {
        sources.push_back(service);
      }
      return;
    }
    rows.push_back(
        {{xyx::LocalText(record.size), xyx::LocalText(record.hash), xyx::LocalText(record.actor),
          xyx::LocalText(record.extra), xyx::LocalText(record.name)},
         {service}});
    // When not holding, the row is printed at once without sources; the printer was built with
    // sources on exactly when hold is true.
    if (!hold) printer.Add(record);
  };
  events.pieceRead = [&](std::size_t) {
    std::lock_guard lock(mutex);
    if (!hold) printer.Flush();
  };
  // A reply read anew drops that service from every row; rows left with no source are marked gone
  // and their address freed, so the reread adds them again. Rows already printed stay printed,
  // hence the warning.
  events.reset = [&](std::size_t service) {
    std::lock_guard lock(mutex);
    for (Row& row : rows) {
      std::erase(row.sources, service);
      if (row.sources.empty() && !row.gone) {
        row.gone = true;
        address.clear();
        xyx::AppendQvodAddress(row.record.View(), address);
        byAddress.erase(address);
      }
    }
    if (!hold) {
      std::cerr << "xiyingxia-cli: a reply is read anew in another encoding; its rows follow "
                   "again\n";
    }
  };
  // outcomes is sized to the services, so each service's index has its slot.
  events.serviceEnded = [&](std::size_t service, const xyx::SearchOutcome& outcome) {
    std::lock_guard lock(mutex);
    outcomes[service] = outcome;
  };
  xyx::HttpSession session;
  xyx::SearchJob job(session);
  // Wait is called only when Start succeeded.
  if (job.Start(std::move(requests), std::move(events))) job.Wait();
  // Held rows come out in order of first arrival, each with the shown names of the services that
  // had it.
  if (hold) {
    std::vector<std::string> names;
    for (const Row& row : rows) {
      if (row.gone) continue;
      names.clear();
      for (const std::size_t service : row.sources)
        names.push_back(xyx::ShownName(services[service]));
      printer.Add(row.record.View(), names);
    }
  }
  return outcomes;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // The problem may quote the user's argument, so it passes through TerminalText before reaching
  // the terminal.
  if (const auto problem = ParseArguments(argc, argv, options)) {
    return Usage(xyx::TerminalText(xyx::Utf8View(*problem), true).str());
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "xiyingxia-cli " << XIYINGXIA_VERSION << "\n";
    return 0;
  }
  // The services named on the command line, else the environment's, else the settings'.
  std::vector<xyx::SearchService> services = options.services;
  // value_or's argument is evaluated first, so the settings are always loaded, but are used only
  // when the environment names no services; disabled ones are dropped from either list, while
  // those given with --service are all kept.
  if (services.empty()) {
    for (xyx::SearchService& service : xyx::ServicesFromEnvironment().value_or(
             xyx::LoadServices(xyx::RegistryStore::ForCurrentUser()))) {
      if (service.enabled) services.push_back(std::move(service));
    }
  }
  if (services.empty()) return Usage("no search service: give one with --service");
  // The keyword is converted once and shared by every request.
  const xyx::LocalText keyword = xyx::Utf8ToLocalText(xyx::Utf8View(*options.keyword));
  std::vector<xyx::SearchRequest> requests;
  for (const xyx::SearchService& service : services) {
    // requests are in the same order as services, which SearchSeveral's outcome indexes and
    // ReportFailure's &services[i] rely on.
    requests.push_back({.address = xyx::Utf8ToLocalText(xyx::Utf8View(xyx::ServiceUrl(service))),
                        .keyword = keyword,
                        .user = xyx::Utf8Text(service.user),
                        .password = xyx::Utf8Text(service.password),
                        .timeLimit = options.timeout});
  }

  // The export file is made ready first: a file that cannot be written stops the search before
  // anything is printed.
  std::optional<xyx::ReplacingFile> exportFile;
  if (!options.exportPath.empty()) {
    exportFile.emplace(options.exportPath);
    if (!exportFile->Good()) return ExportFailed(options, *exportFile);
  }
  // With one service the window's own search runs; with several SearchSeveral merges the replies.
  const bool several = services.size() > 1;
  // --json takes precedence over --tsv, though ParseArguments already refuses both together;
  // addresses are collected only when exporting.
  xyx::cli::RowPrinter printer({.format = options.json  ? xyx::cli::RowFormat::Json
                                          : options.tsv ? xyx::cli::RowFormat::Tsv
                                                        : xyx::cli::RowFormat::Table,
                                .limit = options.limit,
                                .addresses = exportFile.has_value(),
                                .sources = several && (options.sources || options.json)});
  std::vector<xyx::SearchOutcome> outcomes;
  // A reset restarts the printer from the first row, since the reply is read again from the start.
  if (!several) {
    // The window's search operation; only the printing is this program's own.
    xyx::HttpSession session;
    outcomes.push_back(xyx::RunSearch(
        session, requests.front(),
        {.record = [&printer](const xyx::RecordView& record) { printer.Add(record); },
         .reset = [&printer] { printer.Restart(); },
         .pieceRead = [&printer] { printer.Flush(); }}));
  } else {
    outcomes =
        SearchSeveral(services, std::move(requests), options.json || options.sources, printer);
  }
  // Prints whatever is still buffered, including table rows waiting since the last piece.
  printer.Flush();
  std::size_t failed = 0;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].ok()) continue;
    ++failed;
    ReportFailure(outcomes[i], several ? &services[i] : nullptr, options.verbose);
  }
  // When every service failed, the export file is neither written nor committed and Finish is not
  // called, so the table has no count.
  if (failed == outcomes.size()) return kSearchFailed;
  // The export is written only after at least one success; a failed write or commit gives status 3
  // and leaves out the count line.
  if (exportFile && (!exportFile->Write(printer.AddressList()) || !exportFile->Commit())) {
    return ExportFailed(options, *exportFile);
  }
  // Finish adds the count line only in table format.
  printer.Finish();
  return failed > 0 ? kSomeFailed : 0;
}
