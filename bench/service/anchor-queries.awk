# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Turns one keyword a line into the SQL the service runs for it (sqlite_catalogue.cpp), for the sqlite3
# shell: for three letters or digits or more, the lists of the vocabulary's words that contain
# them (found by their suffixes); for other keywords of three characters or more the trigram index; a LIKE scan for fewer.
#   awk -v limit=1000 -f anchor-queries.awk keywords.txt | sqlite3 catalogue.sqlite
BEGIN {
  print "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-2048;"
}
{
  keyword = $0
  quoted = keyword; gsub(/'/, "''", quoted)
  # Characters, not bytes: UTF-8 continuation bytes do not start one.
  chars = 0
  for (i = 1; i <= length(keyword); i++) {
    c = substr(keyword, i, 1)
    if (c < "\200" || c >= "\300") chars++
  }
  if (chars >= 3 && keyword ~ /^[0-9A-Za-z]+$/) {
    printf "SELECT id, size, hash, actor, extra, name FROM films WHERE id IN (SELECT entry FROM word_entries WHERE word IN (SELECT word FROM word_suffixes WHERE suffix >= '%s' AND suffix < '%s{')) AND id > 0 ORDER BY id LIMIT %d;\n", tolower(keyword), tolower(keyword), limit
  } else if (chars >= 3) {
    phrase = quoted; gsub(/"/, "\"\"", phrase)
    printf "SELECT id, size, hash, actor, extra, name FROM films WHERE id IN (SELECT rowid FROM films_fts WHERE films_fts MATCH '\"%s\"') AND id > 0 ORDER BY id LIMIT %d;\n", phrase, limit
  } else {
    like = quoted; gsub(/[\\%_]/, "\\\\&", like)
    printf "SELECT id, size, hash, actor, extra, name FROM films WHERE (name LIKE '%%%s%%' ESCAPE '\\' OR actor LIKE '%%%s%%' ESCAPE '\\') AND id > 0 ORDER BY id LIMIT %d;\n", like, like, limit
  }
}
