// The checks of a bulk modification before its rebuild: the typed level
// range and the levels it names, and the level-1 bases of the increment
// mode.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/modify.h"
#include "engine/rebuild.h"
#include "platform/gbk.h"

namespace {

using platform::Gbk;
using Cells = std::vector<std::string>;

// ---- Level range ----------------------------------------------------------------

struct RangeCase {
  const char* low;  // UTF-8, as typed
  const char* high;
  int perLevel;  // 0: no table loaded
  int levelCount;
  RangeCheck check;
  int lowRead;  // the bounds as read, also when refused
  int highRead;
};

TEST(LevelRange, Checks) {
  using R = RangeCheck;
  const RangeCase cases[] = {
      {"1", "10", 2, 10, R::Fine, 1, 10},
      {"3", "3", 2, 10, R::Fine, 3, 3},
      {" 2 ", "１０", 2, 10, R::Fine, 2, 10},
      // Reaching past either end still holds levels of the table.
      {"0", "999", 2, 10, R::Fine, 0, 999},
      {"-5", "1", 2, 10, R::Fine, -5, 1},
      {"10", "12", 2, 10, R::Fine, 10, 12},
      {"5", "3", 2, 10, R::Reversed, 5, 3},
      {"5", "3", 0, 0, R::Reversed, 5, 3},
      {"11", "20", 2, 10, R::OutsideLevels, 11, 20},
      {"-3", "0", 2, 10, R::OutsideLevels, -3, 0},
      // A table without one whole level has no level to name.
      {"1", "1", 2, 0, R::OutsideLevels, 1, 1},
      {"0", "5", 2, 0, R::OutsideLevels, 0, 5},
      // Before a table is loaded any ordered range will do.
      {"11", "20", 0, 0, R::Fine, 11, 20},
      {"", "10", 2, 10, R::NotInteger, 0, 10},
      {"1", "1.5", 2, 10, R::NotInteger, 1, 1},
      {"1", "5级", 2, 10, R::NotInteger, 1, 5},
      {"1", "2147483648", 2, 10, R::NotInteger, 1, 2147483647},
      // A bad bound is told before an order that depends on it.
      {"abc", "-1", 2, 10, R::NotInteger, 0, -1},
  };
  for (const RangeCase& c : cases) {
    const LevelRange r = ReadLevelRange(Gbk(c.low), Gbk(c.high), c.perLevel, c.levelCount);
    SCOPED_TRACE(std::string(c.low) + " .. " + c.high + " of " + std::to_string(c.levelCount));
    EXPECT_EQ(r.check, c.check);
    EXPECT_EQ(r.low, c.lowRead);
    EXPECT_EQ(r.high, c.highRead);
  }
}

TEST(LevelRange, LevelsNamed) {
  const struct {
    int levelCount;
    int low;
    int high;
    const char* list;
  } cases[] = {
      {5, 2, 4, "[2][3][4]"},
      {5, 1, 1, "[1]"},
      {5, 0, 999, "[1][2][3][4][5]"},
      {12, 9, 11, "[9][10][11]"},
      {5, 6, 9, ""},
      {5, 4, 2, ""},
      {0, 1, 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelRangeList(c.levelCount, c.low, c.high), c.list)
        << c.low << " .. " << c.high << " of " << c.levelCount;
  }
}

// ---- Increment bases ---------------------------------------------------------------

struct StepCase {
  const char* name;
  ScriptForm form;
  Cells levelOne;  // the stored level-1 values
  Cells inputs;    // the steps
  Cells bases;
  std::optional<int> without;  // the first base typed over without a step
};

TEST(IncrementBases, TypedOverWithoutAStep) {
  const ScriptForm S = ScriptForm::Sp;
  const ScriptForm P = ScriptForm::Pt;
  const StepCase cases[] = {
      {"untouched", S, {"[@02]10", "[@02]100"}, {"5", ""}, {"10", "100"}, std::nullopt},
      {"typed with its step", S, {"[@02]10", "[@02]100"}, {"5", ""}, {"20", "100"}, std::nullopt},
      {"typed without", S, {"[@02]10", "[@02]100"}, {"5", ""}, {"10", "90"}, 1},
      {"blank step", P, {"10", "100"}, {" ", "5"}, {"11", "100"}, 0},
      {"decimal as shown", S, {"[@04]0.5", "[@02]1"}, {"", "5"}, {"[@04]0.5", "1"}, std::nullopt},
      {"pt as stored", P, {"010", "1"}, {"", ""}, {"010", "1"}, std::nullopt},
      {"pt read alike is not alike", P, {"010", "1"}, {"", ""}, {"10", "1"}, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelTable table;
    table.valuesPerLevel = static_cast<int>(c.levelOne.size());
    table.levelCount = 1;
    table.values = c.levelOne;
    EXPECT_EQ(BaseWithoutStep(c.form, table, {1, 1, c.inputs, c.bases}), c.without);
  }
}

}  // namespace
