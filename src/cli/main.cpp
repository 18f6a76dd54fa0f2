// xiyingxia-cli: the window's search from a terminal. `xiyingxia-cli --help` says how to use it.
// Prints the rows as they arrive: an aligned table with the count (or, with --tsv, name, size,
// actor and address per line; with --json one JSON object per row), in UTF-8 whatever the
// locale. --export writes the address list the window exports. A failure is one line on stderr
// after the rows that arrived; --verbose adds what the failure concerns.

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
    "Rows are printed as they arrive. Exit status: 0 the search succeeded (finding nothing\n"
    "included), 1 usage error, 2 the search failed (one line on stderr; the rows that arrived\n"
    "before, if any, are printed, and the table has no count), 3 the export file could not be\n"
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

// The export file could not be written: why, in the system's words, as every other failure says.
int ExportFailed(const Options& options, const xyx::ReplacingFile& file) {
  std::cerr << "xiyingxia-cli: cannot write "
            << xyx::TerminalText(xyx::Utf8View(options.exportPath), true) << ": "
            << (file.Reason().empty() ? std::string("the write failed") : file.Reason()) << "\n";
  if (options.verbose) {
    std::cerr << "xiyingxia-cli: " << xyx::TerminalText(xyx::Utf8View(file.Error()), true) << "\n";
  }
  return kExportFailed;
}

// A field from the service as the terminal gets it: control characters would be commands to
// it (a title, a cleared screen, the clipboard), and in TSV tabs and line ends would break the
// line, so they become spaces there.
std::string Shown(xyx::LocalView field, bool tsv) {
  return xyx::TerminalText(xyx::LocalToUtf8(field), tsv).str();
}

// Prints each row as it arrives. Output gathers in a buffer that goes out once a piece of the
// reply has been read, so a pause of the service shows its rows at once.
class RowPrinter {
 public:
  explicit RowPrinter(const Options& options) : options_(options) {}

  void Add(const xyx::RecordView& record) {
    ++count_;
    address_.clear();
    xyx::AppendQvodAddress(record, address_);
    if (!options_.exportPath.empty()) xyx::AppendAddressLine(addressList_, address_);
    if (printed_ >= options_.limit) return;
    ++printed_;
    const std::string sizeText = xyx::SizeText(static_cast<double>(record.SizeValue()));
    if (options_.json) {
      // Fields as they are: the JSON writer escapes what a terminal or a parser could trip on.
      const auto utf8 = [](std::string_view field) {
        return xyx::LocalToUtf8(xyx::LocalView(field)).str();
      };
      out_ += xyx::cli::JsonLine({.name = utf8(record.name),
                                  .size = record.SizeValue(),
                                  .sizeText = sizeText,
                                  .actor = utf8(record.actor),
                                  .hash = utf8(record.hash),
                                  .address = utf8(address_)});
      return;
    }
    const std::string name = Shown(xyx::LocalView(record.name), options_.tsv);
    const std::string actor = Shown(xyx::LocalView(record.actor), options_.tsv);
    if (options_.tsv) {
      out_ += name + '\t' + sizeText + '\t' + actor + '\t' + Shown(xyx::LocalView(address_), true) +
              '\n';
      return;
    }
    waiting_.push_back({name, sizeText, actor});
  }

  // The rows so far are withdrawn: the reply is read anew under another encoding. Whatever
  // went out already cannot be taken back; the reader is told, and the rows follow again.
  void Restart() {
    out_.clear();
    waiting_.clear();
    addressList_.clear();
    if (count_ > 0) {
      std::cerr << "xiyingxia-cli: the reply is read anew in another encoding; the rows follow "
                   "again from the first\n";
    }
    count_ = printed_ = 0;
  }

  void Flush() {
    if (!options_.json && !options_.tsv) PrintTable();
    if (out_.empty()) return;
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    std::fflush(stdout);
    out_.clear();
  }

  // The table's last line: the count of every row.
  void Finish() {
    if (options_.json || options_.tsv) return;
    ended_ = true;
    PrintTable();
    out_ += "已找到 " + std::to_string(count_) + " 条快播资源\n";
    Flush();
  }

  const xyx::Bytes& AddressList() const { return addressList_; }

 private:
  struct TableRow {
    std::string name, size, actor;
  };

  // The columns are as wide as the widest name and size of the first rows; a longer one later
  // pushes its line's other columns right rather than being cut.
  void PrintTable() {
    if (!headed_) {
      if (waiting_.empty() && !ended_) return;
      headed_ = true;
      nameWidth_ = DisplayWidth("资源");
      sizeWidth_ = DisplayWidth("大小");
      for (const TableRow& row : waiting_) {
        nameWidth_ = std::max(nameWidth_, DisplayWidth(row.name));
        sizeWidth_ = std::max(sizeWidth_, DisplayWidth(row.size));
      }
      out_ += Pad("资源", nameWidth_) + "  " + Pad("大小", sizeWidth_) + "  演员\n";
    }
    for (const TableRow& row : waiting_) {
      const std::size_t width = DisplayWidth(row.size);
      out_ += Pad(row.name, nameWidth_) + "  " +
              std::string(width < sizeWidth_ ? sizeWidth_ - width : 0, ' ') + row.size + "  " +
              row.actor + '\n';
    }
    waiting_.clear();
  }

  const Options& options_;
  std::size_t count_ = 0;    // rows that arrived
  std::size_t printed_ = 0;  // rows printed, within --limit
  xyx::Text address_;
  xyx::Bytes addressList_;  // with --export
  std::string out_;
  std::vector<TableRow> waiting_;
  bool headed_ = false;
  bool ended_ = false;
  std::size_t nameWidth_ = 0;
  std::size_t sizeWidth_ = 0;
};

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
  const xyx::LocalText keyword = xyx::Utf8ToLocalText(xyx::Utf8View(*options.keyword));
  const xyx::LocalText host = options.service
                                  ? xyx::Utf8ToLocalText(xyx::Utf8View(*options.service))
                                  : xyx::ServiceHostFromEnvironment();
  // The export file is made ready first: a file that cannot be written stops the search before
  // anything is printed.
  std::optional<xyx::ReplacingFile> exportFile;
  if (!options.exportPath.empty()) {
    exportFile.emplace(options.exportPath);
    if (!exportFile->Good()) return ExportFailed(options, *exportFile);
  }
  RowPrinter printer(options);
  // The window's search operation; only the printing is this program's own.
  xyx::HttpSession session;
  const xyx::SearchOutcome outcome = xyx::RunSearch(
      session,
      {.address = xyx::ServiceAddress(host), .keyword = keyword, .timeLimit = options.timeout},
      {.record = [&printer](const xyx::RecordView& record) { printer.Add(record); },
       .reset = [&printer] { printer.Restart(); },
       .pieceRead = [&printer] { printer.Flush(); }});
  printer.Flush();
  if (!outcome.ok()) {
    ReportFailure(outcome, options.verbose);
    return kSearchFailed;
  }
  if (exportFile && (!exportFile->Write(printer.AddressList()) || !exportFile->Commit())) {
    return ExportFailed(options, *exportFile);
  }
  printer.Finish();
  return 0;
}
