// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the terminal program prints rows: as they arrive, as an aligned table with the count, as
// TSV or as JSON Lines, in UTF-8 whatever the locale, with nothing from the service that a
// terminal would take for a command.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/result_text.h"

namespace xyx::cli {

enum class RowFormat { Table, Tsv, Json };

struct PrintOptions {
  RowFormat format = RowFormat::Table;
  std::size_t limit = SIZE_MAX;  // rows printed at most; the count and the addresses cover all
  bool addresses = false;        // keep every row's address for an export
  bool sources = false;          // a last column (or "sources" in JSON) naming the services
};

// Output gathers in a buffer that goes out with Flush, so a pause of the service shows the rows
// that came before it at once.
class RowPrinter {
 public:
  explicit RowPrinter(PrintOptions options) : options_(options) {}

  // One row; `sources` names the services that had it (with PrintOptions::sources).
  void Add(const RecordView& record, const std::vector<std::string>& sources = {});
  // The rows so far are withdrawn: the reply is read anew under another encoding. Whatever
  // went out already cannot be taken back; the reader is told, and the rows follow again.
  void Restart();
  void Flush();
  // The table's last line: the count of every row.
  void Finish();

  std::size_t count() const { return count_; }
  // Every row's address as an export writes them (with PrintOptions::addresses).
  const std::string& AddressList() const { return addressList_; }

 private:
  struct TableRow {
    std::string name, size, actor, sources;
  };
  void PrintTable();

  PrintOptions options_;
  std::size_t count_ = 0;    // rows that arrived
  std::size_t printed_ = 0;  // rows printed, within the limit
  std::string address_;
  std::string addressList_;
  std::string out_;
  std::vector<TableRow> waiting_;
  bool headed_ = false;
  bool ended_ = false;
  std::size_t nameWidth_ = 0;
  std::size_t sizeWidth_ = 0;
  std::size_t actorWidth_ = 0;
};

// Terminal columns of a UTF-8 text: East Asian wide characters take two.
std::size_t DisplayWidth(std::string_view text);

}  // namespace xyx::cli
