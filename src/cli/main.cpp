// xiyingxia-cli: the window's search from a terminal. `xiyingxia-cli --help` says how to use it.
// Prints the rows as an aligned table with the count (or, with --tsv, name, size, actor and
// address per line; with --json one JSON object per row), in UTF-8 whatever the locale.
// --export writes the address list the window exports. A failure is one line on stderr and
// nothing on stdout; --verbose adds what the failure concerns.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/atomic_file.h"
#include "core/platform/command_line.h"
#include "core/results/export.h"
#include "core/search/failure_message.h"
#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/search/search_operation.h"
#include "core/search/size_text.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"
#include "core/web/http_session.h"
#include "json_lines.h"
#include "xiyingxia_version.h"

namespace {

struct Row {
  std::string name, size, actor, address;  // UTF-8, made safe for the terminal
  std::string json;                        // the row's JSON line, with --json
};

constexpr int kUsageError = 1;
constexpr int kSearchFailed = 2;
constexpr int kExportFailed = 3;

constexpr std::string_view kUsage =
    "usage: xiyingxia-cli search KEYWORD [--json | --tsv] [--limit N] [--timeout SECONDS]\n"
    "                        [--export FILE] [--service HOST[:PORT]] [--verbose]\n"
    "       xiyingxia-cli --help | --version\n"
    "Asks the search service for KEYWORD (UTF-8) and lists the resources it returns: an\n"
    "aligned table with the count, in UTF-8. Options may come before or after KEYWORD; after\n"
    "\"--\" every argument is the keyword.\n"
    "  --json                 one JSON object per row (JSON Lines): name, size (bytes),\n"
    "                         size_text, actor, hash, address\n"
    "  --tsv                  name, size, actor and address per row, tab-separated\n"
    "  --limit N              print at most N rows; the count and --export cover every row\n"
    "  --timeout SECONDS      how long the search may take (default 120)\n"
    "  --export FILE          write every row's address to FILE, as the window exports them\n"
    "  --service HOST[:PORT]  the search service (default: $XIYINGXIA_SERVICE_HOST, else\n"
    "                         127.0.0.1:8080)\n"
    "  --verbose              say what a failure concerns\n"
    "  --help                 this text\n"
    "  --version              the program's version\n"
    "Exit status: 0 the search succeeded (finding nothing included), 1 usage error, 2 the\n"
    "search failed (one line on stderr, nothing on stdout), 3 the export file could not be\n"
    "written.\n";

int Usage(const std::string& problem) {
  std::cerr << "xiyingxia-cli: " << problem << "\n" << kUsage;
  return kUsageError;
}

struct Options {
  std::optional<std::string> keyword;
  std::string exportPath;
  std::optional<std::string> service;
  bool tsv = false;
  bool json = false;
  bool verbose = false;
  std::size_t limit = SIZE_MAX;
  std::chrono::milliseconds timeout{0};
  bool help = false;
  bool version = false;
};

bool ReadCount(std::string_view text, std::size_t& out) {
  unsigned long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = static_cast<std::size_t>(std::min<unsigned long long>(value, SIZE_MAX));
  return true;
}

// Reads the command line; a usage error is returned as its words.
std::optional<std::string> ParseArguments(int argc, char** argv, Options& options) {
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
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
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
    } else if (arg == "--export" || arg == "--service" || arg == "--limit" || arg == "--timeout") {
      if (i + 1 >= argc) return std::string(arg) + " needs a value";
      const std::string_view value = argv[++i];
      bool ok = !value.empty();
      if (arg == "--export") {
        options.exportPath = value;
      } else if (arg == "--service") {
        options.service = std::string(value);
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
  if (options.help || options.version) return std::nullopt;
  if (!options.keyword) return "no keyword";
  if (options.tsv && options.json) return "--tsv and --json exclude each other";
  return std::nullopt;
}

// Terminal columns of a UTF-8 text: East Asian wide characters take two.
std::size_t DisplayWidth(std::string_view s) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    char32_t cp = c;
    if (c >= 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2;
      cp = c & 0x1F;
    }
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += len;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

std::string Pad(const std::string& s, std::size_t width) {
  const std::size_t w = DisplayWidth(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

// The one line that says why the search failed, and with --verbose a second with the detail.
void ReportFailure(const xyx::SearchOutcome& outcome, bool verbose) {
  std::cerr << "xiyingxia-cli: search failed: " << xyx::SearchFailureLine(outcome) << "\n";
  if (verbose) {
    std::cerr << "xiyingxia-cli: " << xyx::SearchFailureName(*outcome.failure) << ": "
              << xyx::PlainLine(xyx::LocalToUtf8(outcome.detail), 1000) << "\n";
  }
}

// A field from the service as the terminal gets it: control characters would be commands to
// it (a title, a cleared screen, the clipboard), and in TSV tabs and line ends would break the
// line, so they become spaces there.
std::string Shown(xyx::LocalView field, bool tsv) {
  return xyx::TerminalText(xyx::LocalToUtf8(field), tsv).str();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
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
  const bool tsv = options.tsv;
  const bool verbose = options.verbose;
  const xyx::LocalText keyword = xyx::Utf8ToLocalText(xyx::Utf8View(*options.keyword));
  const xyx::LocalText host = options.service
                                  ? xyx::Utf8ToLocalText(xyx::Utf8View(*options.service))
                                  : xyx::ServiceHostFromEnvironment();

  // The window's search operation; only the printing is this program's own.
  const xyx::LocalText url = xyx::ServiceAddress(host);
  xyx::HttpSession session;
  const xyx::SearchOutcome outcome =
      xyx::RunSearch(session, {.address = url, .keyword = keyword, .timeLimit = options.timeout});
  if (!outcome.ok()) {
    ReportFailure(outcome, verbose);
    return kSearchFailed;
  }

  std::vector<Row> rows;
  std::vector<xyx::Text> addresses;
  xyx::ResultRecordReader reader(outcome.resultText.view());
  xyx::ResourceRecord record;
  bool isRecord = false;
  while (reader.Next(record, isRecord)) {
    if (!isRecord) continue;
    const xyx::Text address = xyx::QvodAddress(record);
    const std::string sizeText = xyx::SizeText(static_cast<double>(record.SizeValue()));
    addresses.push_back(address);
    if (rows.size() >= options.limit) continue;
    Row row;
    if (options.json) {
      // Fields as they are: the JSON writer escapes what a terminal or a parser could trip on.
      const auto utf8 = [](const xyx::Text& field) {
        return xyx::LocalToUtf8(xyx::LocalView(field)).str();
      };
      row.json = xyx::cli::JsonLine({.name = utf8(record.name),
                                     .size = record.SizeValue(),
                                     .sizeText = sizeText,
                                     .actor = utf8(record.actor),
                                     .hash = utf8(record.hash),
                                     .address = utf8(address)});
    } else {
      row = {Shown(xyx::LocalView(record.name), tsv),
             sizeText,
             Shown(xyx::LocalView(record.actor), tsv),
             Shown(xyx::LocalView(address), tsv),
             {}};
    }
    rows.push_back(std::move(row));
  }

  if (!options.exportPath.empty()) {
    xyx::ReplacingFile file(options.exportPath);
    if (!file.Write(xyx::AddressListBytes(addresses)) || !file.Commit()) {
      // The reason first comes from the system, as every other failure says it.
      std::cerr << "xiyingxia-cli: cannot write "
                << xyx::TerminalText(xyx::Utf8View(options.exportPath), true) << ": "
                << (file.Reason().empty() ? std::string("the write failed") : file.Reason())
                << "\n";
      if (verbose) {
        std::cerr << "xiyingxia-cli: " << xyx::TerminalText(xyx::Utf8View(file.Error()), true)
                  << "\n";
      }
      return kExportFailed;
    }
  }

  if (options.json) {
    for (const auto& r : rows) std::cout << r.json;
    return 0;
  }
  if (tsv) {
    for (const auto& r : rows) {
      std::cout << r.name << '\t' << r.size << '\t' << r.actor << '\t' << r.address << '\n';
    }
    return 0;
  }
  std::size_t nameWidth = DisplayWidth("资源");
  std::size_t sizeWidth = DisplayWidth("大小");
  for (const auto& r : rows) {
    nameWidth = std::max(nameWidth, DisplayWidth(r.name));
    sizeWidth = std::max(sizeWidth, DisplayWidth(r.size));
  }
  std::cout << Pad("资源", nameWidth) << "  " << Pad("大小", sizeWidth) << "  演员\n";
  for (const auto& r : rows) {
    std::cout << Pad(r.name, nameWidth) << "  "
              << std::string(sizeWidth - DisplayWidth(r.size), ' ') << r.size << "  " << r.actor
              << '\n';
  }
  std::cout << "已找到 " << addresses.size() << " 条快播资源\n";
  return 0;
}
