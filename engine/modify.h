// The checks of a bulk modification that come before its rebuild
// (rebuild.h): the level range typed into the two range edits and the
// list of levels it names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/rebuild.h"

// What is wrong with a typed level range.
enum class RangeCheck {
  Fine,
  NotInteger,     // a bound that is empty or not an integer
  Reversed,       // the high bound below the low one
  OutsideLevels,  // no level of the loaded table between them
};

struct LevelRange {
  std::int32_t low = 0;  // each bound read as an integer, also when refused
  std::int32_t high = 0;
  RangeCheck check = RangeCheck::Fine;
};

// The range of `lowText` .. `highText` over a table of `levelCount` levels
// (`valuesPerLevel` 0: no table loaded, which any ordered range fits; a
// table without one whole level fits none, as no input could change it).
LevelRange ReadLevelRange(std::string_view lowText, std::string_view highText, int valuesPerLevel,
                          int levelCount);

// "[L]" for every level L of a table of `levelCount` levels within
// `low` .. `high`, ascending; empty when none is.
std::string LevelRangeList(int levelCount, int low, int high);
