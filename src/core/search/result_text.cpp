// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/result_text.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "core/text/encoding.h"
#include "core/text/xml_reader.h"

namespace xyx {

namespace {

// Eight ASCII digits at once (little-endian load): their value, or nothing when any byte is not
// a digit.
std::optional<std::uint64_t> EightDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native != std::endian::little) v = __builtin_bswap64(v);
  // Every byte 0x30 to 0x39: the high nibble is 3, and adding 6 does not carry into it.
  if ((v & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL ||
      ((v + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL) {
    return std::nullopt;
  }
  v -= 0x3030303030303030ULL;
  v = (v * 10) + (v >> 8);  // pairs of digits
  v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return v;
}

}  // namespace

std::int64_t ParseSize(std::string_view text) {
  // Nearly every size is a run of digits and nothing else, too short to overflow.
  if (!text.empty() && text.size() <= 18) {
    std::int64_t value = 0;
    std::size_t at = 0;
    if (text.size() >= 8) {
      if (const auto first = EightDigits(text.data())) {
        value = static_cast<std::int64_t>(*first);
        at = 8;
      }
    }
    for (; at < text.size(); ++at) {
      const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
      if (digit > 9) break;
      value = value * 10 + static_cast<std::int64_t>(digit);
    }
    if (at == text.size()) return value;
  }
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate as a negative number so that the minimum value reads exactly.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (value < (kMin + digit) / 10) {
      saturated = true;
      break;
    }
    value = value * 10 - digit;
  }
  if (saturated) return negative ? kMin : kMax;
  if (negative) return value;
  return value == kMin ? kMax : -value;
}

std::int64_t ResourceRecord::SizeValue() const {
  return ParseSize(size.view());
}

RecordView ResourceRecord::View() const {
  return {size, hash, actor, extra, name};
}

namespace {

struct ScannedLine : LineMarks {
  std::size_t start = 0;  // `end` leaves out one trailing CR
};

// Scans one line from `pos` with the text's separator scanner. Returns false when no line is
// left.
bool ScanLine(std::string_view text, SeparatorScanner& scanner, std::size_t& pos, bool& ended,
              ScannedLine& out) {
  if (ended || pos >= text.size()) return false;
  const std::size_t n = text.size();
  out.start = pos;
  scanner.ScanToLineEnd(out);
  std::size_t end = out.end;
  if (end < n && text[end] == 0x1A) {
    ended = true;
  } else {
    pos = end + 1;
  }
  // One CR before the line end goes with it; the scanner knows whether it is a character of
  // its own. The last line of a text without a line end is looked at here.
  if (end < n) {
    if (out.crBeforeEnd && end > out.start) --end;
  } else if (end > out.start && text[end - 1] == '\r' && IsCharStart(text, out.start, end - 1)) {
    --end;
  }
  out.end = end;
  return true;
}

// The "|" of a text that is one line already (LF, 0x1A and CR are ordinary bytes here).
void ScanWholeLine(std::string_view text, ScannedLine& out) {
  out.start = 0;
  out.end = text.size();
  out.bars = 0;
  out.reference = true;  // not looked for: each field is searched for "&"
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (text[i] != '|') continue;
    if (out.bars < out.barAt.size()) out.barAt[out.bars] = i;
    ++out.bars;
  }
}

// Five fields are either four "|" and a non-empty rest, or five "|" and nothing after.
bool HasFiveFields(const ScannedLine& line) {
  const std::size_t bars = line.bars;
  return (bars == 4 && line.end > line.barAt[3] + 1) ||
         (bars == 5 && line.end == line.barAt[4] + 1);
}

// Field k (0 to 4) of a line with five fields.
std::string_view Field(std::string_view text, const ScannedLine& line, std::size_t k) {
  const std::size_t from = k == 0 ? line.start : line.barAt[k - 1] + 1;
  const std::size_t to = k < line.bars ? line.barAt[k] : line.end;
  return text.substr(from, to - from);
}

// A field as it stands, or with its references resolved into `resolved`.
std::string_view FieldView(std::string_view field, bool reference, std::string& resolved) {
  if (!reference || field.find('&') == npos) return field;
  resolved = ResolveXmlReferences(LocalView(field)).str();
  return resolved;
}

bool FillRecord(std::string_view text, const ScannedLine& line,
                std::array<std::string, 5>& resolved, RecordView& record) {
  if (!HasFiveFields(line)) return false;
  LocalView* fields[] = {&record.size, &record.hash, &record.actor, &record.extra, &record.name};
  for (std::size_t k = 0; k < 5; ++k) {
    *fields[k] = LocalView(FieldView(Field(text, line, k), line.reference, resolved[k]));
  }
  return true;
}

bool FillRecord(std::string_view text, const ScannedLine& line, ResourceRecord& record) {
  if (!HasFiveFields(line)) return false;
  LocalText* fields[] = {&record.size, &record.hash, &record.actor, &record.extra, &record.name};
  for (std::size_t k = 0; k < 5; ++k) {
    const std::string_view field = Field(text, line, k);
    if (line.reference && field.find('&') != npos) {
      *fields[k] = ResolveXmlReferences(LocalView(field));
    } else {
      fields[k]->assign(LocalView(field));
    }
  }
  return true;
}

}  // namespace

bool ResultLineReader::Next(LocalView& line) {
  ScannedLine scanned;
  if (!ScanLine(text_, scanner_, pos_, ended_, scanned)) return false;
  line = LocalView(text_.substr(scanned.start, scanned.end - scanned.start));
  return true;
}

bool ResultRecordReader::Next(ResourceRecord& record, bool& isRecord) {
  ScannedLine scanned;
  if (!ScanLine(text_, scanner_, pos_, ended_, scanned)) return false;
  isRecord = FillRecord(text_, scanned, record);
  return true;
}

bool ResultRecordReader::Next(RecordView& record, bool& isRecord) {
  ScannedLine scanned;
  if (!ScanLine(text_, scanner_, pos_, ended_, scanned)) return false;
  isRecord = FillRecord(text_, scanned, resolved_, record);
  return true;
}

namespace {

// A reference's character in local text; a control character (which would split the row's one
// line wherever it is written out) as a space.
bool AppendLocalCodePoint(char32_t cp, std::string& out) {
  if (cp < 0x20 || cp == 0x7F) {
    out += ' ';
    return true;
  }
  const LocalText local = CodePointToLocal(cp);
  out += local.view();
  return !local.view().empty();
}

}  // namespace

LocalText ResolveXmlReferences(LocalView text) {
  std::string out;
  AppendXmlResolved(text.view(), XmlEncoding::kLocal, AppendLocalCodePoint, XmlMalformed::kKeep,
                    out);
  return LocalText(std::move(out));
}

std::optional<ResourceRecord> SplitResultLine(LocalView lineText) {
  const std::string_view line = lineText.view();
  // A line holds no line end, so one scan covers it whole.
  ScannedLine scanned;
  ScanWholeLine(line, scanned);
  ResourceRecord record;
  if (!FillRecord(line, scanned, record)) return std::nullopt;
  return record;
}

void AppendQvodAddress(const RecordView& record, std::string& out) {
  out.reserve(out.size() + 7 + record.size.size() + record.hash.size() + record.name.size() + 3);
  AppendQvodAddressOf(out, [&record](std::string& to, QvodField field) {
    to += (field == QvodField::kSize   ? record.size
           : field == QvodField::kHash ? record.hash
                                       : record.name)
              .view();
  });
}

LocalText QvodAddress(const ResourceRecord& record) {
  std::string address;
  AppendQvodAddress(record.View(), address);
  return LocalText(std::move(address));
}

}  // namespace xyx
