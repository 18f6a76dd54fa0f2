// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The catalogue in an SQLite file, with a trigram full-text index over names and actors, so
// that any substring of three characters or more is found through the index; and a vocabulary
// of the Latin words in them (keyword.h), with an index of their suffixes and each word's
// entries listed: a keyword of Latin letters and digits is found through the few words that
// contain it instead of the long lists of its common trigrams.

#include <sqlite3.h>

#include <functional>
#include <memory>

#include "service/catalogue/catalogue.h"

namespace xyx::service {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

struct StatementCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

Outcome<ImportCount> ImportSqliteCatalogue(const std::string& dbPath, const std::string& tsvPath,
                                           const std::atomic<bool>* stop);
Outcome<UpdateResult> UpdateSqliteCatalogue(const std::string& dbPath, UpdateKind kind,
                                            UpdateFileReader& file, const std::atomic<bool>* stop);

// Two connections to the file. Index searches read through a memory map, which saves a system
// call per page; scans of the whole table (the empty keyword, keywords too short for the index,
// the pages of long replies after them) go through a small page cache instead, since mapping
// every page they pass would keep the whole table resident for each searching thread.
class SqliteCatalogue final : public Catalogue {
 public:
  static Outcome<std::unique_ptr<Catalogue>> Open(const std::string& dbPath);

  void Interrupt() override;

 protected:
  long long Entries() override;
  std::string LastError() const override {
    return failure_.empty() ? sqlite3_errmsg(last_) : failure_;
  }
  std::vector<CatalogueEntry> Find(std::string_view keyword, int limit) override;
  Page Lines(std::string_view keyword, long long afterId, long long limit, std::size_t bytes,
             std::string& out) override;

 private:
  // Binds the search for `keyword` after `afterId`, at most `limit` rows; nullptr on failure.
  sqlite3_stmt* Query(std::string_view keyword, long long afterId, long long limit);
  // Whether the current row of the search matches with only ASCII letters folded.
  bool Accepted(sqlite3_stmt* stmt);

  // Calls `visit` for each candidate after `afterId` in catalogue order, the statement on its
  // row (id, size, hash, actor, extra, name), until it returns false; false on a failure.
  using Visitor = std::function<bool(sqlite3_stmt*)>;
  bool Walk(std::string_view keyword, long long afterId, long long limit, const Visitor& visit);
  enum class Walked { kDone, kFailed, kTooManyWords, kNotUsable };
  Walked WalkVocabulary(std::string_view folded, long long afterId, const Visitor& visit);
  // The next entries of a word's list after `after` into `ids`, `count` at most.
  bool Listed(long long word, long long after, long long count, std::vector<long long>& ids);

  SqliteCatalogue(SqliteHandle mapped, SqliteHandle scanning, bool vocabulary)
      : mapped_(std::move(mapped)),
        scanning_(std::move(scanning)),
        last_(mapped_.get()),
        vocabulary_(vocabulary) {}
  // Prepared once per connection and reused: preparing costs more than a typical search.
  sqlite3_stmt* Cached(Statement& slot, sqlite3* db, std::string_view sql);

  SqliteHandle mapped_;
  SqliteHandle scanning_;
  sqlite3* last_;  // the connection of the last statement
  Statement first_, indexed_, scanned_, count_, version_;
  Statement begin_, commit_, usable_, words_, single_, listed_, entry_;
  bool vocabulary_;         // the file has one (files imported before it was made have none)
  std::string failure_;     // what failed, when the connection's own message is gone
  long long entries_ = -1;  // the last count, and the file's version it was taken at
  long long countedVersion_ = 0;
  std::string checked_;  // the folded keyword whose candidates are checked, if any
  std::string folded_;
};

}  // namespace xyx::service
