// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/locate.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/text/encoding.h"

namespace xyx {
namespace {

// Rows of name, size text, actor and address, in UTF-8 for readability.
class FakeRows : public LocateRows {
 public:
  // current is the selected row index; the cases pass -1 when nothing is selected.
  FakeRows(std::vector<std::array<const char*, 4>> rows, int current)
      : rows_(std::move(rows)), current_(current) {}

  int CurrentRow() override { return current_; }
  int RowCount() override {
    // Counted so the tests can require that LocateNextRow asks for the row count only once per
    // search.
    ++countReads;
    return static_cast<int>(rows_.size());
  }
  // Records every (row, column) read and returns empty text for rows out of range. Otherwise it
  // converts the UTF-8 cell to local text and then to UTF-16. The returned view points into cell_,
  // so it is valid only until the next call.
  std::u16string_view CellText(int row, int column) override {
    read.push_back({row, column});
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    cell_ = LocalToUtf16(Utf8ToLocalText(
        Utf8View(rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])));
    return cell_;
  }
  // Counts the rows the search reported as not matching.
  void RowMissed() override { ++missed; }

  std::vector<std::pair<int, int>> read;
  int countReads = 0;
  int missed = 0;

 private:
  std::vector<std::array<const char*, 4>> rows_;
  int current_;
  std::u16string cell_;
};

// Columns are name, size, actor and address. Only the name (0) and the actor (2) may be searched.
const std::vector<std::array<const char*, 4>> kRows = {
    {"Sea Story", "1 GB", "Anna", "qvod://1|A|sea.rmvb|"},          // 0
    {"功夫 第3集", "700 MB", "周星驰", "qvod://2|B|kungfu.rmvb|"},  // 1
    {"abc.def", "2 GB", "nobody", "qvod://3|C|sky.rmvb|"},          // 2
    {"Blue SKY", "5 GB", "Bob", "qvod://4|D|x.rmvb|"},              // 3
    {"a-b", "ac", "abbc", "qvod://5|E|abc.rmvb|"},                  // 4
};

// current is the selected row, or -1 for none. found is the row expected, or -1 when nothing
// matches.
struct Case {
  const char* name;
  const char* text;
  int current;
  int found;
};

class LocateTest : public ::testing::TestWithParam<Case> {};

TEST_P(LocateTest, FindsTheNextRowByNameOrActor) {
  const Case& c = GetParam();
  FakeRows rows(kRows, c.current);
  // The search text is handed over in the local encoding.
  EXPECT_EQ(LocateNextRow(Utf8ToLocalText(Utf8View(c.text)).str(), rows), c.found);
  EXPECT_EQ(rows.countReads, 1);
  for (const auto& [row, column] : rows.read) {
    EXPECT_TRUE(column == 0 || column == 2) << column;
    // The search starts below the current row and wraps, skipping that row. With "s" from row 0,
    // rows 1 and 2 contain no s in name or actor, and "Blue SKY" in row 3 matches ignoring case.
    EXPECT_NE(row, c.current) << "the current row is never tested";
  }
}

// Worked case "b" from row 4: the search wraps to row 0 ("Sea Story", "Anna") and row 1, neither
// of which matches. It stops at row 2, where "abc.def" holds a b, so 2 is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateTest,
    ::testing::Values(
        Case{"NoSelectionStartsAtTheTop", "sky", -1, 3}, Case{"NextBelowTheCurrentRow", "s", 0, 3},
        Case{"WrapsToTheTop", "sea|sky", 3, 0},
        Case{"FromTheLastRowTheSecondPassCoversTheRest", "b", 4, 2},
        Case{"OnlyTheCurrentRowMatches", "kungfu", 1, -1},
        Case{"OnlyTheCurrentRowMatchesByName", "功夫", 1, -1}, Case{"ActorOnly", "周星驰", -1, 1},
        Case{"SizeAndAddressAreNotTested", "700 MB", -1, -1},
        Case{"AddressNotTested", "qvod", -1, -1}, Case{"CaseIgnored", "BLUE sky", -1, 3},
        Case{"StarSpansCharacters", "S*y", -1, 0}, Case{"LeadingStar", "*KY", 0, 3},
        Case{"QuestionMarkMatchesOne", "a?c", -1, 2},
        Case{"QuestionMarkIsAtMostOneCharacter", "a?c", 2, -1}, Case{"DotIsItself", "c.d", -1, 2},
        Case{"DotIsOnlyItself", "a.b", -1, -1}, Case{"ParenthesisIsItself", "(", -1, -1},
        Case{"EmptyAlternativeMatchesAll", "nothing|", 2, 3},
        Case{"EmptyTextMatchesTheNextRow", "", 1, 2},
        Case{"EmptyTextFromTheLastRowWraps", "", 4, 0},
        Case{"HintTextIsSearchedLikeAnyText", "这里输入电影或演员名称", -1, -1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An empty list yields -1 without reading a single cell.
TEST(LocateScanTest, EmptyListFindsNothing) {
  FakeRows rows({}, -1);
  EXPECT_EQ(LocateNextRow("", rows), -1);
  EXPECT_TRUE(rows.read.empty());
}

// The name is read first, and the actor only when the name does not match. RowMissed is called
// once for each row that fails both. Rows 0 to 2 fail before "Bob" matches row 3's actor, giving
// three misses.
TEST(LocateScanTest, EveryRowThatDoesNotPassLetsEventsRunAndTheActorIsReadOnlyAfterAMiss) {
  FakeRows rows(kRows, -1);
  EXPECT_EQ(LocateNextRow("Bob", rows), 3);
  EXPECT_EQ(rows.missed, 3);
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 2}, {1, 0}, {1, 2},
                                                     {2, 0}, {2, 2}, {3, 0}, {3, 2}};
  EXPECT_EQ(rows.read, expected);
  FakeRows byName(kRows, -1);
  EXPECT_EQ(LocateNextRow("Sea", byName), 0);
  // Row 0 matches by name, so its actor cell is never read.
  EXPECT_EQ(byName.read, (std::vector<std::pair<int, int>>{{0, 0}}));
}

}  // namespace
}  // namespace xyx
