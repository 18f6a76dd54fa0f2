// xiyingxia-cli: the window's search from a terminal.
//   xiyingxia-cli search KEYWORD [--export FILE] [--tsv] [--service HOST[:PORT]] [--verbose]
// Prints the rows as an aligned table with the count (or, with --tsv, name, size, actor and
// address per line), in UTF-8. --export writes the address list the window exports. A failure
// is one line on stderr and nothing on stdout; --verbose adds what the failure concerns.
// Exit status: 0 when the search succeeded (finding nothing included), 1 for a usage error,
// 2 when the search failed, 3 when the export file could not be written.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "core/platform/atomic_file.h"
#include "core/results/export.h"
#include "core/search/failure_message.h"
#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/search/search_operation.h"
#include "core/search/size_text.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"
#include "core/web/http_session.h"

namespace {

struct Row {
  std::string name, size, actor, address;  // UTF-8
};

constexpr int kUsageError = 1;
constexpr int kSearchFailed = 2;
constexpr int kExportFailed = 3;

int Usage() {
  std::cerr << "usage: xiyingxia-cli search KEYWORD [--export FILE] [--tsv] "
               "[--service HOST[:PORT]] [--verbose]\n";
  return kUsageError;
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
  if (argc < 3 || std::strcmp(argv[1], "search") != 0) return Usage();
  const xyx::LocalText keyword = xyx::Utf8ToLocalText(xyx::Utf8View(argv[2]));
  std::string exportPath;
  bool tsv = false;
  bool verbose = false;
  xyx::LocalText host = xyx::ServiceHostFromEnvironment();
  for (int i = 3; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--tsv") {
      tsv = true;
    } else if (opt == "--verbose") {
      verbose = true;
    } else if (opt == "--export" && i + 1 < argc) {
      exportPath = argv[++i];
    } else if (opt == "--service" && i + 1 < argc) {
      host = xyx::Utf8ToLocalText(xyx::Utf8View(argv[++i]));
    } else {
      return Usage();
    }
  }

  // The window's search operation; only the printing is this program's own.
  const xyx::LocalText url = xyx::ServiceAddress(host);
  xyx::HttpSession session;
  const xyx::SearchOutcome outcome = xyx::RunSearch(session, {.address = url, .keyword = keyword});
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
    rows.push_back({Shown(xyx::LocalView(record.name), tsv),
                    xyx::SizeText(static_cast<double>(record.SizeValue())),
                    Shown(xyx::LocalView(record.actor), tsv), Shown(xyx::LocalView(address), tsv)});
    addresses.push_back(address);
  }

  if (!exportPath.empty()) {
    xyx::ReplacingFile file(exportPath);
    if (!file.Write(xyx::AddressListBytes(addresses)) || !file.Commit()) {
      std::cerr << "xiyingxia-cli: cannot write "
                << xyx::TerminalText(xyx::Utf8View(exportPath), true) << "\n";
      if (verbose) {
        std::cerr << "xiyingxia-cli: " << xyx::TerminalText(xyx::Utf8View(file.Error()), true)
                  << "\n";
      }
      return kExportFailed;
    }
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
  std::cout << "已找到 " << rows.size() << " 条快播资源\n";
  return 0;
}
