// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Import and remove files come from outside: any bytes must give lines no longer than the
// bound, split where the file's line feeds are, and entries or an error naming a line.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "service/catalogue/keyword.h"
#include "service/catalogue/update_file.h"

namespace {

using namespace xyx::service;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Field(std::string_view text) {
  return text.find('\t') == std::string_view::npos && text.find('\n') == std::string_view::npos &&
         text.find('\0') == std::string_view::npos && IsCatalogueText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(text);
    LineReader lines(in);
    std::string line;
    long long count = 0;
    while (lines.Next(line)) {
      Check(lines.number() == ++count);
      Check(line.size() <= kMaxLineBytes);
      Check(line.find('\n') == std::string::npos);
      Check(lines.tooLong() || text.find(line) != std::string::npos);
    }
    Check(!lines.failed());
    long long feeds = 0;
    for (char c : text) feeds += c == '\n';
    Check(count == feeds + (!text.empty() && text.back() != '\n'));
  }
  for (const bool hashes : {false, true}) {
    std::istringstream in(text);
    UpdateFileReader file(in, "f", hashes);
    std::string failure;
    for (;;) {
      const auto next = file.Next();
      if (!next.ok()) failure = next.reason();
      if (!next.ok() || !next.value()) break;
      if (hashes) {
        Check(!file.hash().empty() && file.hash()[0] != '#' && Field(file.hash()));
      } else {
        const ImportRow& row = file.row();
        Check(!row.hash.empty() && row.size >= 0);
        for (const auto field : {row.hash, row.actor, row.name, row.extra}) Check(Field(field));
      }
    }
    Check(failure.empty() || failure.rfind("f: line ", 0) == 0);
  }
  return 0;
}
