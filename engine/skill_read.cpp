/*
 * Outlines a script by counting its [level info] and [static data] blocks; one level block is
 * offered as the first set inside the dungeon tags, the second inside the arena tags, else the
 * third.
 */
#include "engine/skill_read.h"

#include "engine/blocks.h"
#include "engine/text.h"

namespace {

OfferedDataSets OfferedByLevelBlocks(std::string_view script, int levelBlocks) {
  // Several level blocks offer the first two sets.
  if (levelBlocks > 1) return {true, true, false};
  if (levelBlocks < 1) return {};
  const int block = FindText(script, "[level info]");
  // Positions are 1-based and -1 when absent, so each must be above 0; the open and close tags are
  // sought case-insensitively.
  auto inside = [&](std::string_view open, std::string_view close) {
    const int a = FindText(script, open, 1, true);
    const int b = FindText(script, close, 1, true);
    return block > 0 && a > 0 && b > 0 && a < block && block < b;
  };
  if (inside("[dungeon]", "[/dungeon]")) return {true, false, false};
  if (inside(kPtPvpOpen, kPtPvpClose)) return {false, true, false};
  return {false, false, true};
}

}  // namespace

ScriptOutline OutlineScript(std::string_view script) {
  ScriptOutline outline;
  outline.levelBlocks = CountOccurrences(script, "[level info]");
  outline.offered = OfferedByLevelBlocks(script, outline.levelBlocks);
  outline.staticBlocks = CountOccurrences(script, "[static data]");
  return outline;
}
