// The level pages of 数据表格 (<, >, 跳转) and the clamp of the page and
// range edits.
#pragma once

#include <string>
#include <vector>

#include "engine/script_form.h"

namespace app {

// Writes the values of `level` into column 0 of 数据表格 (SP without the
// "[@02]" marker) and renders that level's description. A level below 1 or
// beyond the table writes no cell.
void ShowLevelPageSp(int level);
void ShowLevelPagePt(int level);

// Makes `level` (a level of the table) the page shown, as the paging
// buttons do. In 递增 the bases typed over on the page shown are held while
// another is shown, and those of the new page come back.
void TurnToPage(int level);

// The texts that the page of `level` writes into column 0 of a script of
// `form` (SP without the "[@02]" marker); none for a level below 1 or
// beyond the table.
std::vector<std::string> PageCells(int level, ScriptForm form);

// Handlers of MainWindow: 上一页按钮, 下一页按钮, 跳转按钮, and the
// TextChanged of 页数编辑框, 最低编辑框 and 最高编辑框. A page turn in 递增
// keeps the bases typed over on a page for that page (typed_values.h).
void OnPrevPageButtonClicked();
void OnNextPageButtonClicked();
void OnJumpButtonClicked();
void OnPageEditTextChanged();
void OnLowLevelEditTextChanged();
void OnHighLevelEditTextChanged();

}  // namespace app
