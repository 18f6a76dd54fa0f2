// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The same cases for both catalogues: an SQLite file and a PostgreSQL database in a throwaway
// cluster.
#include "service/catalogue/catalogue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "pg_cluster.h"
#include "service/catalogue/keyword.h"
#include "service_fixture.h"

namespace xyx::service {
namespace {

// The catalogue `tsv` imported into a fresh catalogue of the kind asked for.
class CatalogueTest : public BackendFixture {
 protected:
  std::unique_ptr<Catalogue> Import(const std::string& tsvText, long long expectedRows) {
    const auto tsv = dir_ / "catalogue.tsv";
    std::ofstream(tsv, std::ios::binary) << tsvText;
    const auto imported = ImportCatalogue(db_, tsv.string());
    EXPECT_TRUE(imported) << imported.reason();
    if (imported) {
      EXPECT_EQ(imported->rows, expectedRows);
    }
    auto catalogue = Catalogue::Open(db_);
    EXPECT_TRUE(catalogue) << catalogue.reason();
    return catalogue ? std::move(*catalogue) : nullptr;
  }

  static std::vector<std::string> Hashes(const std::vector<CatalogueEntry>& entries) {
    std::vector<std::string> hashes;
    for (const auto& e : entries) hashes.push_back(e.hash.str());
    return hashes;
  }
};

// size, hash, actor, name, extra
constexpr const char* kTable =
    "# size\thash\tactor\tname\textra\n"
    "734003200\tAAAA\t马克斯·施雷克 Max Schreck\t诺斯费拉图 Nosferatu HD\t0\n"
    "4700000000\tBBBB\tBrigitte Helm\t大都会 Metropolis (1927)\t1\n"
    "1024\tCCCC\t卓别林\tThe Kid | 寻子遇仙记 & <friends>\t2\n"
    "2048\tDDDD\tSomeone\t100% pure_name \"quoted\"\t3\n"
    "4096\tEEEE\tÉric Ölund\tÄRGER im Café\t4\n"
    "8192\tFFFF\tΕλένη ΣΟΦΊΑ\tback\\slash and 50%off\t5\n"
    "16384\tGGGG\t会计\t都市\n"
    "32768\tHHHH\tx\tCAFÉ NOIR\n"
    "not a line\n"
    "1\tBAD\tnot UTF-8 \xFF\tzzz\n";

TEST_P(CatalogueTest, FindsSubstringsOfNamesAndActorsAlike) {
  auto catalogue = Import(kTable, 8);
  ASSERT_TRUE(catalogue);
  struct Row {
    std::string keyword;
    std::vector<std::string> hashes;
  };
  const Row rows[] = {
      {"metropolis", {"BBBB"}},  // ASCII case ignored
      {"METRO", {"BBBB"}},
      {"斯费拉", {"AAAA"}},  // Chinese, three characters
      {"都会", {"BBBB"}},    // two characters
      {"都", {"BBBB", "GGGG"}},
      {"市会", {}},  // never across name and actor
      {"卓别林", {"CCCC"}},
      {"max schreck", {"AAAA"}},
      {"e", {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE"}},
      {"100%", {"DDDD"}},  // "%", "_" and "\" are plain characters
      {"%", {"DDDD", "FFFF"}},
      {"_n", {"DDDD"}},
      {"_", {"DDDD"}},
      {"\\", {"FFFF"}},
      {"k\\s", {"FFFF"}},
      {"0%o", {"FFFF"}},
      {"\"quoted\"", {"DDDD"}},
      {"Ärger", {"EEEE"}},  // ASCII letters folded, others compared exactly
      {"ärger", {}},
      {"ÄrGeR iM", {"EEEE"}},
      {"café", {"EEEE"}},
      {"CAFÉ", {"HHHH"}},
      {"cafÉ", {"HHHH"}},
      {"ÉRIC", {"EEEE"}},
      {"éric", {}},
      {"Ö", {"EEEE"}},
      {"ö", {}},
      {"ΣΟΦΊΑ", {"FFFF"}},
      {"σοφία", {}},
      {"Ελ", {"FFFF"}},
      {"&", {"CCCC"}},
      {"|", {"CCCC"}},
      {"nothing here", {}},
      {"zzz", {}},                 // only in the line that is not UTF-8
      {"\xFF", {}},                // nor is this keyword
      {"Kid\nThe", {}},            // no entry holds a line feed
      {std::string("e\0", 2), {}}  // nor a NUL
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Hashes(catalogue->Search(Utf8View(r.keyword), 1000)), r.hashes) << r.keyword;
  }
}

TEST_P(CatalogueTest, EmptyKeywordLimitAndCount) {
  auto catalogue = Import(kTable, 8);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(*catalogue->Count(), 8);
  EXPECT_EQ(catalogue->Search(Utf8View(""), 1000).size(), 8u);
  const auto two = catalogue->Search(Utf8View(""), 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].size, 4700000000);
  EXPECT_EQ(two[1].name, "大都会 Metropolis (1927)");
  EXPECT_EQ(two[1].actor, "Brigitte Helm");
  EXPECT_EQ(two[1].extra, "1");
  EXPECT_EQ(catalogue->Search(Utf8View(""), 1000).back().extra, "0");  // no fifth field
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("e"), 2)),
            (std::vector<std::string>{"AAAA", "BBBB"}));
  // A candidate that matches only with every letter folded does not count toward the limit.
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("cafÉ"), 1)), std::vector<std::string>{"HHHH"});
}

TEST_P(CatalogueTest, PagesGoOnWhereThePreviousOneEnded) {
  auto catalogue = Import(kTable, 8);
  ASSERT_TRUE(catalogue);
  for (const std::string keyword : {"", "e", "metropolis", "都", "nothing"}) {
    const auto whole = catalogue->Search(Utf8View(keyword), 3);
    std::string expected;
    for (const auto& e : whole) {
      AppendResultLine(expected, e);
    }
    // Pages of one line each: the byte budget is reached at every line.
    std::string paged;
    long long after = 0, remaining = 3;
    for (int pages = 0;; ++pages) {
      ASSERT_LT(pages, 5) << keyword;
      const auto appended = catalogue->AppendLines(Utf8View(keyword), after, remaining, 1, paged);
      ASSERT_TRUE(appended) << appended.reason();
      const Page& page = *appended;
      remaining -= page.rows;
      after = page.lastId;
      if (page.state == Page::kDone) break;
      EXPECT_EQ(page.rows, 1);
    }
    EXPECT_EQ(paged, expected) << keyword;
  }
}

TEST_P(CatalogueTest, ImportReplacesTheRowsAndRejectsWhatIsNotThere) {
  auto first = Import(kTable, 8);
  ASSERT_TRUE(first);
  auto second = Import("5\tZZZZ\tnew actor\tnew name\n", 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(Hashes(second->Search(Utf8View(""), 10)), std::vector<std::string>{"ZZZZ"});
  // A catalogue opened before the import reads the new rows too.
  EXPECT_EQ(Hashes(first->Search(Utf8View("new"), 10)), std::vector<std::string>{"ZZZZ"});
  const auto missing = ImportCatalogue(db_, (dir_ / "missing.tsv").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.reason().find("missing.tsv"), std::string::npos) << missing.reason();
}

// Adds and removals seen by a catalogue opened before them, in catalogue order: added entries
// after all others, removed ones leaving no gap for the limit or the pages.
TEST_P(CatalogueTest, UpdatesKeepTheOrderAndTheLimit) {
  auto catalogue = Import(kTable, 8);
  ASSERT_TRUE(catalogue);
  const auto update = [&](UpdateKind kind, const std::string& text) {
    const auto path = dir_ / "update.txt";
    std::ofstream(path, std::ios::binary) << text;
    const auto updated = UpdateCatalogue(db_, kind, path.string());
    EXPECT_TRUE(updated) << updated.reason();
    return updated ? *updated : UpdateResult{};
  };
  using V = std::vector<std::string>;
  auto added =
      update(UpdateKind::kAdd,
             "# size\thash\tactor\tname\n5\tN1\tnew\tAdded one\n\n6\tN2\tnew\tadded TWO\t9\r\n");
  EXPECT_EQ(added.changed, 2);
  EXPECT_EQ(added.entries, 10);
  EXPECT_EQ(*catalogue->Count(), 10);
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View(""), 1000)),
            (V{"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG", "HHHH", "N1", "N2"}));
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("added"), 1)), V{"N1"});
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("dd"), 5)), (V{"N1", "N2"}));
  EXPECT_EQ(catalogue->Search(Utf8View("two"), 5).at(0).extra, "9");
  EXPECT_EQ(catalogue->Search(Utf8View("two"), 5).at(0).size, 6);

  auto removed = update(UpdateKind::kRemove, "BBBB\n# not there:\nNOPE\nN1\nN1\n");
  EXPECT_EQ(removed.changed, 2);
  EXPECT_EQ(removed.notFound, 1);
  EXPECT_EQ(removed.entries, 8);
  EXPECT_EQ(*catalogue->Count(), 8);
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View(""), 2)), (V{"AAAA", "CCCC"}));
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("e"), 3)), (V{"AAAA", "CCCC", "DDDD"}));
  EXPECT_TRUE(catalogue->Search(Utf8View("metropolis"), 5).empty());
  EXPECT_TRUE(catalogue->Search(Utf8View("added one"), 5).empty());
  // Pages of one line each give what one search gives.
  std::string paged, whole;
  for (const auto& e : catalogue->Search(Utf8View(""), 1000)) {
    AppendResultLine(whole, e);
  }
  for (long long after = 0;;) {
    const auto appended = catalogue->AppendLines(Utf8View(""), after, 1000, 1, paged);
    ASSERT_TRUE(appended) << appended.reason();
    const Page& page = *appended;
    after = page.lastId;
    if (page.state == Page::kDone) break;
  }
  EXPECT_EQ(paged, whole);

  // The last imported entry goes, and one comes after it.
  update(UpdateKind::kRemove, "HHHH\n");
  update(UpdateKind::kAdd, "8\tN3\tnew\tadded three\n");
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View(""), 1000)),
            (V{"AAAA", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG", "N2", "N3"}));
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("added"), 5)), (V{"N2", "N3"}));
  // Added again: after the last entry there is. In PostgreSQL the row takes the room that
  // vacuum freed, before the imported ones in the table: searches still list it last.
  if (GetParam() == Backend::kPostgres) SharedCluster().Sql("xyx", "VACUUM films");
  update(UpdateKind::kAdd, "7\tBBBB\tBrigitte Helm\tMetropolis again\n");
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("e"), 1000)),
            (V{"AAAA", "CCCC", "DDDD", "EEEE", "N2", "N3", "BBBB"}));
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View(""), 1000)),
            (V{"AAAA", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG", "N2", "N3", "BBBB"}));
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("metropolis"), 5)), V{"BBBB"});
  EXPECT_EQ(*catalogue->Count(), 9);
}

// A bad line anywhere refuses the whole file, names the line and why, and changes nothing.
TEST_P(CatalogueTest, ABadLineRefusesTheWholeFile) {
  auto catalogue = Import(kTable, 8);
  ASSERT_TRUE(catalogue);
  const std::string good = "1\tOK1\tactor\tname\n";
  const std::string longLine = "1\tL\tactor\t" + std::string(70'000, 'n') + "\n";
  struct Row {
    UpdateKind kind;
    std::string text;
    std::string said;
  };
  const Row rows[] = {
      {UpdateKind::kAdd, good + "1\tB\tonly three\n", "line 2: fewer than 4 tab-separated"},
      {UpdateKind::kAdd, good + good + "\n# fine\n1\tZ\t\xFF\tname\n", "line 5: not UTF-8"},
      {UpdateKind::kAdd, "12a\tA\tb\tc\n", "line 1: the size is not a number"},
      {UpdateKind::kAdd, "-1\tA\tb\tc\n", "line 1: the size is not a number"},
      {UpdateKind::kAdd, good + "1\t\tb\tc\n", "line 2: no hash"},
      {UpdateKind::kAdd, good + longLine + good, "line 2: longer than 65536 bytes"},
      {UpdateKind::kAdd, good + std::string("1\tN\tb\tc\0d\n", 11), "line 2: not UTF-8 text"},
      {UpdateKind::kRemove, "AAAA\nBBBB\tCCCC\n", "line 2: a tab"},
      {UpdateKind::kRemove, "AAAA\n\xFE\xFF\n", "line 2: not UTF-8"},
      {UpdateKind::kRemove, "AAAA\r\n" + std::string(100'000, 'h'), "line 2: longer than"},
  };
  const auto path = dir_ / "bad.txt";
  for (const auto& r : rows) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << r.text;
    const auto updated = UpdateCatalogue(db_, r.kind, path.string());
    ASSERT_FALSE(updated) << r.said;
    EXPECT_EQ(updated.reason().rfind(path.string() + ": " + r.said, 0), 0u) << updated.reason();
    EXPECT_EQ(*catalogue->Count(), 8) << r.said;
    EXPECT_EQ(catalogue->Search(Utf8View(""), 1000).size(), 8u) << r.said;
    EXPECT_TRUE(catalogue->Search(Utf8View("OK1"), 5).empty()) << r.said;
  }
  const auto missing = UpdateCatalogue(db_, UpdateKind::kAdd, (dir_ / "missing").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.reason().find("cannot read"), std::string::npos) << missing.reason();
}

// Latin keywords (letters and digits alone) inside one word, at its ends, as a whole word, in
// two words of one entry, beside other characters; and keywords across words. Then pages, a
// keyword held by more words than are worth reading, and the words of added and removed entries.
// An earlier xiyingxia-service writes the entries and knows nothing of the vocabulary: what it
// adds or imports into the file is still found by Latin keywords.
TEST_P(CatalogueTest, EntriesWrittenByAnEarlierServiceAreFound) {
  if (GetParam() != Backend::kSqlite) GTEST_SKIP() << "only the SQLite catalogue has a vocabulary";
  auto catalogue = Import("1\tV1\tx\tQuixotic tale\n1\tV2\ty\tplain\n", 2);
  ASSERT_TRUE(catalogue);
  const auto earlier = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
  };
  using V = std::vector<std::string>;
  // Its --add.
  earlier(
      "BEGIN; INSERT INTO films(size, hash, actor, extra, name) VALUES(1, 'V3', 'z', '0', "
      "'Quixote');"
      "INSERT INTO films_fts(rowid, name, actor) SELECT id, name, actor FROM films WHERE hash = "
      "'V3';"
      "COMMIT;");
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("quixot"), 10)), (V{"V1", "V3"}));
  // This program's --add after it: the vocabulary stays unused until the next import.
  std::ofstream(dir_ / "add.tsv") << "1\tV4\tw\tQuixotry\n";
  ASSERT_TRUE(UpdateCatalogue(db_, UpdateKind::kAdd, (dir_ / "add.tsv").string()).ok());
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("quixot"), 10)), (V{"V1", "V3", "V4"}));
  // Its --import into a file this program made: the tables made again, the vocabulary left.
  ASSERT_TRUE(ImportCatalogue(db_, (dir_ / "catalogue.tsv").string()).ok());
  earlier(
      "DROP TABLE films_fts; DROP TABLE films;"
      "CREATE TABLE films(id INTEGER PRIMARY KEY, size INTEGER NOT NULL, hash TEXT NOT NULL,"
      " actor TEXT NOT NULL, extra TEXT NOT NULL, name TEXT NOT NULL);"
      "INSERT INTO films(size, hash, actor, extra, name) VALUES(1, 'V5', 'x', '0', 'Quixotism');"
      "CREATE VIRTUAL TABLE films_fts USING fts5(name, actor, content='films', content_rowid='id',"
      " tokenize='trigram');"
      "INSERT INTO films_fts(films_fts) VALUES('rebuild');");
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("quixot"), 10)), V{"V5"});
}

TEST_P(CatalogueTest, LatinKeywordsInsideAndAcrossWords) {
  auto catalogue = Import(
      "1\tW1\tGamma\talpha beta\n"
      "1\tW2\talpha\talphabet soup\n"
      "1\tW3\tz\tALPHA-7 x\n"
      "1\tW4\tq\tbetalpha\n"
      "1\tW5\tx\tr2d2 droid 1984\n"
      "1\tW6\ty\tSchöne alphaÄ\n"
      "1\tWG\tRay\tGAMMA ray\n",
      7);
  ASSERT_TRUE(catalogue);
  using V = std::vector<std::string>;
  struct Row {
    std::string keyword;
    V hashes;
  };
  const Row rows[] = {
      {"alpha", {"W1", "W2", "W3", "W4", "W6"}},  // W2 twice, listed once
      {"AlPhA", {"W1", "W2", "W3", "W4", "W6"}},
      {"lph", {"W1", "W2", "W3", "W4", "W6"}},
      {"alphabet", {"W2"}},  // a whole word
      {"phabe", {"W2"}},
      {"beta", {"W1", "W4"}},  // a word's start
      {"etalpha", {"W4"}},     // its end
      {"a b", {"W1"}},         // across two words
      {"alpha beta", {"W1"}},
      {"abet soup", {"W2"}},
      {"pha-7", {"W3"}},
      {"pha7", {}},
      {"r2d2", {"W5"}},  // digits
      {"2d2", {"W5"}},
      {"1984", {"W5"}},
      {"droid1984", {}},
      {"alphaä", {}},  // only ASCII letters are folded
      {"alphaÄ", {"W6"}},
      {"hne", {}},              // "ö" parts a word
      {"gamma", {"W1", "WG"}},  // one word, in an actor and in a name
      {"soupx", {}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Hashes(catalogue->Search(Utf8View(r.keyword), 1000)), r.hashes) << r.keyword;
  }
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("alp"), 2)), (V{"W1", "W2"}));
  for (const char* keyword : {"ALPHA", "gamma"}) {  // several words' lists, one word's
    std::string paged, whole;
    for (const auto& e : catalogue->Search(Utf8View(keyword), 1000)) AppendResultLine(whole, e);
    for (long long after = 0;;) {
      const auto appended = catalogue->AppendLines(Utf8View(keyword), after, 1000, 1, paged);
      ASSERT_TRUE(appended) << appended.reason();
      const Page& page = *appended;
      after = page.lastId;
      if (page.state == Page::kDone) break;
    }
    EXPECT_EQ(paged, whole) << keyword;
  }

  const auto update = [&](UpdateKind kind, const std::string& text) {
    const auto path = dir_ / "update.txt";
    std::ofstream(path, std::ios::binary) << text;
    const auto updated = UpdateCatalogue(db_, kind, path.string());
    EXPECT_TRUE(updated) << updated.reason();
  };
  update(UpdateKind::kAdd, "1\tW7\tnew\tAlphabetical soup\n");
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("phabet"), 1000)), (V{"W2", "W7"}));
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("betical"), 1000)), V{"W7"});
  update(UpdateKind::kRemove, "W2\nW7\n");
  EXPECT_TRUE(catalogue->Search(Utf8View("phabet"), 1000).empty());
  EXPECT_TRUE(catalogue->Search(Utf8View("soup"), 1000).empty());
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("alpha"), 1000)), (V{"W1", "W3", "W4", "W6"}));
  update(UpdateKind::kAdd, "1\tW8\tnew\tsoup again\n");
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("soup"), 1000)), V{"W8"});

  // 700 words holding "qzz", one an entry, in an order of their own: too many to read each list.
  std::string tsv;
  V all, fives;
  for (int i = 0; i < 700; ++i) {
    const std::string word = "qzz" + std::to_string((i * 7) % 700);
    tsv += "1\tQ" + std::to_string(i) + "\ta\t" + word + " " + word + "x\n";
    all.push_back("Q" + std::to_string(i));
    if (word.find("qzz5") == 0) fives.push_back(all.back());
  }
  catalogue = Import(tsv, 700);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("QZZ"), 1000)), all);
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("qzz5"), 1000)), fives);
  EXPECT_EQ(Hashes(catalogue->Search(Utf8View("zz5"), 3)), (V(fives.begin(), fives.begin() + 3)));
}

// Many keywords of one to four characters over a generated catalogue whose pieces are common
// enough for every way of searching: both catalogues give what a plain substring test gives.
TEST_P(CatalogueTest, AgreesWithAPlainSubstringTest) {
  const std::vector<std::string> alphabet = {"a",  "b", "A",  "B",  "c", "%", "_",
                                             "\\", " ", "星", "河", "É", "é", "x"};
  std::mt19937 rng(1211);
  auto text = [&](int most) {
    std::string s;
    const int n = static_cast<int>(rng() % static_cast<unsigned>(most)) + 1;
    for (int i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  std::string tsv;
  std::vector<std::pair<std::string, std::string>> entries;  // name, actor
  for (int i = 0; i < 3000; ++i) {
    entries.emplace_back(text(9), text(4));
    tsv += "1\tH" + std::to_string(i) + "\t" + entries.back().second + "\t" + entries.back().first +
           "\n";
  }
  auto catalogue = Import(tsv, 3000);
  ASSERT_TRUE(catalogue);
  for (int k = 0; k < 300; ++k) {
    const std::string keyword = text(4);
    const std::string folded = AsciiLower(keyword);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < entries.size() && expected.size() < 40; ++i) {
      if (AsciiLower(entries[i].first).find(folded) != std::string::npos ||
          AsciiLower(entries[i].second).find(folded) != std::string::npos) {
        expected.push_back("H" + std::to_string(i));
      }
    }
    EXPECT_EQ(Hashes(catalogue->Search(Utf8View(keyword), 40)), expected) << keyword;
  }
}

TEST_P(CatalogueTest, OpenRejectsWhatIsNotACatalogue) {
  if (GetParam() == Backend::kSqlite) {
    EXPECT_FALSE(Catalogue::Open((dir_ / "missing.sqlite").string()));
    std::ofstream(dir_ / "not.sqlite") << "size\thash\n";
    EXPECT_FALSE(Catalogue::Open((dir_ / "not.sqlite").string()));
  } else {
    const auto opened = Catalogue::Open(SharedCluster().SocketUri("postgres"));
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.reason().find("holds no catalogue"), std::string::npos) << opened.reason();
  }
}

INSTANTIATE_TEST_SUITE_P(Both, CatalogueTest, kBothBackends, BackendName);

}  // namespace
}  // namespace xyx::service
