// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every record of a result text or of a search, in order: what the search would list, for tests
// to compare.

#include <string_view>
#include <vector>

#include "core/search/result_text.h"
#include "core/search/search_operation.h"

namespace xyx::test {

inline ResourceRecord ToRecord(const RecordView& view) {
  return {LocalText(view.size), LocalText(view.hash), LocalText(view.actor), LocalText(view.extra),
          LocalText(view.name)};
}

inline std::vector<ResourceRecord> ParseResultText(std::string_view resultText) {
  std::vector<ResourceRecord> records;
  ResultRecordReader reader{LocalView(resultText)};
  ResourceRecord record;
  bool isRecord = false;
  while (reader.Next(record, isRecord)) {
    if (isRecord) records.push_back(record);
  }
  return records;
}

// A search's outcome and the records it handed over (a withdrawal empties them).
struct Searched {
  SearchOutcome outcome;
  std::vector<ResourceRecord> records;
};

inline Searched SearchRecords(HttpSession& session, const SearchRequest& request) {
  Searched searched;
  searched.outcome =
      RunSearch(session, request,
                {.record = [&](const RecordView& r) { searched.records.push_back(ToRecord(r)); },
                 .reset = [&] { searched.records.clear(); }});
  return searched;
}

}  // namespace xyx::test
