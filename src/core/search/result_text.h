// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The result text of a search: one resource per line, five fields separated by "|".

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/search/separator_scanner.h"
#include "core/text/local_text.h"
#include "core/text/typed_text.h"

namespace xyx {

struct RecordView;

// Reads a decimal integer: leading blanks, one sign, digits up to the first other character;
// no digits gives 0. Saturates at the 64-bit limits.
std::int64_t ParseSize(std::string_view text);

// The five fields of one result line, in line order.
struct ResourceRecord {
  LocalText size;  // decimal byte count, as it came
  LocalText hash;
  LocalText actor;
  LocalText extra;  // not used
  LocalText name;

  // The size as a number: leading blanks, one sign, digits up to the first other character;
  // no digits gives 0. Read as 64 bits so that sizes of 2 GiB and more keep their value.
  std::int64_t SizeValue() const;
  RecordView View() const;
};

// The five fields of a result line without copies: views into the result text, or, for a field
// that holds a reference, into the reader's own buffer with the references resolved. Valid
// until the reader's next line.
struct RecordView {
  LocalView size;
  LocalView hash;
  LocalView actor;
  LocalView extra;
  LocalView name;

  std::int64_t SizeValue() const { return ParseSize(size.view()); }
};

// Takes lines from a result text: LF ends a line (one CR before it is dropped), 0x1A ends
// the line and the whole text, and line ends are looked for only at character starts.
class ResultLineReader {
 public:
  explicit ResultLineReader(LocalView text) : text_(text.view()), scanner_(text_) {}
  // The reader keeps a view: a temporary text would be gone before the first line.
  explicit ResultLineReader(LocalText&&) = delete;
  bool Next(LocalView& line);

 private:
  std::string_view text_;
  SeparatorScanner scanner_;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

// Reads lines and splits each one in the same pass: the fast path of a search's row loop.
// Every line counts, so that a caller can do its per-line work also after a skipped line.
class ResultRecordReader {
 public:
  explicit ResultRecordReader(LocalView text) : text_(text.view()), scanner_(text_) {}
  explicit ResultRecordReader(LocalText&&) = delete;
  // Steps over one line; false when no line is left. `isRecord` tells whether the line has
  // exactly five fields; then `record` holds them. The record's buffers are reused from line
  // to line, so reading costs no allocation once they are large enough.
  bool Next(ResourceRecord& record, bool& isRecord);
  // The same with views: no copy of a field that holds no reference.
  bool Next(RecordView& record, bool& isRecord);

 private:
  std::string_view text_;
  SeparatorScanner scanner_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::array<std::string, 5> resolved_;  // fields with references, resolved
};

// The record of a line with exactly five fields; nothing for any other line. Character and
// entity references in each field are resolved after the split, so "&#124;" never splits.
std::optional<ResourceRecord> SplitResultLine(LocalView line);

// Resolves &amp; &lt; &gt; &quot; &apos; &#NN; &#xNN;. A reference to a control character
// (U+0000 to U+001F, U+007F) gives a space, so that a field stays on one line. An unknown or
// malformed reference stays as it is.
LocalText ResolveXmlReferences(LocalView text);

// A resource's address, written in one place: "qvod://" size "|" hash "|" name "|".
// `append(out, field)` appends a field in the output's own form, so that the window (UTF-16 from
// its store) and the terminal (fields converted for it) write the same address.
enum class QvodField { kSize, kHash, kName };
template <typename Out, typename AppendField>
void AppendQvodAddressOf(Out& out, AppendField&& append) {
  using Unit = typename Out::value_type;
  for (const char c : std::string_view("qvod://")) out.push_back(static_cast<Unit>(c));
  append(out, QvodField::kSize);
  out.push_back(static_cast<Unit>('|'));
  append(out, QvodField::kHash);
  out.push_back(static_cast<Unit>('|'));
  append(out, QvodField::kName);
  out.push_back(static_cast<Unit>('|'));
}

// The address of a record, its fields as they came: local text (appended to `out`'s bytes).
LocalText QvodAddress(const ResourceRecord& record);
void AppendQvodAddress(const RecordView& record, std::string& out);

}  // namespace xyx
