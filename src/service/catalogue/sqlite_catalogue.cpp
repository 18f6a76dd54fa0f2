// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/sqlite_catalogue.h"

#include <algorithm>
#include <fstream>
#include <queue>
#include <unordered_map>
#include <utility>

#include "service/catalogue/keyword.h"

namespace xyx::service {

namespace {

Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    return nullptr;
  }
  return Statement(stmt);
}

Outcome<void> Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
  Failure failure{message ? message : "sqlite error"};
  sqlite3_free(message);
  return failure;
}

std::string_view ColumnView(sqlite3_stmt* s, int i) {
  const auto* text = sqlite3_column_text(s, i);
  return text ? std::string_view(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
              : std::string_view();
}

constexpr const char* kStoppedImport = "stopped before the catalogue was complete";
constexpr const char* kStoppedUpdate = "stopped before the update was complete: nothing changed";

constexpr const char* kVocabularySchema =
    "DROP TABLE IF EXISTS word_suffixes; DROP TABLE IF EXISTS word_entries;"
    " DROP TABLE IF EXISTS words; DROP TABLE IF EXISTS vocabulary_state;"
    "CREATE TABLE vocabulary_state(stale INTEGER NOT NULL); INSERT INTO vocabulary_state VALUES(0);"
    "CREATE TABLE words(id INTEGER PRIMARY KEY, word TEXT NOT NULL UNIQUE);"
    "CREATE TABLE word_entries(word INTEGER NOT NULL, entry INTEGER NOT NULL,"
    " PRIMARY KEY(word, entry)) WITHOUT ROWID;"
    "CREATE TABLE word_suffixes(suffix TEXT NOT NULL, word INTEGER NOT NULL,"
    " PRIMARY KEY(suffix, word)) WITHOUT ROWID;";

// A program that writes the entries without the vocabulary (an earlier xiyingxia-service
// running --add, --remove or --import on this file) leaves it stale: these triggers mark it so,
// and an import of such a program drops them with the table. Searches use the vocabulary only
// while the mark is clear and the triggers are there; this program's own writers take them
// off while they keep the vocabulary in step, and put them back before they commit.
constexpr const char* kGuard =
    "CREATE TRIGGER films_vocabulary_added AFTER INSERT ON films"
    " BEGIN UPDATE vocabulary_state SET stale = 1; END;"
    "CREATE TRIGGER films_vocabulary_removed AFTER DELETE ON films"
    " BEGIN UPDATE vocabulary_state SET stale = 1; END;"
    "CREATE TRIGGER films_vocabulary_changed AFTER UPDATE OF name, actor ON films"
    " BEGIN UPDATE vocabulary_state SET stale = 1; END;";
constexpr const char* kUnguard =
    "DROP TRIGGER IF EXISTS films_vocabulary_added;"
    " DROP TRIGGER IF EXISTS films_vocabulary_removed;"
    " DROP TRIGGER IF EXISTS films_vocabulary_changed;";
constexpr const char* kVocabularyUsable =
    "SELECT stale = 0 AND (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name IN"
    " ('films_vocabulary_added', 'films_vocabulary_removed', 'films_vocabulary_changed')) = 3"
    " FROM vocabulary_state";

bool VocabularyUsable(sqlite3* db) {
  Statement usable = Prepare(db, kVocabularyUsable);
  return usable && sqlite3_step(usable.get()) == SQLITE_ROW &&
         sqlite3_column_int(usable.get(), 0) == 1;
}

// The ends of a word from each of its characters on, as long as a keyword can be: the words
// that contain a keyword are those with an end that starts with it, one range of the index.
template <class Each>
void ForEachSuffix(std::string_view word, Each each) {
  for (std::size_t i = 0; i + kShortestWord <= word.size(); ++i) each(word.substr(i));
}

void BindText(sqlite3_stmt* stmt, int i, std::string_view text) {
  sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The vocabulary of the entries an import or an add writes: their words, new ones numbered
// after those the catalogue has, and each word's entries, written sorted by word and entry so
// that the list table is filled in order.
class VocabularyWriter {
 public:
  explicit VocabularyWriter(sqlite3* db) : db_(db) {}

  // The words the catalogue has already.
  bool Load() {
    Statement known = Prepare(db_, "SELECT id, word FROM words");
    if (!known) return false;
    int rc;
    while ((rc = sqlite3_step(known.get())) == SQLITE_ROW) {
      const long long id = sqlite3_column_int64(known.get(), 0);
      ids_.emplace(std::string(ColumnView(known.get(), 1)), id);
      next_ = std::max(next_, id + 1);
    }
    return rc == SQLITE_DONE;
  }

  void Add(long long entry, std::string_view name, std::string_view actor) {
    words_.clear();
    AppendWords(name, words_);
    AppendWords(actor, words_);
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    for (auto& word : words_) {
      auto [it, fresh] = ids_.try_emplace(word, next_);
      if (fresh) {
        fresh_.push_back(it);
        ++next_;
      }
      pairs_.emplace_back(it->second, entry);
    }
  }

  bool Write() {
    Statement word = Prepare(db_, "INSERT INTO words(id, word) VALUES(?1, ?2)");
    Statement indexed = Prepare(db_, "INSERT INTO word_suffixes(suffix, word) VALUES(?1, ?2)");
    Statement listed = Prepare(db_, "INSERT INTO word_entries(word, entry) VALUES(?1, ?2)");
    if (!word || !indexed || !listed) return false;
    bool ok = true;
    for (const auto& it : fresh_) {
      sqlite3_bind_int64(word.get(), 1, it->second);
      BindText(word.get(), 2, it->first);
      if (sqlite3_step(word.get()) != SQLITE_DONE) return false;
      sqlite3_reset(word.get());
      ForEachSuffix(it->first, [&](std::string_view suffix) {
        BindText(indexed.get(), 1, suffix);
        sqlite3_bind_int64(indexed.get(), 2, it->second);
        ok = ok && sqlite3_step(indexed.get()) == SQLITE_DONE;
        sqlite3_reset(indexed.get());
      });
      if (!ok) return false;
    }
    std::sort(pairs_.begin(), pairs_.end());
    for (const auto& [w, entry] : pairs_) {
      sqlite3_bind_int64(listed.get(), 1, w);
      sqlite3_bind_int64(listed.get(), 2, entry);
      if (sqlite3_step(listed.get()) != SQLITE_DONE) return false;
      sqlite3_reset(listed.get());
    }
    return true;
  }

 private:
  using Ids = std::unordered_map<std::string, long long>;
  sqlite3* db_;
  Ids ids_;
  long long next_ = 1;
  std::vector<Ids::iterator> fresh_;  // valid: the map only grows while they are kept
  std::vector<std::pair<long long, long long>> pairs_;
  std::vector<std::string> words_;
};

// Takes the removed entries out of their words' lists, and the words left without an entry out
// of the vocabulary. Run before the entries themselves are deleted.
bool RemoveFromVocabulary(sqlite3* db) {
  Statement gone = Prepare(db,
                           "SELECT id, name, actor FROM films"
                           " WHERE hash IN (SELECT hash FROM temp.gone)");
  Statement find = Prepare(db, "SELECT id FROM words WHERE word = ?1");
  Statement unlist = Prepare(db, "DELETE FROM word_entries WHERE word = ?1 AND entry = ?2");
  if (!gone || !find || !unlist) return false;
  std::unordered_map<std::string, long long> touched;
  std::vector<std::string> words;
  std::vector<std::pair<long long, long long>> pairs;  // word, entry
  int rc;
  while ((rc = sqlite3_step(gone.get())) == SQLITE_ROW) {
    words.clear();
    AppendWords(ColumnView(gone.get(), 1), words);
    AppendWords(ColumnView(gone.get(), 2), words);
    for (const auto& word : words) {
      auto it = touched.find(word);
      if (it == touched.end()) {
        BindText(find.get(), 1, word);
        const int found = sqlite3_step(find.get());
        if (found != SQLITE_ROW && found != SQLITE_DONE) return false;
        const long long id = found == SQLITE_ROW ? sqlite3_column_int64(find.get(), 0) : -1;
        sqlite3_reset(find.get());
        it = touched.emplace(word, id).first;
      }
      if (it->second >= 0) pairs.emplace_back(it->second, sqlite3_column_int64(gone.get(), 0));
    }
  }
  if (rc != SQLITE_DONE) return false;
  // In the list table's order: each page of it is read once.
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [word, entry] : pairs) {
    sqlite3_bind_int64(unlist.get(), 1, word);
    sqlite3_bind_int64(unlist.get(), 2, entry);
    if (sqlite3_step(unlist.get()) != SQLITE_DONE) return false;
    sqlite3_reset(unlist.get());
  }
  Statement used = Prepare(db, "SELECT 1 FROM word_entries WHERE word = ?1 LIMIT 1");
  Statement unindex = Prepare(db, "DELETE FROM word_suffixes WHERE suffix = ?1 AND word = ?2");
  Statement drop = Prepare(db, "DELETE FROM words WHERE id = ?1");
  if (!used || !unindex || !drop) return false;
  for (const auto& entry : touched) {
    // Named, not bound: a lambda below captures it.
    const std::string& word = entry.first;
    const long long id = entry.second;
    if (id < 0) continue;
    sqlite3_bind_int64(used.get(), 1, id);
    const int left = sqlite3_step(used.get());
    sqlite3_reset(used.get());
    if (left == SQLITE_ROW) continue;
    if (left != SQLITE_DONE) return false;
    bool ok = true;
    ForEachSuffix(word, [&](std::string_view suffix) {
      BindText(unindex.get(), 1, suffix);
      sqlite3_bind_int64(unindex.get(), 2, id);
      ok = ok && sqlite3_step(unindex.get()) == SQLITE_DONE;
      sqlite3_reset(unindex.get());
    });
    sqlite3_bind_int64(drop.get(), 1, id);
    if (!ok || sqlite3_step(drop.get()) != SQLITE_DONE) return false;
    sqlite3_reset(drop.get());
  }
  return true;
}

}  // namespace

Outcome<ImportCount> ImportSqliteCatalogue(const std::string& dbPath, const std::string& tsvPath,
                                           const std::atomic<bool>* stop) {
  std::ifstream in(tsvPath, std::ios::binary);
  if (!in) return Fail("cannot read " + tsvPath);
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(raw);
    return Fail("cannot create " + dbPath);
  }
  SqliteHandle db(raw);
  sqlite3_busy_timeout(db.get(), 60'000);
  // A new file is written without a journal. One that instances may be reading keeps its
  // write-ahead log, which it cannot leave while they have it open.
  bool logged = false;
  if (Statement mode = Prepare(db.get(), "PRAGMA journal_mode");
      mode && sqlite3_step(mode.get()) == SQLITE_ROW) {
    logged = ColumnView(mode.get(), 0) == std::string_view("wal");
  }
  for (const char* sql :
       {logged ? "" : "PRAGMA journal_mode=OFF",
        "PRAGMA synchronous=OFF;"
        "DROP TABLE IF EXISTS films_fts; DROP TABLE IF EXISTS films;"
        "CREATE TABLE films(id INTEGER PRIMARY KEY, size INTEGER NOT NULL, hash TEXT NOT NULL,"
        " actor TEXT NOT NULL, extra TEXT NOT NULL, name TEXT NOT NULL);",
        kVocabularySchema, "BEGIN"}) {
    if (auto done = Exec(db.get(), sql); !done) return done.failure();
  }
  VocabularyWriter vocabulary(db.get());
  Statement insert = Prepare(db.get(),
                             "INSERT INTO films(size, hash, actor, extra, name) "
                             "VALUES(?1, ?2, ?3, ?4, ?5)");
  ImportCount count;
  std::string line;
  ImportRow row;
  bool malformed = false;
  LineReader lines(in);
  while (lines.Next(line)) {
    if (stop && (count.rows & 0xFFF) == 0 && stop->load()) return Fail(kStoppedImport);
    if (lines.tooLong() || !ReadImportLine(line, row, malformed)) {
      count.skipped += lines.tooLong() || malformed;
      continue;
    }
    sqlite3_bind_int64(insert.get(), 1, row.size);
    sqlite3_bind_text(insert.get(), 2, row.hash.data(), static_cast<int>(row.hash.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 3, row.actor.data(), static_cast<int>(row.actor.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 4, row.extra.data(), static_cast<int>(row.extra.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 5, row.name.data(), static_cast<int>(row.name.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return Fail(sqlite3_errmsg(db.get()));
    sqlite3_reset(insert.get());
    vocabulary.Add(sqlite3_last_insert_rowid(db.get()), row.name, row.actor);
    ++count.rows;
  }
  if (stop && stop->load()) return Fail(kStoppedImport);
  if (!vocabulary.Write()) return Fail(sqlite3_errmsg(db.get()));
  if (auto done = Exec(db.get(), kGuard); !done) return done.failure();
  // Write-ahead logging, so that updates (--add, --remove) go in while instances read.
  if (auto done = Exec(db.get(),
                       "COMMIT;"
                       "CREATE VIRTUAL TABLE films_fts USING fts5(name, actor, content='films',"
                       " content_rowid='id', tokenize='trigram');"
                       "INSERT INTO films_fts(films_fts) VALUES('rebuild');"
                       "PRAGMA journal_mode=WAL;");
      !done) {
    return done.failure();
  }
  return count;
}

namespace {

// The value of a one-value query, or -1.
long long Single(sqlite3* db, const char* sql) {
  Statement stmt = Prepare(db, sql);
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return -1;
  return sqlite3_column_int64(stmt.get(), 0);
}

}  // namespace

Outcome<UpdateResult> UpdateSqliteCatalogue(const std::string& dbPath, UpdateKind kind,
                                            UpdateFileReader& file, const std::atomic<bool>* stop) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    Failure failure{"cannot open " + dbPath + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory")};
    sqlite3_close_v2(raw);
    return failure;
  }
  SqliteHandle db(raw);
  // Another update or an import may hold the file for a while.
  sqlite3_busy_timeout(db.get(), 60'000);
  if (!Prepare(db.get(), "SELECT 1 FROM films_fts LIMIT 1")) {
    return Fail(dbPath + " holds no catalogue");
  }
  // A file imported before there was a vocabulary is searched without one, and so is one whose
  // vocabulary another program has left stale: it stays so until the next import.
  const bool vocabulary = VocabularyUsable(db.get());
  // Readers go on reading the file while the update writes the log; a file imported by an
  // earlier version is switched once.
  {
    Statement mode = Prepare(db.get(), "PRAGMA journal_mode=WAL");
    if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW ||
        ColumnView(mode.get(), 0) != std::string_view("wal")) {
      return Fail(dbPath + ": cannot switch to write-ahead logging: " + sqlite3_errmsg(db.get()));
    }
  }
  // The log is synced when it is copied back, not at each commit: a power cut may lose the
  // last update but leaves the file sound. The full-text index gathers 64 MiB of terms in
  // memory before it writes a segment (1 MiB by default): an add of 1,000,000 entries takes a
  // quarter less time, with fewer segments to merge later.
  if (auto done = Exec(db.get(),
                       "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-262144; BEGIN IMMEDIATE;"
                       "INSERT INTO films_fts(films_fts, rank) VALUES('hashsize', 67108864)");
      !done) {
    return Fail(dbPath + ": " + done.reason());
  }
  UpdateResult result;
  if (vocabulary) {
    if (auto done = Exec(db.get(), kUnguard); !done) return Fail(dbPath + ": " + done.reason());
  }
  // Nothing is kept unless COMMIT runs: leaving early rolls the whole update back.
  struct Rollback {
    sqlite3* db;
    bool armed = true;
    ~Rollback() {
      if (armed) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  } rollback{db.get()};
  auto failed = [&] { return Fail(dbPath + ": " + sqlite3_errmsg(db.get())); };
  auto stopped = [&](long long n) { return stop && (n & 0xFFF) == 0 && stop->load(); };
  if (kind == UpdateKind::kAdd) {
    // Positions after every entry there is: the added entries come last in catalogue order.
    const long long last = Single(db.get(), "SELECT coalesce(max(id), 0) FROM films");
    if (last < 0) return failed();
    Statement insert = Prepare(db.get(),
                               "INSERT INTO films(size, hash, actor, extra, name) "
                               "VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!insert) return failed();
    for (;;) {
      const auto next = file.Next();
      if (!next.ok()) return next.failure();
      if (!next.value()) break;
      if (stopped(result.changed)) return Fail(kStoppedUpdate);
      const ImportRow& row = file.row();
      sqlite3_bind_int64(insert.get(), 1, row.size);
      BindText(insert.get(), 2, row.hash);
      BindText(insert.get(), 3, row.actor);
      BindText(insert.get(), 4, row.extra);
      BindText(insert.get(), 5, row.name);
      if (sqlite3_step(insert.get()) != SQLITE_DONE) return failed();
      sqlite3_reset(insert.get());
      ++result.changed;
    }
    Statement index = Prepare(db.get(),
                              "INSERT INTO films_fts(rowid, name, actor)"
                              " SELECT id, name, actor FROM films WHERE id > ?1");
    if (!index) return failed();
    sqlite3_bind_int64(index.get(), 1, last);
    if (sqlite3_step(index.get()) != SQLITE_DONE) return failed();
    if (vocabulary) {
      VocabularyWriter words(db.get());
      Statement added = Prepare(db.get(), "SELECT id, name, actor FROM films WHERE id > ?1");
      if (!added || !words.Load()) return failed();
      sqlite3_bind_int64(added.get(), 1, last);
      int rc;
      while ((rc = sqlite3_step(added.get())) == SQLITE_ROW) {
        words.Add(sqlite3_column_int64(added.get(), 0), ColumnView(added.get(), 1),
                  ColumnView(added.get(), 2));
      }
      if (rc != SQLITE_DONE || !words.Write()) return failed();
    }
  } else {
    if (!Exec(db.get(),
              "CREATE TEMP TABLE gone(hash TEXT PRIMARY KEY) WITHOUT ROWID;"
              "DELETE FROM temp.gone")) {
      return failed();
    }
    Statement listed = Prepare(db.get(), "INSERT OR IGNORE INTO temp.gone VALUES(?1)");
    if (!listed) return failed();
    long long n = 0;
    for (;;) {
      const auto next = file.Next();
      if (!next.ok()) return next.failure();
      if (!next.value()) break;
      if (stopped(n++)) return Fail(kStoppedUpdate);
      BindText(listed.get(), 1, file.hash());
      if (sqlite3_step(listed.get()) != SQLITE_DONE) return failed();
      sqlite3_reset(listed.get());
    }
    // A scan of the catalogue, each entry's hash looked up in the list; the index learns of
    // every removed entry with the text it was indexed with.
    const long long listedHashes = Single(db.get(), "SELECT count(*) FROM temp.gone");
    const long long found =
        Single(db.get(),
               "SELECT count(DISTINCT hash) FROM films WHERE hash IN (SELECT hash FROM temp.gone)");
    if (listedHashes < 0 || found < 0) return failed();
    if (vocabulary && !RemoveFromVocabulary(db.get())) return failed();
    if (!Exec(db.get(),
              "INSERT INTO films_fts(films_fts, rowid, name, actor)"
              " SELECT 'delete', id, name, actor FROM films"
              "  WHERE hash IN (SELECT hash FROM temp.gone);"
              "DELETE FROM films WHERE hash IN (SELECT hash FROM temp.gone);")) {
      return failed();
    }
    result.changed = sqlite3_changes64(db.get());
    result.notFound = listedHashes - found;
  }
  result.entries = Single(db.get(), "SELECT count(*) FROM films");
  if (result.entries < 0) return failed();
  if (stop && stop->load()) return Fail(kStoppedUpdate);
  if (vocabulary) {
    if (auto done = Exec(db.get(), kGuard); !done) return Fail(dbPath + ": " + done.reason());
  }
  if (auto done = Exec(db.get(), "COMMIT"); !done) return Fail(dbPath + ": " + done.reason());
  rollback.armed = false;
  // Pages in the log are read through it until they are copied back into the file; the log is
  // then emptied if no reader still needs it, else left for a later checkpoint.
  sqlite3_busy_timeout(db.get(), 0);
  sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return result;
}

namespace {

Outcome<SqliteHandle> OpenReadOnly(const std::string& dbPath, bool mapped) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(raw);
    return Fail("cannot open " + dbPath);
  }
  SqliteHandle db(raw);
  // An update's commit, or the switch of an older file to write-ahead logging, can hold the
  // file for a moment.
  sqlite3_busy_timeout(db.get(), 5'000);
  // Only tuning: the catalogue is read without it.
  (void)Exec(db.get(), mapped ? "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-2048;"
                              : "PRAGMA mmap_size=0; PRAGMA cache_size=-2048;");
  if (!Prepare(db.get(), "SELECT 1 FROM films_fts LIMIT 1")) {
    return Fail(dbPath + " holds no catalogue");
  }
  return db;
}

}  // namespace

Outcome<std::unique_ptr<Catalogue>> SqliteCatalogue::Open(const std::string& dbPath) {
  auto mapped = OpenReadOnly(dbPath, true);
  if (!mapped) return mapped.failure();
  auto scanning = OpenReadOnly(dbPath, false);
  if (!scanning) return scanning.failure();
  const bool vocabulary = Prepare(mapped->get(), "SELECT 1 FROM word_suffixes LIMIT 1") != nullptr;
  return std::unique_ptr<Catalogue>(
      new SqliteCatalogue(std::move(*mapped), std::move(*scanning), vocabulary));
}

sqlite3_stmt* SqliteCatalogue::Cached(Statement& slot, sqlite3* db, std::string_view sql) {
  last_ = db;
  if (!slot) slot = Prepare(db, sql);
  if (slot) {
    sqlite3_reset(slot.get());
    sqlite3_clear_bindings(slot.get());
  }
  return slot.get();
}

sqlite3_stmt* SqliteCatalogue::Query(std::string_view keyword, long long afterId, long long limit) {
  sqlite3_stmt* stmt = nullptr;
  std::string pattern, phrase;
  checked_.clear();
  if (keyword.empty()) {
    stmt = Cached(first_, scanning_.get(),
                  "SELECT id, size, hash, actor, extra, name FROM films"
                  " WHERE id > ?2 ORDER BY id LIMIT ?3");
  } else if (CharCount(keyword) >= 3) {
    // A quoted phrase matches any substring through the trigram index. The index folds the case
    // of every letter, the search only that of ASCII ones: each candidate is checked (in C++,
    // a tenth of what LIKE costs in SQL), and the limit is counted in the loops.
    phrase = "\"";
    for (char c : keyword) {
      if (c == '"') phrase.push_back('"');
      phrase.push_back(c);
    }
    phrase.push_back('"');
    checked_ = AsciiLower(keyword);
    limit = -1;
    // The bound goes inside the full-text query, which then starts from it and yields rows in
    // order; as a condition outside it, every page built the list of all the matches first,
    // so that a long reply cost the square of its length.
    stmt = Cached(indexed_, mapped_.get(),
                  "SELECT f.id, f.size, f.hash, f.actor, f.extra, f.name"
                  " FROM films_fts JOIN films AS f ON f.id = films_fts.rowid"
                  " WHERE films_fts MATCH ?4 AND films_fts.rowid > ?2"
                  " ORDER BY films_fts.rowid LIMIT ?3");
  } else {
    // Too short for trigrams: a scan; LIKE ignores ASCII letter case.
    pattern = ContainsPattern(keyword);
    stmt = Cached(scanned_, scanning_.get(),
                  "SELECT id, size, hash, actor, extra, name FROM films"
                  " WHERE (name LIKE ?1 ESCAPE '\\' OR actor LIKE ?1 ESCAPE '\\')"
                  " AND id > ?2 ORDER BY id LIMIT ?3");
  }
  if (!stmt) return nullptr;
  if (!pattern.empty()) {
    sqlite3_bind_text(stmt, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
  }
  if (!phrase.empty()) {
    sqlite3_bind_text(stmt, 4, phrase.data(), static_cast<int>(phrase.size()), SQLITE_TRANSIENT);
  }
  sqlite3_bind_int64(stmt, 2, afterId);
  sqlite3_bind_int64(stmt, 3, limit);
  return stmt;
}

bool SqliteCatalogue::Accepted(sqlite3_stmt* stmt) {
  if (checked_.empty()) return true;
  for (const int column : {5, 3}) {  // name, actor
    const std::string_view text = ColumnView(stmt, column);
    folded_.assign(text.data(), text.size());
    for (char& c : folded_) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (folded_.find(checked_) != std::string::npos) return true;
  }
  return false;
}

bool SqliteCatalogue::Walk(std::string_view keyword, long long afterId, long long limit,
                           const Visitor& visit) {
  failure_.clear();
  if (vocabulary_ && IsVocabularyKeyword(keyword)) {
    checked_ = AsciiLower(keyword);
    switch (WalkVocabulary(checked_, afterId, visit)) {
      case Walked::kDone:
        return true;
      case Walked::kFailed:
        return false;
      case Walked::kTooManyWords:  // the trigram index reads less than so many lists
      case Walked::kNotUsable:
        break;
    }
  }
  sqlite3_stmt* stmt = Query(keyword, afterId, limit);
  if (!stmt) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!visit(stmt)) {
      sqlite3_reset(stmt);
      return true;
    }
  }
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

bool SqliteCatalogue::Listed(long long word, long long after, long long count,
                             std::vector<long long>& ids) {
  sqlite3_stmt* stmt = Cached(listed_, mapped_.get(),
                              "SELECT entry FROM word_entries WHERE word = ?1 AND entry > ?2"
                              " ORDER BY entry LIMIT ?3");
  if (!stmt) return false;
  sqlite3_bind_int64(stmt, 1, word);
  sqlite3_bind_int64(stmt, 2, after);
  sqlite3_bind_int64(stmt, 3, count);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(stmt, 0));
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

SqliteCatalogue::Walked SqliteCatalogue::WalkVocabulary(std::string_view folded, long long afterId,
                                                        const Visitor& visit) {
  // Beyond this many words their lists together are as long as the trigrams' lists.
  constexpr std::size_t kMostWords = 512;
  sqlite3* db = mapped_.get();
  // The words, their lists and the entries are read in one transaction: a search sees all of an
  // update or none of it.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_stmt* begin = Cached(begin_, db, "BEGIN");
  if (!begin || sqlite3_step(begin) != SQLITE_DONE) return Walked::kFailed;
  sqlite3_reset(begin);
  struct End {
    SqliteCatalogue& self;
    sqlite3* db;
    ~End() {
      sqlite3_stmt* commit = self.Cached(self.commit_, db, "COMMIT");
      if (!commit || sqlite3_step(commit) != SQLITE_DONE) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      }
      if (commit) sqlite3_reset(commit);
    }
  } end{*this, db};
  auto failed = [&] {
    failure_ = sqlite3_errmsg(db);
    return Walked::kFailed;
  };
  // In the same snapshot as the words: a program that left the vocabulary stale has committed
  // either before it (and this search goes by the entries alone) or after.
  sqlite3_stmt* usable = Cached(usable_, db, kVocabularyUsable);
  if (!usable) return Walked::kNotUsable;
  const bool inStep = sqlite3_step(usable) == SQLITE_ROW && sqlite3_column_int(usable, 0) == 1;
  sqlite3_reset(usable);
  if (!inStep) return Walked::kNotUsable;

  // Every suffix that starts with the keyword: those from it up to the keyword followed by "{",
  // which sorts after every letter and digit.
  sqlite3_stmt* words =
      Cached(words_, db, "SELECT word FROM word_suffixes WHERE suffix >= ?1 AND suffix < ?2");
  if (!words) return failed();
  const std::string after = std::string(folded) + "{";
  sqlite3_bind_text(words, 1, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(words, 2, after.data(), static_cast<int>(after.size()), SQLITE_TRANSIENT);
  std::vector<long long> found;
  int rc;
  while ((rc = sqlite3_step(words)) == SQLITE_ROW) {
    found.push_back(sqlite3_column_int64(words, 0));
    // A word holds the keyword at most once per character.
    if (found.size() > kMostWords * 8) {
      sqlite3_reset(words);
      return Walked::kTooManyWords;
    }
  }
  sqlite3_reset(words);
  if (rc != SQLITE_DONE) return failed();
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  if (found.size() > kMostWords) return Walked::kTooManyWords;
  struct List {
    long long word;
    std::vector<long long> ids;
    std::size_t next = 0;
    long long chunk = 64;  // grows for long lists
    bool more = true;
  };
  if (found.size() == 1) {
    // One list, read in order with its entries, as the full-text index gives them.
    sqlite3_stmt* one = Cached(single_, db,
                               "SELECT f.id, f.size, f.hash, f.actor, f.extra, f.name"
                               " FROM word_entries AS w JOIN films AS f ON f.id = w.entry"
                               " WHERE w.word = ?1 AND w.entry > ?2 ORDER BY w.entry");
    if (!one) return failed();
    sqlite3_bind_int64(one, 1, found[0]);
    sqlite3_bind_int64(one, 2, afterId);
    while ((rc = sqlite3_step(one)) == SQLITE_ROW) {
      if (!visit(one)) break;
    }
    sqlite3_reset(one);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Walked::kDone : failed();
  }
  std::vector<List> lists;
  lists.reserve(found.size());
  for (const long long word : found) lists.push_back(List{word, {}});

  auto fill = [&](List& list, long long after) {
    list.ids.clear();
    list.next = 0;
    if (!Listed(list.word, after, list.chunk, list.ids)) return false;
    list.more = static_cast<long long>(list.ids.size()) == list.chunk;
    list.chunk = std::min<long long>(list.chunk * 4, 4096);
    return true;
  };
  // The lists merged in catalogue order, each read a chunk at a time.
  using Head = std::pair<long long, std::size_t>;  // an entry, its list
  std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
  for (std::size_t k = 0; k < lists.size(); ++k) {
    if (!fill(lists[k], afterId)) return failed();
    if (!lists[k].ids.empty()) heads.emplace(lists[k].ids[0], k);
  }
  sqlite3_stmt* entry = Cached(entry_, db,
                               "SELECT id, size, hash, actor, extra, name FROM films"
                               " WHERE id = ?1");
  if (!entry) return failed();
  long long last = afterId;
  while (!heads.empty()) {
    const auto [id, k] = heads.top();
    heads.pop();
    List& list = lists[k];
    if (++list.next == list.ids.size() && list.more && !fill(list, id)) return failed();
    if (list.next < list.ids.size()) heads.emplace(list.ids[list.next], k);
    if (id == last) continue;  // an entry with two of the words
    last = id;
    sqlite3_bind_int64(entry, 1, id);
    rc = sqlite3_step(entry);
    if (rc == SQLITE_ROW) {
      const bool more = visit(entry);
      sqlite3_reset(entry);
      if (!more) return Walked::kDone;
    } else {
      sqlite3_reset(entry);
      if (rc != SQLITE_DONE) return failed();
    }
  }
  return Walked::kDone;
}

std::vector<CatalogueEntry> SqliteCatalogue::Find(std::string_view keyword, int limit) {
  std::vector<CatalogueEntry> entries;
  if (limit <= 0) return entries;
  Walk(keyword, 0, limit, [&](sqlite3_stmt* stmt) {
    if (!Accepted(stmt)) return true;
    CatalogueEntry e;
    e.size = sqlite3_column_int64(stmt, 1);
    e.hash = Utf8Text(ColumnView(stmt, 2));
    e.actor = Utf8Text(ColumnView(stmt, 3));
    e.extra = Utf8Text(ColumnView(stmt, 4));
    e.name = Utf8Text(ColumnView(stmt, 5));
    entries.push_back(std::move(e));
    return entries.size() < static_cast<std::size_t>(limit);
  });
  return entries;
}

Page SqliteCatalogue::Lines(std::string_view keyword, long long afterId, long long limit,
                            std::size_t bytes, std::string& out) {
  Page page;
  page.lastId = afterId;
  const std::size_t start = out.size();
  bool stopped = false;
  const bool ok = Walk(keyword, afterId, limit, [&](sqlite3_stmt* stmt) {
    page.lastId = sqlite3_column_int64(stmt, 0);
    if (!Accepted(stmt)) return true;
    AppendResultLine(out, sqlite3_column_int64(stmt, 1), ColumnView(stmt, 2), ColumnView(stmt, 3),
                     ColumnView(stmt, 4), ColumnView(stmt, 5));
    ++page.rows;
    if (page.rows >= limit || out.size() - start >= bytes) {
      page.state = page.rows >= limit ? Page::kDone : Page::kMore;
      stopped = true;
      return false;
    }
    return true;
  });
  if (!stopped) page.state = ok ? Page::kDone : Page::kFailed;
  return page;
}

void SqliteCatalogue::Interrupt() {
  sqlite3_interrupt(mapped_.get());
  sqlite3_interrupt(scanning_.get());
}

long long SqliteCatalogue::Entries() {
  // Counting reads the whole table: done again only when another connection (an import) has
  // changed the file since.
  sqlite3_stmt* version = Cached(version_, scanning_.get(), "PRAGMA data_version");
  if (!version || sqlite3_step(version) != SQLITE_ROW) return -1;
  const long long changes = sqlite3_column_int64(version, 0);
  sqlite3_reset(version);
  if (entries_ >= 0 && changes == countedVersion_) return entries_;
  sqlite3_stmt* stmt = Cached(count_, scanning_.get(), "SELECT count(*) FROM films");
  if (!stmt || sqlite3_step(stmt) != SQLITE_ROW) return -1;
  entries_ = sqlite3_column_int64(stmt, 0);
  countedVersion_ = changes;
  sqlite3_reset(stmt);
  return entries_;
}

}  // namespace xyx::service
