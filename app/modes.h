// The four modification modes of the level grid: 增加 (add), 赋值 (set, the
// radio's caption is "等于"), 递增 (increment) and 倍率 (multiply).
#pragma once

#include <string_view>

#include "engine/rebuild.h"

namespace app {

// The header row of the value grids as the editor starts with them: the
// values as read and the user's new values (UTF-8).
inline constexpr std::string_view kGridHeaderAsRead = "技能原数值";
inline constexpr std::string_view kGridHeaderNewValue = "修改的数值";

// Writes the header row of 数据表格 for `mode`.
void WriteDataGridHeaders(ModifyMode mode);
// Writes the header row of 数据表格 as the editor starts with it, for no
// mode chosen.
void WriteStartDataGridHeaders();

// The mode radios of MainWindow: 增加单选框, 赋值单选框, 递增单选框,
// 倍率单选框. While 数据表格 holds typed values (typed_values.h) the user's
// click on the mode already chosen changes nothing, and leaving 递增 with
// bases typed over asks first; 取消 leaves 递增 checked.
void OnAddRadioClicked();
void OnAssignRadioClicked();
void OnIncrementRadioClicked();
void OnRatioRadioClicked();

}  // namespace app
