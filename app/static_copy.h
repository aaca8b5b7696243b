// The static values of the skill in 静态表格, labelled in 静态类型标签
// (engine/static_data.h), and 变换按钮 that switches between the dungeon and
// the arena copy.
//
// Each loader reads g_scriptText, sets 静态类型标签 to its copy's name first,
// appends one row per value (column 0) and keeps the copy's values in
// g_staticDataText. On success g_staticDataShown is set and the editor
// holds the skill (HoldSkill); on failure g_staticDataShown is cleared, the
// loader's message is shown only while g_reportMissingData is set, and the
// editor stays in the state it was in.
// The loaders append rows without emptying 静态表格 first.
#pragma once

namespace app {

// The first block, labelled "通用"; "技能没有静态数据！" when it is missing.
void LoadCommonStaticDataSp();
void LoadCommonStaticDataPt();
// The first block, labelled "地下城"; "技能没有[地下城]静态数据！".
void LoadDungeonStaticDataSp();
void LoadDungeonStaticDataPt();
// The block inside [pvp] .. [/pvp], labelled "决斗场"; "技能没有[决斗场]静态数据！".
void LoadPvpStaticDataSp();
void LoadPvpStaticDataPt();

// Enables 变换按钮 for the script that 编辑框1 holds now, which the read or
// the common data set has just cut its dungeon copy from.
void OfferStaticSwitch();
// Takes 变换按钮 back (disabled) when the text of 编辑框1 is no longer the
// one it was offered for (typed, pasted, picked, dropped, cleared or
// written since): the switch loads the other copy of the text read, which
// must not lock the box over another text under that skill's name.
void WithdrawStaticSwitchOnceTextChanged();

// 变换按钮 of MainWindow: shows the other static copy, once the user let
// go of the values typed into 静态表格, if any (typed_values.h).
void OnSwitchButtonClicked();

}  // namespace app
