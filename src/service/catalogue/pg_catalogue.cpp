// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/pg_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>

#include "service/catalogue/conninfo.h"
#include "service/catalogue/keyword.h"

namespace xyx::service {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRetryAfter = std::chrono::seconds(1);

// The pieces of every entry: its single characters, then each pair of neighbours. Pairs across
// the line feed between name and actor come out broken by the split at line feeds, and no
// keyword holds a line feed.
constexpr const char* kSchema = R"SQL(
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE OR REPLACE FUNCTION xyx_pieces(folded text) RETURNS text[]
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT string_to_array(folded, NULL) || string_to_array(regexp_replace(substr(
          regexp_replace(folded, '(.)', E'\\1\\1', 'g'), 2), '(..)', E'\\1\n', 'g'), E'\n') $$;
DROP TABLE IF EXISTS films_next, films_piece_counts_next, films_meta_next;
)SQL";

constexpr const char* kCreateTable = R"SQL(
BEGIN;
CREATE TABLE films_next(
  id bigint NOT NULL, size bigint NOT NULL, hash text NOT NULL, actor text NOT NULL,
  extra text NOT NULL, name text NOT NULL,
  folded text GENERATED ALWAYS AS (lower(name COLLATE "C") || E'\n' || lower(actor COLLATE "C"))
    STORED,
  CHECK (strpos(name, E'\n') = 0 AND strpos(actor, E'\n') = 0));
)SQL";

constexpr const char* kIndexes = R"SQL(
ALTER TABLE films_next ADD CONSTRAINT films_next_pkey PRIMARY KEY (id);
ALTER TABLE films_next ALTER COLUMN folded SET STATISTICS 1000;
CREATE INDEX films_next_trgm ON films_next USING gin (folded gin_trgm_ops);
CREATE INDEX films_next_pieces ON films_next USING gin (xyx_pieces(folded));
CREATE TABLE films_piece_counts_next(piece text PRIMARY KEY, entries bigint NOT NULL);
)SQL";

// The new catalogue takes the place of the old one at once, for every instance reading it.
// (Catalogues of earlier versions refused changes by a trigger, which goes with them.)
constexpr const char* kSwap = R"SQL(
BEGIN;
DROP TABLE IF EXISTS films, films_piece_counts, films_meta;
DROP FUNCTION IF EXISTS xyx_read_only();
ALTER TABLE films_meta_next RENAME TO films_meta;
ALTER TABLE films_next RENAME TO films;
ALTER INDEX films_next_pkey RENAME TO films_pkey;
ALTER INDEX films_next_trgm RENAME TO films_trgm;
ALTER INDEX films_next_pieces RENAME TO films_pieces;
ALTER TABLE films_piece_counts_next RENAME TO films_piece_counts;
ALTER INDEX films_piece_counts_next_pkey RENAME TO films_piece_counts_pkey;
NOTIFY xyx_catalogue;
COMMIT;
)SQL";

constexpr const char* kColumns = "SELECT id, size, hash, actor, extra, name FROM films WHERE ";
// The same with the last position of the import, read in the search's own snapshot.
constexpr const char* kColumnsImported =
    "SELECT id, size, hash, actor, extra, name, (SELECT imported_until FROM films_meta)"
    " FROM films WHERE ";
constexpr const char* kFirst = "id > $1 ORDER BY id LIMIT $2";
// The planner picks the trigram index or a scan from the pattern.
constexpr const char* kMatching = "folded LIKE $3 AND id > $1";
constexpr const char* kByPieces = "xyx_pieces(folded) @> $4::text[] AND folded LIKE $3 AND id > $1";
// The import writes its rows in catalogue order into a new table, so they lie in the table in
// that order, and removals keep it. So every plan of these searches (a bitmap scan, a
// sequential scan from the first page, the primary key) reads the imported rows' matches in
// catalogue order and can stop at the limit, where ORDER BY would make a bitmap scan fetch and
// sort every match first: 3 to 13 ms instead of up to 110 ms for keywords held by about 1 % of
// the entries. Rows added later go where the table has room, which can be before others (an
// add's COPY fills the space left at the end of pages), so they are read in the primary key's
// order after the imported ones (Query()). The results are checked, and should they ever
// come out of order the search runs again with ORDER BY.
// Only the first page goes unordered. For a later one the planner often takes a sequential scan
// from the first row with the bound as a filter, so that each page reads all that came before
// it and a long reply costs the square of its length; in order, the bound is where a walk of
// the primary key starts, and the pages of one reply read each row once.
constexpr const char* kUnordered = " LIMIT $2";
constexpr const char* kOrdered = " ORDER BY id LIMIT $2";

// Catalogues imported by earlier versions have no films_meta and change only by a new import:
// their entries are counted, again when a new table is in place.
constexpr const char* kCountEntries = "SELECT count(*), 'films'::regclass::oid::text FROM films";
constexpr const char* kReadMeta = "SELECT entries, imported_until FROM films_meta";

// Keywords whose pieces more than this share of the entries hold are searched by a scan.
constexpr double kScanShare = 0.05;

// Pieces held by fewer entries than this share of the catalogue are always looked up.
constexpr long long kCountedShare = 2000;

PgConnection ConnectTo(const std::string& uri, std::string& error) {
  // Defaults that the URI may override, then what the service relies on.
  const char* keys[] = {"connect_timeout",  "fallback_application_name",
                        "keepalives_idle",  "keepalives_interval",
                        "keepalives_count", "dbname",
                        "client_encoding",  nullptr};
  const char* values[] = {"5", "xiyingxia-service", "30", "10", "3", uri.c_str(), "UTF8", nullptr};
  PgConnection connection(PQconnectdbParams(keys, values, 1));
  if (!connection) {
    error = "out of memory";
    return nullptr;
  }
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    error = RedactUri(uri) + ": " + OneLine(PQerrorMessage(connection.get()), uri);
    return nullptr;
  }
  // Notices ("table ... does not exist, skipping") are no failures: not for the log.
  PQsetNoticeProcessor(
      connection.get(), [](void*, const char*) {}, nullptr);
  return connection;
}

bool Exec(PGconn* connection, const char* sql, const std::string& uri, std::string& error) {
  PgResult result(PQexec(connection, sql));
  const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
  error = OneLine(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection), uri);
  return false;
}

std::string_view Value(const PGresult* result, int row, int column) {
  return std::string_view(PQgetvalue(result, row, column),
                          static_cast<std::size_t>(PQgetlength(result, row, column)));
}

long long Number(std::string_view text) {
  long long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// A text[] literal.
std::string ArrayLiteral(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const auto& item : items) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (char c : item) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "}";
}

// A value in COPY's text format.
void AppendCopyField(std::string& out, std::string_view field) {
  for (char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// One row of the films table in COPY's text format: its position, then the entry's fields.
void AppendCopyRow(std::string& buffer, long long position, const ImportRow& row) {
  char digits[24];
  buffer.append(digits, std::to_chars(digits, digits + sizeof digits, position).ptr);
  buffer += '\t';
  buffer.append(digits, std::to_chars(digits, digits + sizeof digits, row.size).ptr);
  for (const auto field : {row.hash, row.actor, row.extra, row.name}) {
    buffer += '\t';
    AppendCopyField(buffer, field);
  }
  buffer += '\n';
}

// Counts the entries holding each piece, keeping memory bounded: now and then the pieces seen
// too rarely to matter are forgotten, so a count is low by at most that pruning.
class PieceCounter {
 public:
  void Add(std::string_view name, std::string_view actor) {
    pieces_.clear();
    AppendTextPieces(AsciiLower(name), pieces_);
    AppendTextPieces(AsciiLower(actor), pieces_);
    std::sort(pieces_.begin(), pieces_.end());
    pieces_.erase(std::unique(pieces_.begin(), pieces_.end()), pieces_.end());
    for (auto& piece : pieces_) ++counts_[std::move(piece)];
    if (++rows_ % 20'000 == 0) {
      const long long floor = rows_ / 10'000;
      std::erase_if(counts_, [floor](const auto& entry) { return entry.second <= floor; });
    }
  }
  long long rows() const { return rows_; }
  // The pieces that matter in a catalogue of `entries` (held by a share of them, and by 64 at
  // least), as COPY lines of piece and count.
  void AppendCommon(std::string& buffer, long long entries) const {
    const long long floor = std::max<long long>(64, entries / kCountedShare);
    char digits[24];
    for (const auto& [piece, holders] : counts_) {
      if (holders < floor) continue;
      AppendCopyField(buffer, piece);
      buffer += '\t';
      buffer.append(digits, std::to_chars(digits, digits + sizeof digits, holders).ptr);
      buffer += '\n';
    }
  }

 private:
  std::unordered_map<std::string, long long> counts_;
  std::vector<std::string> pieces_;
  long long rows_ = 0;
};

bool PutCopy(PGconn* connection, std::string& buffer) {
  if (buffer.empty()) return true;
  const bool ok = PQputCopyData(connection, buffer.data(), static_cast<int>(buffer.size())) == 1;
  buffer.clear();
  return ok;
}

bool EndCopy(PGconn* connection, const char* failure, const std::string& uri, std::string& error) {
  if (PQputCopyEnd(connection, failure) != 1) {
    error = OneLine(PQerrorMessage(connection), uri);
    return false;
  }
  bool ok = true;
  while (PgResult result{PQgetResult(connection)}) {
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
      if (ok) error = OneLine(PQresultErrorMessage(result.get()), uri);
      ok = false;
    }
  }
  return ok && !failure;
}

}  // namespace

Outcome<ImportCount> ImportPgCatalogue(const std::string& uri, const std::string& tsvPath,
                                       const std::atomic<bool>* stop) {
  // The libpq helpers of this file say what failed in `error`.
  std::string error;
  long long skipped = 0;
  std::ifstream in(tsvPath, std::ios::binary);
  if (!in) {
    error = "cannot read " + tsvPath;
    return Fail(std::move(error));
  }
  PgConnection connection = ConnectTo(uri, error);
  if (!connection) return Fail(std::move(error));
  PGconn* c = connection.get();
  const char* encoding = PQparameterStatus(c, "server_encoding");
  if (!encoding || std::strcmp(encoding, "UTF8") != 0) {
    error = RedactUri(uri) + ": the database's encoding is " +
            std::string(encoding ? encoding : "unknown") + ", not UTF8";
    return Fail(std::move(error));
  }
  // One import at a time; the lock ends with the connection.
  if (!Exec(c, "SET statement_timeout = 0; SELECT pg_advisory_lock(4711470512)", uri, error) ||
      !Exec(c, kSchema, uri, error) || !Exec(c, kCreateTable, uri, error)) {
    return Fail(std::move(error));
  }
  {
    PgResult copy(
        PQexec(c, "COPY films_next(id, size, hash, actor, extra, name) FROM STDIN WITH (FREEZE)"));
    if (PQresultStatus(copy.get()) != PGRES_COPY_IN) {
      error = OneLine(PQresultErrorMessage(copy.get()), uri);
      return Fail(std::move(error));
    }
  }
  PieceCounter counter;
  std::string line, buffer;
  ImportRow row;
  bool malformed = false;
  long long rows = 0;
  LineReader lines(in);
  while (lines.Next(line)) {
    if (stop && (rows & 0xFFF) == 0 && stop->load()) break;
    if (lines.tooLong() || !ReadImportLine(line, row, malformed)) {
      skipped += lines.tooLong() || malformed;
      continue;
    }
    // Positions as SQLite gives them: 1, 2, 3... in file order.
    ++rows;
    AppendCopyRow(buffer, rows, row);
    counter.Add(row.name, row.actor);
    if (buffer.size() >= 256 * 1024 && !PutCopy(c, buffer)) break;
  }
  const bool stopped = stop && stop->load();
  if (!PutCopy(c, buffer) && !stopped) {
    error = OneLine(PQerrorMessage(c), uri);
    EndCopy(c, "the import failed", uri, error);
    return Fail(std::move(error));
  }
  if (!EndCopy(c, stopped ? "stopped" : nullptr, uri, error)) {
    if (stopped) error = "stopped before the catalogue was complete";
    return Fail(std::move(error));
  }
  if (!Exec(c, "COMMIT", uri, error) || !Exec(c, kIndexes, uri, error))
    return Fail(std::move(error));
  {
    PgResult copy(PQexec(c, "COPY films_piece_counts_next FROM STDIN"));
    if (PQresultStatus(copy.get()) != PGRES_COPY_IN) {
      error = OneLine(PQresultErrorMessage(copy.get()), uri);
      return Fail(std::move(error));
    }
    counter.AppendCommon(buffer, rows);
    if (!PutCopy(c, buffer) || !EndCopy(c, nullptr, uri, error)) return Fail(std::move(error));
  }
  {
    const std::string count = std::to_string(rows);
    const char* values[] = {count.c_str()};
    if (!Exec(c,
              "CREATE TABLE films_meta_next(entries bigint NOT NULL,"
              " imported_until bigint NOT NULL)",
              uri, error)) {
      return Fail(std::move(error));
    }
    PgResult meta(PQexecParams(c, "INSERT INTO films_meta_next VALUES ($1, $1)", 1, nullptr, values,
                               nullptr, nullptr, 0));
    if (PQresultStatus(meta.get()) != PGRES_COMMAND_OK) {
      error = OneLine(PQresultErrorMessage(meta.get()), uri);
      return Fail(std::move(error));
    }
  }
  if (!Exec(c, "ANALYZE films_next", uri, error) ||
      !Exec(c, "ANALYZE films_piece_counts_next", uri, error) || !Exec(c, kSwap, uri, error)) {
    return Fail(std::move(error));
  }
  return ImportCount{rows, skipped};
}

namespace {

// A query's values as text, or nothing with `error` set.
std::optional<std::vector<std::string>> Row(PGconn* c, const char* sql,
                                            const std::vector<std::string>& params,
                                            const std::string& uri, std::string& error) {
  std::vector<const char*> values;
  for (const auto& p : params) values.push_back(p.c_str());
  PgResult result(PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) {
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    error = state && std::strcmp(state, "42P01") == 0
                ? RedactUri(uri) +
                      " holds no catalogue that can change: import it once with this version"
                : RedactUri(uri) + ": " + OneLine(PQresultErrorMessage(result.get()), uri);
    return std::nullopt;
  }
  std::vector<std::string> row;
  for (int i = 0; i < PQnfields(result.get()); ++i) row.emplace_back(Value(result.get(), 0, i));
  return row;
}

bool StartCopy(PGconn* c, const char* sql, const std::string& uri, std::string& error) {
  PgResult copy(PQexec(c, sql));
  if (PQresultStatus(copy.get()) == PGRES_COPY_IN) return true;
  error = RedactUri(uri) + ": " + OneLine(PQresultErrorMessage(copy.get()), uri);
  return false;
}

// Ends a copy from an update file: what is left of `buffer` sent, or the copy abandoned for a
// bad line (`badLine`, the reader's reason), a stop or a failure, with `error` saying which.
bool FinishCopy(PGconn* c, std::string& buffer, const char* failure, const std::string& badLine,
                const std::string& uri, std::string& error) {
  if (!badLine.empty()) failure = "a bad line";
  if (!failure && !PutCopy(c, buffer)) failure = "the copy failed";
  const bool ended = EndCopy(c, failure, uri, error);
  if (!badLine.empty()) {
    error = badLine;
  } else if (failure && std::strcmp(failure, "stopped") == 0) {
    error = "stopped before the update was complete: nothing changed";
  } else if (!ended) {
    error = RedactUri(uri) + ": " + error;
  }
  return ended;
}

// The entries of `file` copied in after position `last`, their pieces counted.
bool CopyAdded(PGconn* c, UpdateFileReader& file, long long last, PieceCounter& counter,
               UpdateResult& result, const std::string& uri, std::string& error,
               const std::atomic<bool>* stop) {
  if (!StartCopy(c, "COPY films(id, size, hash, actor, extra, name) FROM STDIN", uri, error)) {
    return false;
  }
  std::string buffer;
  const char* failure = nullptr;
  std::string badLine;
  for (;;) {
    const auto next = file.Next();
    if (!next.ok()) badLine = next.reason();
    if (!next.ok() || !next.value()) break;
    if (stop && (result.changed & 0xFFF) == 0 && stop->load()) {
      failure = "stopped";
      break;
    }
    const ImportRow& row = file.row();
    ++result.changed;
    AppendCopyRow(buffer, last + result.changed, row);
    counter.Add(row.name, row.actor);
    if (buffer.size() >= 256 * 1024 && !PutCopy(c, buffer)) break;
  }
  return FinishCopy(c, buffer, failure, badLine, uri, error);
}

// The hashes of `file` copied into the temporary table gone.
bool CopyListed(PGconn* c, UpdateFileReader& file, const std::string& uri, std::string& error,
                const std::atomic<bool>* stop) {
  if (!Exec(c, "CREATE TEMP TABLE gone(hash text NOT NULL) ON COMMIT DROP", uri, error) ||
      !StartCopy(c, "COPY gone FROM STDIN", uri, error)) {
    return false;
  }
  std::string buffer;
  const char* failure = nullptr;
  std::string badLine;
  for (long long n = 0;; ++n) {
    const auto next = file.Next();
    if (!next.ok()) badLine = next.reason();
    if (!next.ok() || !next.value()) break;
    if (stop && (n & 0xFFF) == 0 && stop->load()) {
      failure = "stopped";
      break;
    }
    AppendCopyField(buffer, file.hash());
    buffer += '\n';
    if (buffer.size() >= 256 * 1024 && !PutCopy(c, buffer)) break;
  }
  return FinishCopy(c, buffer, failure, badLine, uri, error);
}

// The listed entries go, and the piece counts with them; the counts of removed entries, of
// distinct hashes removed and of hashes listed.
constexpr const char* kRemove = R"SQL(
WITH listed AS (SELECT DISTINCT hash FROM gone),
removed AS (DELETE FROM films USING listed WHERE films.hash = listed.hash
            RETURNING films.hash, films.folded),
pieces AS (SELECT piece, count(*) AS entries FROM removed,
           LATERAL (SELECT DISTINCT unnest(xyx_pieces(removed.folded)) AS piece) AS p
           GROUP BY piece),
counted AS (UPDATE films_piece_counts SET entries = greatest(0, films_piece_counts.entries -
                   pieces.entries)
            FROM pieces WHERE films_piece_counts.piece = pieces.piece)
SELECT (SELECT count(*) FROM removed), (SELECT count(DISTINCT hash) FROM removed),
       (SELECT count(*) FROM listed)
)SQL";

// The pieces of added entries join the counts.
constexpr const char* kAddPieces = R"SQL(
INSERT INTO films_piece_counts SELECT piece, entries FROM added_pieces
  ON CONFLICT (piece) DO UPDATE SET entries = films_piece_counts.entries + EXCLUDED.entries
)SQL";

}  // namespace

Outcome<UpdateResult> UpdatePgCatalogue(const std::string& uri, UpdateKind kind,
                                        UpdateFileReader& file, const std::atomic<bool>* stop) {
  // The libpq helpers of this file say what failed in `error`.
  std::string error;
  UpdateResult result;
  PgConnection connection = ConnectTo(uri, error);
  if (!connection) return Fail(std::move(error));
  PGconn* c = connection.get();
  // One import or update at a time; the lock ends with the connection, and so does the
  // transaction when anything fails: nothing of it is kept.
  if (!Exec(c, "SET statement_timeout = 0; SELECT pg_advisory_lock(4711470512); BEGIN", uri,
            error)) {
    error = RedactUri(uri) + ": " + error;
    return Fail(std::move(error));
  }
  const auto meta = Row(c, "SELECT entries FROM films_meta FOR UPDATE", {}, uri, error);
  if (!meta) return Fail(std::move(error));
  const long long before = Number((*meta)[0]);
  if (kind == UpdateKind::kAdd) {
    // Past the import's last position too, should its last entries have been removed: the
    // searches read positions up to it as the import laid them out (kUnordered).
    const auto last = Row(c,
                          "SELECT greatest(coalesce(max(id), 0),"
                          " (SELECT imported_until FROM films_meta)) FROM films",
                          {}, uri, error);
    if (!last) return Fail(std::move(error));
    PieceCounter counter;
    if (!CopyAdded(c, file, Number((*last)[0]), counter, result, uri, error, stop))
      return Fail(std::move(error));
    // The pieces of the added entries that matter at the catalogue's new size.
    std::string buffer;
    counter.AppendCommon(buffer, before + result.changed);
    if (!Exec(c, "CREATE TEMP TABLE added_pieces(piece text, entries bigint) ON COMMIT DROP", uri,
              error) ||
        !StartCopy(c, "COPY added_pieces FROM STDIN", uri, error) || !PutCopy(c, buffer) ||
        !EndCopy(c, nullptr, uri, error) || !Exec(c, kAddPieces, uri, error)) {
      error = RedactUri(uri) + ": " + error;
      return Fail(std::move(error));
    }
  } else {
    if (!CopyListed(c, file, uri, error, stop)) return Fail(std::move(error));
    const auto removed = Row(c, kRemove, {}, uri, error);
    if (!removed) return Fail(std::move(error));
    result.changed = Number((*removed)[0]);
    result.notFound = Number((*removed)[2]) - Number((*removed)[1]);
  }
  result.entries = kind == UpdateKind::kAdd ? before + result.changed : before - result.changed;
  if (stop && stop->load()) {
    error = "stopped before the update was complete: nothing changed";
    return Fail(std::move(error));
  }
  const auto written = Row(c,
                           "UPDATE films_meta SET entries = $1"
                           " RETURNING entries",
                           {std::to_string(result.entries)}, uri, error);
  if (!written || !Exec(c, "NOTIFY xyx_catalogue; COMMIT", uri, error)) {
    if (written) error = RedactUri(uri) + ": " + error;
    return Fail(std::move(error));
  }
  // The planner's statistics follow a large change at once rather than at autovacuum's pace.
  if (result.changed * 10 > before) {
    std::string ignored;
    Exec(c, "ANALYZE films", uri, ignored);
  }
  return result;
}

Outcome<std::unique_ptr<Catalogue>> PgCatalogue::Open(const std::string& uri) {
  std::unique_ptr<PgCatalogue> catalogue(new PgCatalogue(uri));
  if (!catalogue->Connect()) {
    return Fail(catalogue->error_);
  }
  return std::unique_ptr<Catalogue>(std::move(catalogue));
}

bool PgCatalogue::Connect() {
  {
    std::lock_guard lock(cancelMutex_);
    cancel_.reset();
  }
  connection_ = ConnectTo(uri_, error_);
  if (!connection_) return false;
  // Searches are short: parallel workers and JIT compiling cost more than they save. A
  // sequential scan must start at the first page (see kUnordered).
  if (!Exec(connection_.get(),
            "SET max_parallel_workers_per_gather = 0; SET jit = off;"
            " SET synchronize_seqscans = off; SET statement_timeout = '60s'",
            uri_, error_)) {
    connection_.reset();
    return false;
  }
  // Updates and imports say so on this channel when they commit (Refresh()). A hot standby
  // can neither listen nor hear them: there the facts are read again at most once a second.
  // Searches stay right meanwhile, since they check the import's position in their own
  // snapshot; the facts only choose plans.
  PgResult recovery(PQexec(connection_.get(), "SELECT pg_is_in_recovery()"));
  standby_ = PQresultStatus(recovery.get()) == PGRES_TUPLES_OK && PQntuples(recovery.get()) == 1 &&
             Value(recovery.get(), 0, 0) == "t";
  if ((!standby_ && !Exec(connection_.get(), "LISTEN xyx_catalogue", uri_, error_)) ||
      !LoadFacts()) {
    connection_.reset();
    return false;
  }
  factsAt_ = Clock::now();
  std::lock_guard lock(cancelMutex_);
  cancel_.reset(PQgetCancel(connection_.get()));
  return true;
}

bool PgCatalogue::LoadFacts() {
  PGconn* c = connection_.get();
  PgResult meta(PQexec(c, kReadMeta));
  hasMeta_ = PQresultStatus(meta.get()) == PGRES_TUPLES_OK && PQntuples(meta.get()) == 1;
  if (hasMeta_) {
    entries_ = Number(Value(meta.get(), 0, 0));
    importedUntil_ = Number(Value(meta.get(), 0, 1));
  } else {
    PgResult counted(PQexec(c, kCountEntries));
    if (PQresultStatus(counted.get()) != PGRES_TUPLES_OK) {
      const char* state = PQresultErrorField(counted.get(), PG_DIAG_SQLSTATE);
      error_ = state && std::strcmp(state, "42P01") == 0
                   ? RedactUri(uri_) + " holds no catalogue"
                   : RedactUri(uri_) + ": " + OneLine(PQresultErrorMessage(counted.get()), uri_);
      return false;
    }
    entries_ = Number(Value(counted.get(), 0, 0));
    countedTable_ = Value(counted.get(), 0, 1);
    importedUntil_ = -1;
  }
  pieceEntries_.clear();
  PgResult counts(PQexec(c, "SELECT piece, entries FROM films_piece_counts"));
  if (PQresultStatus(counts.get()) == PGRES_TUPLES_OK) {
    for (int i = 0; i < PQntuples(counts.get()); ++i) {
      pieceEntries_.emplace(Value(counts.get(), i, 0), Number(Value(counts.get(), i, 1)));
    }
  }
  return true;
}

void PgCatalogue::Refresh() {
  PGconn* c = connection_.get();
  if (!c || PQstatus(c) != CONNECTION_OK) return;
  if (standby_) {
    if (Clock::now() - factsAt_ < kStandbyFacts) return;
    factsAt_ = Clock::now();
    LoadFacts();
    return;
  }
  // Reads what has arrived without waiting: no round trip when nothing changed.
  if (PQconsumeInput(c) != 1) return;
  bool changed = false;
  while (PGnotify* notice = PQnotifies(c)) {
    changed = true;
    PQfreemem(notice);
  }
  if (changed) LoadFacts();
}

void PgCatalogue::Interrupt() {
  std::lock_guard lock(cancelMutex_);
  char error[256];
  if (cancel_) PQcancel(cancel_.get(), error, sizeof error);
}

PgResult PgCatalogue::Run(const char* sql, const std::vector<std::string>& params) {
  std::vector<const char*> values;
  for (const auto& p : params) values.push_back(p.c_str());
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connection_ || PQstatus(connection_.get()) != CONNECTION_OK) {
      if (attempt == 0 && Clock::now() < retryAt_) return nullptr;
      if (!Connect()) {
        retryAt_ = Clock::now() + kRetryAfter;
        return nullptr;
      }
    }
    // Unnamed statements are planned for the values given: a piece held by half the
    // catalogue wants another plan than a rare one.
    PgResult result(PQexecParams(connection_.get(), sql, static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0));
    if (result && PQresultStatus(result.get()) == PGRES_TUPLES_OK) return result;
    error_ = OneLine(
        result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection_.get()), uri_);
    // A failed statement on a sound connection is not tried again; a lost connection is made
    // once more, as after a restart of the server.
    if (PQstatus(connection_.get()) == CONNECTION_OK) return nullptr;
    connection_.reset();
  }
  return nullptr;
}

PgResult PgCatalogue::Query(std::string_view keyword, long long afterId, long long limit) {
  Refresh();
  std::vector<std::string> params = {std::to_string(afterId), std::to_string(limit)};
  if (keyword.empty()) return Run((std::string(kColumns) + kFirst).c_str(), params);
  const std::string folded = AsciiLower(keyword);
  params.push_back(ContainsPattern(folded));
  std::string sql;
  if (HasTrigramRun(folded)) {
    sql += kMatching;
  } else {
    // No trigram to look up. Where the pieces are common, the first matches come soon in a
    // scan; else looking the pieces up costs less (the planner cannot tell: the piece index
    // condition, cheap in the index, costs about 10 us an entry where a scan tests it).
    const auto pieces = KeywordPieces(folded);
    long long holders = entries_;
    for (const auto& piece : pieces) {
      const auto found = pieceEntries_.find(piece);
      holders = std::min(holders, found == pieceEntries_.end() ? 0 : found->second);
    }
    const double entries = static_cast<double>(std::max<long long>(1, entries_));
    const double share = static_cast<double>(holders) / entries;
    if (share >= kScanShare) {
      sql += kMatching;
    } else {
      sql += kByPieces;
      params.push_back(ArrayLiteral(pieces));
    }
  }
  const std::string ordered = kColumns + sql + kOrdered;
  if (afterId > 0) return Run(ordered.c_str(), params);
  std::string first = kColumns + sql + kUnordered;
  if (hasMeta_) {
    // The imported rows as they lie, then the added ones in the primary key's order; the
    // second part is not read once the first has given the limit.
    const std::string until = std::to_string(importedUntil_);
    first = "SELECT * FROM ((" + (kColumnsImported + sql) + " AND id <= " + until + kUnordered +
            ") UNION ALL (SELECT id, size, hash, actor, extra, name, NULL::bigint FROM films"
            " WHERE " +
            sql + " AND id > " + until + kOrdered + ")) AS found" + kUnordered;
  }
  PgResult result = Run(first.c_str(), params);
  if (!result) return result;
  const int rows = PQntuples(result.get());
  for (int i = 0; hasMeta_ && i < rows && !PQgetisnull(result.get(), i, 6); ++i) {
    if (Number(Value(result.get(), i, 6)) != importedUntil_) {
      // Another import has put a new table in place since the facts were read.
      LoadFacts();
      return Run(ordered.c_str(), params);
    }
  }
  for (int i = 1; i < rows; ++i) {
    if (Number(Value(result.get(), i - 1, 0)) >= Number(Value(result.get(), i, 0))) {
      return Run(ordered.c_str(), params);
    }
  }
  return result;
}

std::vector<CatalogueEntry> PgCatalogue::Find(std::string_view keyword, int limit) {
  std::vector<CatalogueEntry> entries;
  const PgResult result = Query(keyword, 0, limit);
  if (!result) return entries;
  for (int i = 0; i < PQntuples(result.get()); ++i) {
    CatalogueEntry e;
    e.size = Number(Value(result.get(), i, 1));
    e.hash = Utf8Text(Value(result.get(), i, 2));
    e.actor = Utf8Text(Value(result.get(), i, 3));
    e.extra = Utf8Text(Value(result.get(), i, 4));
    e.name = Utf8Text(Value(result.get(), i, 5));
    entries.push_back(std::move(e));
  }
  return entries;
}

Page PgCatalogue::Lines(std::string_view keyword, long long afterId, long long limit,
                        std::size_t bytes, std::string& out) {
  Page page;
  page.lastId = afterId;
  // As many rows as should fill `bytes`, so that a long reply is read a page at a time.
  const long long fill = static_cast<long long>(
      std::min<std::size_t>(bytes / std::max<std::size_t>(1, lineBytes_) + 1, 1'000'000));
  const long long want = std::max<long long>(1, std::min(limit, fill));
  const PgResult result = Query(keyword, afterId, want);
  if (!result) return page;
  const std::size_t start = out.size();
  const int rows = PQntuples(result.get());
  for (int i = 0; i < rows; ++i) {
    const PGresult* r = result.get();
    page.lastId = Number(Value(r, i, 0));
    AppendResultLine(out, Number(Value(r, i, 1)), Value(r, i, 2), Value(r, i, 3), Value(r, i, 4),
                     Value(r, i, 5));
    ++page.rows;
    if (out.size() - start >= bytes && page.rows < limit) {
      page.state = Page::kMore;
      break;
    }
  }
  if (page.rows > 0) lineBytes_ = std::max<std::size_t>(16, (out.size() - start) / page.rows);
  if (page.state != Page::kMore) {
    page.state = rows < want || want == limit ? Page::kDone : Page::kMore;
  }
  return page;
}

long long PgCatalogue::Entries() {
  // Kept by the import and each update: one row to read, and it fails when the server or the
  // catalogue is gone.
  Refresh();
  if (hasMeta_) {
    const PgResult meta = Run(kReadMeta, {});
    if (!meta || PQntuples(meta.get()) != 1) return -1;
    entries_ = Number(Value(meta.get(), 0, 0));
    return entries_;
  }
  // A catalogue of an earlier version: a look-up in the system catalogue, and the entries
  // counted again only when an import has put a new table in place.
  const PgResult table = Run("SELECT 'films'::regclass::oid::text", {});
  if (!table) return -1;
  if (Value(table.get(), 0, 0) != countedTable_) {
    const PgResult counted = Run(kCountEntries, {});
    if (!counted) return -1;
    entries_ = Number(Value(counted.get(), 0, 0));
    countedTable_ = Value(counted.get(), 0, 1);
  }
  return entries_;
}

}  // namespace xyx::service
