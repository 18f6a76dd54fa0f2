// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the files an operator hands to the service: import files (size, hash, actor, name
// and extra, tab-separated, a line each) and remove files (one hash a line). They may hold any
// bytes, lines of any length and any number of lines: a line is read up to kMaxLineBytes and
// the rest of a longer one is passed over without being kept.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "service/outcome.h"

namespace xyx::service {

constexpr std::size_t kMaxLineBytes = 64 * 1024;

class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // The next line, without its "\n" or "\r\n"; false at the end of the input (or when it cannot
  // be read: failed()). A line longer than kMaxLineBytes comes back cut, with tooLong() true.
  bool Next(std::string& line);
  // The number of the line last returned, from 1.
  long long number() const { return number_; }
  bool tooLong() const { return tooLong_; }
  bool failed() const { return failed_; }

 private:
  bool Fill();

  std::istream& in_;
  std::string buffer_;
  std::size_t at_ = 0;
  long long number_ = 0;
  bool tooLong_ = false;
  bool failed_ = false;
  bool ended_ = false;
};

// One line of an import file, split; views into the line.
struct ImportRow {
  long long size = 0;
  std::string_view hash, actor, extra, name;
};

enum class LineKind {
  kEntry,    // a row (import file) or a hash (remove file)
  kNothing,  // a blank line or a comment ("#" first)
};

// Strict reading for an update, where a bad line refuses the whole file: four fields at least,
// a size of digits, a hash, UTF-8 text. A bad line fails with what is wrong with it.
Outcome<LineKind> ParseEntryLine(std::string_view line, ImportRow& row);

// A line of a remove file: the hash, the whole line, UTF-8 text without a tab.
Outcome<LineKind> ParseHashLine(std::string_view line, std::string_view& hash);

// The entries of an update file in turn, every line checked: an import file's rows or a remove
// file's hashes.
class UpdateFileReader {
 public:
  UpdateFileReader(std::istream& in, std::string name, bool hashes)
      : lines_(in), name_(std::move(name)), hashes_(hashes) {}
  // True at the next entry, false at the end of the file; a bad line or a read error fails
  // ("NAME: line N: why").
  Outcome<bool> Next();
  const ImportRow& row() const { return row_; }
  std::string_view hash() const { return hash_; }
  long long lines() const { return lines_.number(); }

 private:
  LineReader lines_;
  std::string name_;
  bool hashes_;
  std::string line_;
  ImportRow row_;
  std::string_view hash_;
};

}  // namespace xyx::service
