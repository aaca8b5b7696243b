/*
 * Checks a typed level range against the loaded level table and lists the levels it names;
 * refusals are tried in order: a bound that is not an integer, then reversed bounds, then a range
 * holding no level.
 */
#include "engine/modify.h"

#include <algorithm>

#include "engine/text.h"
#include "engine/typed_number.h"

namespace {

bool IsIntegerText(std::string_view text) {
  const TypedNumber n = ReadTypedNumber(text);
  // The text must read as an integer and also pass AsInt32.
  return n.kind == TypedKind::Integer && AsInt32(n.value);
}

}  // namespace

LevelRange ReadLevelRange(std::string_view lowText, std::string_view highText, int valuesPerLevel,
                          int levelCount) {
  LevelRange range{TextToInt(lowText), TextToInt(highText), RangeCheck::Fine};
  if (!IsIntegerText(lowText) || !IsIntegerText(highText)) {
    range.check = RangeCheck::NotInteger;
  } else if (range.high < range.low) {
    range.check = RangeCheck::Reversed;
  } else if (valuesPerLevel > 0 && std::max(range.low, 1) > std::min(range.high, levelCount)) {
    // Low 0 and high 3 over 5 levels give 1 ≤ 3, which is fine; low 6 gives 6 > 5, which is
    // refused.
    range.check = RangeCheck::OutsideLevels;
  }
  return range;
}

std::string LevelRangeList(int levelCount, int low, int high) {
  std::string list;
  for (int level = 1; level <= levelCount; ++level) {
    if (level >= low && level <= high) list += "[" + IntToText(level) + "]";
  }
  return list;
}
