// What the user is told when a writer refuses (GBK, for the prompt box).
#pragma once

#include <string>

#include "engine/modify.h"
#include "engine/rebuild.h"

// A refusal of the bulk modification while `mode` is chosen: the mode's
// own message for an input it does not take. `row`: the data row (from 1)
// that a StepMissing refusal names.
std::string LevelRefusalMessage(Refusal refusal, ModifyMode mode, ScriptForm form, int row = 0);
// A refusal of the static rebuild of a script without level data.
std::string StaticRefusalMessage(Refusal refusal);
// A level range that is not one to modify (empty for RangeCheck::Fine).
std::string LevelRangeMessage(RangeCheck check);

// What a refused save of a side window tells: the second and third line of
// its prompt.
struct RefusalLines {
  std::string message;
  std::string note;
};
RefusalLines HeaderRefusalLines(Refusal refusal);
RefusalLines MasteryRefusalLines(Refusal refusal);
