#pragma once
// The service's catalogue: an SQLite database with a trigram full-text index over names and
// actors, so that any substring of three characters or more is found through the index.

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "soap.h"

namespace xyx::service {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

struct StatementCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Creates (or replaces the rows of) the database at `dbPath` from a tab-separated import
// file: size, hash, actor, name[, extra] per line, UTF-8. Returns the number of rows, or -1
// with `error` set. Gives up with -1 soon after `stop` becomes true.
long long ImportCatalogue(const std::string& dbPath, const std::string& tsvPath, std::string& error,
                          const std::atomic<bool>* stop = nullptr);

// What one call of AppendLines did.
struct Page {
  enum State { kMore, kDone, kFailed } state = kFailed;
  long long lastId = 0;  // the catalogue position to go on from
  long long rows = 0;    // result lines appended
};

// Read-only access for one thread at a time: two connections to the catalogue. Index searches
// read through a memory map, which saves a system call per page; scans of the whole table (the
// empty keyword, keywords too short for the index, the pages of long replies after them) go
// through a small page cache instead, since mapping every page they pass would keep the whole
// table resident for each searching thread.
class Catalogue {
 public:
  static std::unique_ptr<Catalogue> Open(const std::string& dbPath, std::string& error);

  // Entries whose name or actor contains the keyword, ignoring letter case; an empty keyword
  // gives the first entries. At most `limit` entries, in catalogue order.
  std::vector<CatalogueEntry> Search(std::string_view keyword, int limit);

  // The same search read a page at a time, so that a long reply never sits whole in memory:
  // appends the result lines of the matching entries after catalogue position `afterId` to
  // `out`, at most `limit` of them, stopping once `out` has grown by `bytes`. Going on from
  // the returned position needs no state kept between pages.
  Page AppendLines(std::string_view keyword, long long afterId, long long limit, std::size_t bytes,
                   std::string& out);

  // The number of entries, or -1 when it cannot be read.
  long long Count();

  // What went wrong in the last failed call.
  std::string Error() const { return sqlite3_errmsg(last_); }

 private:
  // Binds the search for `keyword` after `afterId`, at most `limit` rows; nullptr on failure.
  sqlite3_stmt* Query(std::string_view keyword, long long afterId, long long limit);

  Catalogue(SqliteHandle mapped, SqliteHandle scanning)
      : mapped_(std::move(mapped)), scanning_(std::move(scanning)), last_(mapped_.get()) {}
  // Prepared once per connection and reused: preparing costs more than a typical search.
  sqlite3_stmt* Cached(Statement& slot, sqlite3* db, std::string_view sql);

  SqliteHandle mapped_;
  SqliteHandle scanning_;
  sqlite3* last_;  // the connection of the last statement
  Statement first_, indexed_, scanned_, count_;
};

}  // namespace xyx::service
