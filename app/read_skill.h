// Reading the script in 编辑框1 into the skill model, and releasing it.
//
// A read fills the name and class, enables the read-type radios of the
// data sets the script offers and, for a script without level data, shows
// its static data; the level grid stays empty until a data set is chosen
// (data_set.h). What it finds of the skill puts the editor into "释放数据"
// (editor_state.h).
#pragma once

#include <initializer_list>
#include <string_view>

#include "app/typed_values.h"

namespace app {

// 读取按钮's action: while no skill is held it detects the script's form
// and reads it (LoadSkill), or shows "只支持SuperPVF和PVFTool解密的数据格式！"
// and changes nothing; while one is held it releases it (ReleaseSkillData).
// Missing sections are reported only while g_reportMissingData is set.
void ReadOrReleaseSkill();

// The read proper, once g_scriptFormat holds the form.
void LoadSkill();

// The quiet re-read after a write into the script: the caller has released
// the skill and cleared g_reportMissingData. Reads 编辑框1 again, then
// chooses the remembered data set (g_readType) and mode (g_modifyMode)
// again where the new script still offers them.
void ReloadSkillAndRestoreSelection();

// What every write does once its new text is in 编辑框1: releases the
// skill and reads 编辑框1 again quietly, choosing the remembered data set
// and mode again, and shows the page the user had (when the table read
// again has it) and the level range he chose. The values typed into the
// grids other than the `saved` ones are put back (typed_values.h); a range
// chosen that no longer fits the table is named with what could not be put
// back (kLevelRangeName).
void ReleaseAndReadAgain(std::initializer_list<ValueGrid> saved);
inline constexpr std::string_view kLevelRangeName = "等级区间";

// 读取按钮 of MainWindow: reads the script in 编辑框1, telling the user
// what it lacks, or releases the skill held, once the user let go of the
// values typed into the grids, if any.
void OnReadButtonClicked();

}  // namespace app
