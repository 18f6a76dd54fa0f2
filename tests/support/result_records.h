#pragma once
// Every record of a result text, in order: what the search would list, for tests to compare.

#include <string_view>
#include <vector>

#include "core/search/result_text.h"

namespace xyx::test {

inline std::vector<ResourceRecord> ParseResultText(std::string_view resultText) {
  std::vector<ResourceRecord> records;
  ResultRecordReader reader(resultText);
  ResourceRecord record;
  bool isRecord = false;
  while (reader.Next(record, isRecord)) {
    if (isRecord) records.push_back(record);
  }
  return records;
}

}  // namespace xyx::test
