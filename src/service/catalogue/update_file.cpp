// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/update_file.h"

#include <cstring>

#include "service/catalogue/keyword.h"

namespace xyx::service {

namespace {

// Fill asks the stream for this many bytes at a time. A line longer than this is gathered over
// several fills.
constexpr std::size_t kReadBytes = 256 * 1024;

// Cuts out the field that begins at `start` and runs to the next tab or to the end of the line.
// `start` then moves past that tab, or to the line's end with `last` set. Example: "12\tab" from 0
// gives "12", start 3, last false; then "ab", start 5, last true.
std::string_view Field(std::string_view line, std::size_t& start, bool& last) {
  const std::size_t tab = line.find('\t', start);
  last = tab == std::string_view::npos;
  const std::string_view field = line.substr(start, last ? std::string_view::npos : tab - start);
  start = last ? line.size() : tab + 1;
  return field;
}

}  // namespace

// Bytes already consumed before at_ are erased first, so the buffer holds only the unread tail and
// the new read. Once a short read has set ended_, no further read is tried.
bool LineReader::Fill() {
  if (ended_) return false;
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kReadBytes);
  in_.read(buffer_.data() + had, static_cast<std::streamsize>(kReadBytes));
  const auto got = static_cast<std::size_t>(in_.gcount());
  buffer_.resize(had + got);
  // A read shorter than asked for is taken as the end of the input. bad() tells a read error apart
  // from a plain end of file.
  if (got < kReadBytes) {
    ended_ = true;
    failed_ = in_.bad();
  }
  return got > 0;
}

bool LineReader::Next(std::string& line) {
  tooLong_ = false;
  line.clear();
  for (;;) {
    const char* start = buffer_.data() + at_;
    const std::size_t have = buffer_.size() - at_;
    const void* feed = std::memchr(start, '\n', have);
    const std::size_t length =
        feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : have;
    // Up to kMaxLineBytes are kept; the rest of a longer line is only looked through.
    if (!tooLong_) {
      // One byte more than the limit is kept so that an overlong line can be noticed, and then cut
      // back. On an empty line, room is kMaxLineBytes + 1.
      const std::size_t room = kMaxLineBytes + 1 - line.size();
      line.append(start, std::min(length, room));
      if (line.size() > kMaxLineBytes) {
        tooLong_ = true;
        line.resize(kMaxLineBytes);
      }
    }
    if (feed) {
      at_ += length + 1;
      break;
    }
    // No newline is left in the buffer, so all of it counts as consumed and more is read. The line
    // goes on across the fill.
    at_ = buffer_.size();
    if (!Fill()) {
      // At the end of the input with nothing gathered there is no further line. A last line
      // without "\n" is still returned.
      if (line.empty() && !tooLong_ && length == 0) return false;
      break;
    }
  }
  ++number_;
  // "\r" is only dropped from a line kept whole, since the last byte of a cut line is not the
  // line's end.
  if (!tooLong_ && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

namespace {

// Text that is not UTF-8 would go out in replies that say they are UTF-8 (NUL counts as not:
// PostgreSQL's text cannot hold it).
constexpr std::string_view kNotText = "not UTF-8 text";

}  // namespace

// A blank line or a "#" line is skipped before the text check, so a comment is never refused.
Outcome<LineKind> ParseEntryLine(std::string_view line, ImportRow& row) {
  if (line.empty() || line[0] == '#') return LineKind::kNothing;
  if (!IsCatalogueText(line)) return Fail(std::string(kNotText));
  std::size_t at = 0;
  bool last = false;
  std::string_view fields[5];
  int count = 0;
  while (count < 5 && !last) fields[count++] = Field(line, at, last);
  if (count < 4) {
    return Fail("fewer than 4 tab-separated fields (size, hash, actor, name)");
  }
  const std::string_view size = fields[0];
  // At most 18 digits keeps the size below 10^18, within long long, so the digit loop below cannot
  // overflow.
  if (size.empty() || size.size() > 18 ||
      size.find_first_not_of("0123456789") != std::string_view::npos) {
    return Fail("the size is not a number of 1 to 18 digits");
  }
  if (fields[1].empty()) {
    return Fail("no hash");
  }
  row.size = 0;
  // Built digit by digit: "407" gives ((0*10+4)*10+0)*10+7 = 407.
  for (char c : size) row.size = row.size * 10 + (c - '0');
  row.hash = fields[1];
  row.actor = fields[2];
  row.name = fields[3];
  // Fields after the fifth are left out, as the import leaves them out.
  row.extra = count == 5 ? fields[4] : std::string_view("0");
  return LineKind::kEntry;
}

Outcome<LineKind> ParseHashLine(std::string_view line, std::string_view& hash) {
  if (line.empty() || line[0] == '#') return LineKind::kNothing;
  if (!IsCatalogueText(line)) return Fail(std::string(kNotText));
  if (line.find('\t') != std::string_view::npos) {
    return Fail("a tab: a line holds one hash and nothing else");
  }
  hash = line;
  return LineKind::kEntry;
}

Outcome<bool> UpdateFileReader::Next() {
  // Blank lines and comments are read past. The first entry returns true; the first bad line ends
  // the whole read with its line number.
  while (lines_.Next(line_)) {
    const Outcome<LineKind> kind =
        lines_.tooLong() ? Fail("longer than " + std::to_string(kMaxLineBytes) + " bytes")
        : hashes_        ? ParseHashLine(line_, hash_)
                         : ParseEntryLine(line_, row_);
    if (!kind)
      return Fail(name_ + ": line " + std::to_string(lines_.number()) + ": " + kind.reason());
    if (*kind == LineKind::kEntry) return true;
  }
  // Running out of lines is either the end of the file or a read error, told apart by failed().
  if (lines_.failed()) {
    return Fail(name_ + ": cannot be read after line " + std::to_string(lines_.number()));
  }
  return false;
}

}  // namespace xyx::service
