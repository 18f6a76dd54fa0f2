// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The service's catalogue, behind one interface with two implementations: an SQLite file
// (one machine; sqlite_catalogue.*) and a PostgreSQL database that several service instances
// share (pg_catalogue.*). Both find a keyword as a substring of a name or an actor, ASCII
// letter case ignored and every other character compared exactly, in catalogue order.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "service/catalogue/update_file.h"
#include "service/soap/soap.h"

namespace xyx::service {

// Creates (or replaces the rows of) the catalogue `db`, a file or a PostgreSQL URI, from a
// tab-separated import file: size, hash, actor, name[, extra] per line, UTF-8. Lines that are not
// UTF-8 text or longer than kMaxLineBytes are left out and counted in `skipped`. Returns the
// number of rows, or -1 with `error` set. Gives up with -1 soon after `stop` becomes true.
long long ImportCatalogue(const std::string& db, const std::string& tsvPath, std::string& error,
                          const std::atomic<bool>* stop = nullptr, long long* skipped = nullptr);

enum class UpdateKind {
  kAdd,     // the entries of an import file, after all those there are
  kRemove,  // the entries whose hashes a file lists, one a line
};

struct UpdateResult {
  long long changed = 0;   // entries added or removed
  long long notFound = 0;  // hashes listed that no entry had
  long long entries = 0;   // in the catalogue after the update
};

// Changes the catalogue `db` in one transaction while any number of instances serve it: each of
// their searches sees all of the update or none of it, the next one all of it. A file with a bad
// line is refused whole, with `error` naming the line, and nothing changes; so it does when
// `stop` becomes true before the end.
bool UpdateCatalogue(const std::string& db, UpdateKind kind, const std::string& path,
                     UpdateResult& result, std::string& error,
                     const std::atomic<bool>* stop = nullptr);

// What one call of AppendLines did.
struct Page {
  enum State { kMore, kDone, kFailed } state = kFailed;
  long long lastId = 0;  // the catalogue position to go on from
  long long rows = 0;    // result lines appended
};

// Read access for one thread at a time.
class Catalogue {
 public:
  virtual ~Catalogue() = default;

  // An SQLite file or a PostgreSQL URI; nullptr with `error` set (one line, no password) when it
  // cannot be opened or holds no catalogue.
  static std::unique_ptr<Catalogue> Open(const std::string& db, std::string& error);

  // Entries whose name or actor contains the keyword; an empty keyword gives the first entries.
  // At most `limit` entries, in catalogue order.
  std::vector<CatalogueEntry> Search(Utf8View keyword, int limit);

  // The same search read a page at a time, so that a long reply never sits whole in memory:
  // appends the result lines of the matching entries after catalogue position `afterId` to
  // `out`, at most `limit` of them, stopping once `out` has grown by `bytes`. Going on from
  // the returned position needs no state kept between pages.
  Page AppendLines(Utf8View keyword, long long afterId, long long limit, std::size_t bytes,
                   std::string& out);

  // The number of entries, or -1 when it cannot be read.
  virtual long long Count() = 0;

  // What went wrong in the last failed call, on one line.
  virtual std::string Error() const = 0;

  // Makes a read running on another thread end soon, as a failure; safe from any thread for as
  // long as the catalogue exists. For a stop: a page can take a while when matches are rare.
  virtual void Interrupt() = 0;

 protected:
  Catalogue() = default;
  // As above, for a keyword that CanMatch() (keyword.h).
  virtual std::vector<CatalogueEntry> Find(std::string_view keyword, int limit) = 0;
  virtual Page Lines(std::string_view keyword, long long afterId, long long limit,
                     std::size_t bytes, std::string& out) = 0;
};

// One line of an import file, split; false for comments, blank lines, lines of fewer than four
// fields and lines that are not UTF-8 text (`malformed` tells the last apart).
bool ReadImportLine(std::string& line, ImportRow& row, bool& malformed);

}  // namespace xyx::service
