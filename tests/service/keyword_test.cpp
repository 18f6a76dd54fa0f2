// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/keyword.h"

#include <gtest/gtest.h>

#include "service/catalogue/conninfo.h"

namespace xyx::service {
namespace {

TEST(Keyword, PiecesAndTrigramRuns) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(KeywordPieces("星"), Pieces{"星"});
  EXPECT_EQ(KeywordPieces("ab"), Pieces{"ab"});
  EXPECT_EQ(KeywordPieces("a·b"), (Pieces{"a·", "·b"}));
  EXPECT_EQ(KeywordPieces("aaaa"), Pieces{"aa"});
  EXPECT_EQ(KeywordPieces("abcdefghijk", 3), (Pieces{"ab", "ef", "jk"}));
  EXPECT_TRUE(HasTrigramRun("abc"));
  EXPECT_TRUE(HasTrigramRun("都会x"));
  EXPECT_FALSE(HasTrigramRun("ab c"));
  EXPECT_FALSE(HasTrigramRun("%%%"));
  EXPECT_TRUE(CanMatch("é"));
  EXPECT_FALSE(CanMatch("\xC3"));          // cut short
  EXPECT_FALSE(CanMatch("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(CanMatch("\xC0\xAF"));      // overlong
  EXPECT_EQ(ContainsPattern("50%_\\"), "%50\\%\\_\\\\%");
}

TEST(Conninfo, PasswordsNeverShow) {
  struct Row {
    std::string uri;
    std::string redacted;
    std::string secret;
  };
  const Row rows[] = {
      {"postgresql://xyx:s3cr%40t@db1:5432/films", "postgresql://xyx:***@db1:5432/films", "s3cr@t"},
      {"postgres://u:pw@h1,h2/db?target_session_attrs=any",
       "postgres://u:***@h1,h2/db?target_session_attrs=any", "pw"},
      {"postgresql:///films?host=/run/pg&password=hunter2&user=x",
       "postgresql:///films?host=/run/pg&password=***&user=x", "hunter2"},
      {"postgresql://u@h/db?pass%77ord=a%62c", "postgresql://u@h/db?pass%77ord=***", "abc"},
      {"postgresql://u:a?password=b@h/db", "postgresql://u:***@h/db", "a?password=b"},
      {"postgresql://h/db", "postgresql://h/db", ""},
      {"catalogue.sqlite", "catalogue.sqlite", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(RedactUri(r.uri), r.redacted);
    if (r.secret.empty()) continue;
    const std::string said = OneLine("failed for \"" + r.secret + "\"\n\tand more\n", r.uri);
    EXPECT_EQ(said.find(r.secret), std::string::npos) << said;
    EXPECT_EQ(said, "failed for \"***\" and more");
  }
  // A password that is part of the mask, given many times: the message must not grow with
  // each replacement.
  std::string uri = "postgresql://h/db?password=*";
  for (int i = 0; i < 200; ++i) uri += "&password=*";
  const std::string said = OneLine(std::string(1000, '*') + " x", uri);
  EXPECT_EQ(said, std::string(3000, '*') + " x");
  EXPECT_TRUE(IsPostgresUri("postgres://h"));
  EXPECT_FALSE(IsPostgresUri("postgresql.sqlite"));
}

}  // namespace
}  // namespace xyx::service
