// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "row_printer.h"

#include <cstdio>
#include <iostream>

#include "core/results/export.h"
#include "core/search/size_text.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"
#include "json_lines.h"

namespace xyx::cli {

std::size_t DisplayWidth(std::string_view s) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    char32_t cp = c;
    if (c >= 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2;
      cp = c & 0x1F;
    }
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += len;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

namespace {

std::string Pad(const std::string& s, std::size_t width) {
  const std::size_t w = DisplayWidth(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

}  // namespace

namespace {

// A field from the service as the terminal gets it: control characters would be commands to
// it (a title, a cleared screen, the clipboard), and in TSV tabs and line ends would break the
// line, so they become spaces there.
std::string Shown(LocalView field, bool tsv) {
  return TerminalText(LocalToUtf8(field), tsv).str();
}

std::string Joined(const std::vector<std::string>& names, bool tsv) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += TerminalText(Utf8View(name), tsv).str();
  }
  return joined;
}

}  // namespace

void RowPrinter::Add(const RecordView& record, const std::vector<std::string>& sources) {
  ++count_;
  // The whole address is wanted for an export and in JSON; TSV writes it from its fields.
  const bool json = options_.format == RowFormat::Json;
  if (options_.addresses || json) {
    address_.clear();
    AppendQvodAddress(record, address_);
  }
  if (options_.addresses) AppendAddressLine(addressList_, LocalView(address_));
  if (printed_ >= options_.limit) return;
  ++printed_;
  const std::string sizeText = SizeText(static_cast<double>(record.SizeValue()));
  const bool tsv = options_.format == RowFormat::Tsv;
  if (json) {
    // Fields as they are: the JSON writer escapes what a terminal or a parser could trip on.
    const auto utf8 = [](LocalView field) { return LocalToUtf8(field).str(); };
    out_ += JsonLine({.name = utf8(record.name),
                      .size = record.SizeValue(),
                      .sizeText = sizeText,
                      .actor = utf8(record.actor),
                      .hash = utf8(record.hash),
                      .address = utf8(LocalView(address_)),
                      .sources = options_.sources ? &sources : nullptr});
    return;
  }
  const std::string name = Shown(record.name, tsv);
  const std::string actor = Shown(record.actor, tsv);
  const std::string from = options_.sources ? Joined(sources, tsv) : std::string();
  if (tsv) {
    out_ += name;
    out_ += '\t';
    out_ += sizeText;
    out_ += '\t';
    out_ += actor;
    // The address is its fields between ASCII separators: the name is not converted twice.
    out_ += '\t';
    AppendQvodAddressOf(out_, [&](std::string& to, QvodField field) {
      if (field == QvodField::kName) {
        to += name;
      } else {
        to += Shown(field == QvodField::kSize ? record.size : record.hash, true);
      }
    });
    if (options_.sources) out_ += '\t' + from;
    out_ += '\n';
    return;
  }
  waiting_.push_back({name, sizeText, actor, from});
}

void RowPrinter::Restart() {
  out_.clear();
  waiting_.clear();
  addressList_.clear();
  if (count_ > 0) {
    std::cerr << "xiyingxia-cli: the reply is read anew in another encoding; the rows follow "
                 "again from the first\n";
  }
  count_ = printed_ = 0;
}

void RowPrinter::Flush() {
  if (options_.format == RowFormat::Table) PrintTable();
  if (out_.empty()) return;
  std::fwrite(out_.data(), 1, out_.size(), stdout);
  std::fflush(stdout);
  out_.clear();
}

void RowPrinter::Finish() {
  if (options_.format != RowFormat::Table) return;
  ended_ = true;
  PrintTable();
  out_ += "已找到 " + std::to_string(count_) + " 条快播资源\n";
  Flush();
}

// The columns are as wide as the widest name and size of the first rows; a longer one later
// pushes its line's other columns right rather than being cut.
void RowPrinter::PrintTable() {
  if (!headed_) {
    if (waiting_.empty() && !ended_) return;
    headed_ = true;
    nameWidth_ = DisplayWidth("资源");
    sizeWidth_ = DisplayWidth("大小");
    actorWidth_ = DisplayWidth("演员");
    for (const TableRow& row : waiting_) {
      nameWidth_ = std::max(nameWidth_, DisplayWidth(row.name));
      sizeWidth_ = std::max(sizeWidth_, DisplayWidth(row.size));
      actorWidth_ = std::max(actorWidth_, DisplayWidth(row.actor));
    }
    out_ += Pad("资源", nameWidth_) + "  " + Pad("大小", sizeWidth_) + "  ";
    out_ += options_.sources ? Pad("演员", actorWidth_) + "  来源\n" : std::string("演员\n");
  }
  for (const TableRow& row : waiting_) {
    const std::size_t width = DisplayWidth(row.size);
    out_ += Pad(row.name, nameWidth_) + "  " +
            std::string(width < sizeWidth_ ? sizeWidth_ - width : 0, ' ') + row.size + "  ";
    out_ += options_.sources ? Pad(row.actor, actorWidth_) + "  " + row.sources : row.actor;
    out_ += '\n';
  }
  waiting_.clear();
}

}  // namespace xyx::cli
