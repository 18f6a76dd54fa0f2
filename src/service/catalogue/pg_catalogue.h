// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The catalogue in PostgreSQL, shared by any number of service instances. Names and actors are
// matched through a stored ASCII-folded text (`folded`: name, line feed, actor) with two GIN
// indexes: pg_trgm's trigrams for keywords that hold three letters or digits in a row, and the
// pieces of one and two characters (xyx_pieces) for shorter ones, which have no trigram.

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/catalogue/catalogue.h"

namespace xyx::service {

struct PgConnectionCloser {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionCloser>;

struct PgCancelCloser {
  void operator()(PGcancel* c) const { PQfreeCancel(c); }
};
using PgCancel = std::unique_ptr<PGcancel, PgCancelCloser>;

struct PgResultCloser {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultCloser>;

Outcome<ImportCount> ImportPgCatalogue(const std::string& uri, const std::string& tsvPath,
                                       const std::atomic<bool>* stop);
Outcome<UpdateResult> UpdatePgCatalogue(const std::string& uri, UpdateKind kind,
                                        UpdateFileReader& file, const std::atomic<bool>* stop);

// One connection, made again when it is lost: a search that finds it broken connects once more
// and runs again; while the server cannot be reached, searches fail at once and a new
// connection is tried at most once a second.
class PgCatalogue final : public Catalogue {
 public:
  static Outcome<std::unique_ptr<Catalogue>> Open(const std::string& uri);

  void Interrupt() override;

 protected:
  long long Entries() override;
  std::string LastError() const override { return error_; }
  std::vector<CatalogueEntry> Find(std::string_view keyword, int limit) override;
  Page Lines(std::string_view keyword, long long afterId, long long limit, std::size_t bytes,
             std::string& out) override;

 private:
  explicit PgCatalogue(std::string uri) : uri_(std::move(uri)) {}
  bool Connect();
  // Reads what the searches go by: the entries, whether rows lie in catalogue order, the piece
  // counts. False with error_ set when there is no catalogue.
  bool LoadFacts();
  // LoadFacts() again if an update or an import has committed since (a notification; on a
  // standby, once kStandbyFacts has passed).
  void Refresh();
  // Runs a search for `keyword` after `afterId`, at most `limit` rows; nullptr on failure.
  PgResult Query(std::string_view keyword, long long afterId, long long limit);
  PgResult Run(const char* sql, const std::vector<std::string>& params);

  std::string uri_;
  PgConnection connection_;
  // What cancels the connection's running statement, for Interrupt(); guarded by the mutex,
  // since the connection is made again on the searching thread.
  std::mutex cancelMutex_;
  PgCancel cancel_;
  std::string error_;
  std::chrono::steady_clock::time_point retryAt_{};
  // How many entries hold each common piece (the import counts them), and how many there are:
  // enough to tell a scan in catalogue order from a look-up of the piece index.
  std::unordered_map<std::string, long long> pieceEntries_;
  long long entries_ = 0;
  bool standby_ = false;  // connected to a hot standby, which cannot LISTEN
  std::chrono::steady_clock::time_point factsAt_{};
  static constexpr std::chrono::seconds kStandbyFacts{1};
  bool hasMeta_ = false;          // films_meta is there (imported by this version)
  long long importedUntil_ = -1;  // the last position the import wrote (see kUnordered)
  std::string countedTable_;      // without films_meta: the table whose entries were counted
  std::size_t lineBytes_ = 128;   // average result line so far, to size the next page's query
};

}  // namespace xyx::service
