// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/catalogue.h"

#include <fstream>

#include "core/search/result_text.h"
#include "service/catalogue/conninfo.h"
#include "service/catalogue/keyword.h"
#include "service/catalogue/pg_catalogue.h"
#include "service/catalogue/sqlite_catalogue.h"

namespace xyx::service {

Outcome<std::unique_ptr<Catalogue>> Catalogue::Open(const std::string& db) {
  return IsPostgresUri(db) ? PgCatalogue::Open(db) : SqliteCatalogue::Open(db);
}

Outcome<ImportCount> ImportCatalogue(const std::string& db, const std::string& tsvPath,
                                     const std::atomic<bool>* stop) {
  return IsPostgresUri(db) ? ImportPgCatalogue(db, tsvPath, stop)
                           : ImportSqliteCatalogue(db, tsvPath, stop);
}

Outcome<UpdateResult> UpdateCatalogue(const std::string& db, UpdateKind kind,
                                      const std::string& path, const std::atomic<bool>* stop) {
  // The file is opened here, once for both backends, so a missing file fails before either update
  // function is called.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  // The reader is told whether it reads hash lines for a removal or import lines for an addition.
  UpdateFileReader file(in, path, kind == UpdateKind::kRemove);
  return IsPostgresUri(db) ? UpdatePgCatalogue(db, kind, file, stop)
                           : UpdateSqliteCatalogue(db, kind, file, stop);
}

std::vector<CatalogueEntry> Catalogue::Search(Utf8View keyword, int limit) {
  // A keyword that no field can hold gets no entries, and the backend is never asked.
  if (!CanMatch(keyword.view())) return {};
  return Find(keyword.view(), limit);
}

Outcome<Page> Catalogue::AppendLines(Utf8View keyword, long long afterId, long long limit,
                                     std::size_t bytes, std::string& out) {
  if (!CanMatch(keyword.view())) {
    // This is a finished page at the same position: nothing is appended to `out`, and a caller
    // going on from lastId gets the same answer.
    Page none;
    none.state = Page::kDone;
    none.lastId = afterId;
    return none;
  }
  const Page page = Lines(keyword.view(), afterId, limit, bytes, out);
  // The backend's failure becomes the reason of the Outcome.
  if (page.state == Page::kFailed) return Fail(LastError());
  return page;
}

Outcome<long long> Catalogue::Count() {
  const long long entries = Entries();
  // Entries() signals a failure with a negative count.
  if (entries < 0) return Fail(LastError());
  return entries;
}

namespace {

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // Empty fields are kept: "a\t\tb" gives "a", "", "b", and a line without tabs gives one part.
    parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return parts;
}

}  // namespace

bool ReadImportLine(std::string& line, ImportRow& row, bool& malformed) {
  malformed = false;
  // A CR before the LF is dropped, so files with CRLF line ends import the same way.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '#') return false;
  const auto parts = SplitTabs(line);
  // A line with too few fields is skipped but not counted as malformed.
  if (parts.size() < 4) return false;
  // Text that is not UTF-8 would go out in replies that say they are UTF-8.
  if (!IsCatalogueText(line)) {
    malformed = true;
    return false;
  }
  row.size = ParseSize(parts[0]);
  row.hash = parts[1];
  row.actor = parts[2];
  row.name = parts[3];
  // The fifth field is optional and defaults to "0"; fields after the fifth are ignored.
  row.extra = parts.size() > 4 ? parts[4] : std::string_view("0");
  return true;
}

}  // namespace xyx::service
