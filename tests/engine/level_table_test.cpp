// The level table as the readers make it from the cut copy of a data set,
// and the page that column 0 shows for each of its levels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/level_table.h"
#include "engine/script_form.h"

namespace {

using Cells = std::vector<std::string>;

// An SP [level info] block around `lines` (the count line first).
std::string Sp(const Cells& lines) {
  std::string block = "[@05][level info]";
  for (const std::string& line : lines) block += "\r\n" + line;
  return block + "\r\n[@05][/level info]";
}

struct TableCase {
  const char* name;
  ScriptForm form;
  std::string levelInfo;  // as the cutter gives it
  int perLevel;
  int levelCount;
  int gridRows;
  Cells values;
  std::vector<Cells> pages;  // column 0 of each level's page
};

TEST(LevelTable, ReadAndPaged) {
  const ScriptForm S = ScriptForm::Sp;
  const ScriptForm P = ScriptForm::Pt;
  // clang-format off
  const TableCase cases[] = {
      {"sp", S, Sp({"[@02]2", "[@02]5", "[@02]6", "[@02]7", "[@02]8"}), 2, 2, 2,
       {"[@02]5", "[@02]6", "[@02]7", "[@02]8"}, {{"5", "6"}, {"7", "8"}}},
      {"pt", P, "2\t5\t6\t7\t8\t", 2, 2, 2, {"5", "6", "7", "8"}, {{"5", "6"}, {"7", "8"}}},
      // An incomplete last level is never paged; SP forgets its values.
      {"sp incomplete last level", S, Sp({"[@02]2", "[@02]5", "[@02]6", "[@02]7"}), 2, 1, 2,
       {"[@02]5", "[@02]6"}, {{"5", "6"}}},
      {"pt incomplete last level", P, "2\t5\t6\t7\t", 2, 1, 2, {"5", "6", "7"}, {{"5", "6"}}},
      {"sp fewer values than a level", S, Sp({"[@02]3", "[@02]5", "[@02]6"}), 3, 0, 2, {}, {}},
      {"pt fewer values than a level", P, "3\t5\t6\t", 3, 0, 2, {"5", "6"}, {}},
      // A count far beyond the values sizes nothing by it.
      {"pt absurd count", P, "2000000000\t5\t6\t", 2000000000, 0, 2, {"5", "6"}, {}},
      // Count 0, below 0, not a number, blank or missing: no level.
      {"sp count 0", S, Sp({"[@02]0", "[@02]5", "[@02]6"}), 0, 0, 0, {}, {}},
      {"pt count 0", P, "0\t5\t6\t", 0, 0, 0, {"5", "6"}, {}},
      {"sp count below 0", S, Sp({"[@02]-2", "[@02]5", "[@02]6"}), 0, 0, 0, {}, {}},
      {"sp count not a number", S, Sp({"[@02]x", "[@02]5", "[@02]6"}), 0, 0, 0, {}, {}},
      {"pt count not a number", P, "x\t5\t6\t", 0, 0, 0, {"5", "6"}, {}},
      {"sp blank count line", S, Sp({"", "[@02]2", "[@02]5", "[@02]6"}), 0, 0, 0, {}, {}},
      {"pt without a separator", P, "2", 0, 0, 0, {}, {}},
      {"pt empty", P, "", 0, 0, 0, {}, {}},
      // The count is read as the engine reads integers.
      {"pt full-width count", P, "\xA3\xB2\t5\t6\t", 2, 1, 2, {"5", "6"}, {{"5", "6"}}},
      {"pt count and bars", P, "2|5|6|", 2, 1, 2, {"5", "6"}, {{"5", "6"}}},
      // Values as they stand: an empty one keeps its place; SP pages drop
      // only the first "[@02]" of a value.
      {"pt empty value", P, "2\t\t6\t", 2, 1, 2, {"", "6"}, {{"", "6"}}},
      {"sp other markers", S, Sp({"[@02]2", "[@04]0.5", "[@02][@02]6"}), 2, 1, 2,
       {"[@04]0.5", "[@02][@02]6"}, {{"[@04]0.5", "[@02]6"}}},
      {"pt markers are values", P, "1\t[@02]5\t", 1, 1, 1, {"[@02]5"}, {{"[@02]5"}}},
  };
  // clang-format on
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool sp = c.form == ScriptForm::Sp;
    const LevelTableRead t = sp ? ReadLevelTableSp(c.levelInfo) : ReadLevelTablePt(c.levelInfo);
    EXPECT_EQ(t.valuesPerLevel, c.perLevel);
    EXPECT_EQ(t.levelCount, c.levelCount);
    EXPECT_EQ(t.gridRows, c.gridRows);
    EXPECT_EQ(t.values, c.values);
    ASSERT_EQ(t.rows.size(), c.pages.size());
    for (std::size_t level = 0; level < t.rows.size(); ++level) {
      EXPECT_EQ(LevelPageCells(t.rows[level], t.valuesPerLevel, sp), c.pages[level])
          << "level " << level + 1;
    }
  }
}

}  // namespace
