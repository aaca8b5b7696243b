/*
 * Turns the level pages of 数据表格. The paging buttons and the jump first check that a table is
 * loaded and that the level lies in range, then call TurnToPage. TurnToPage takes in cell edits,
 * holds the typed bases of the page shown, sets g_currentLevel, writes the new level's cells and
 * description in the script's form, and puts the held bases back. The three edit handlers keep
 * their numbers within the level count.
 */
#include "app/paging.h"

#include <string>

#include "app/description_box.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/prompt.h"
#include "app/typed_values.h"
#include "app/units.h"
#include "engine/level_table.h"
#include "engine/script_form.h"
#include "engine/text.h"
#include "platform/gbk.h"

namespace app {

namespace {

using platform::Gbk;

bool LevelTableLoaded() {
  // A g_valuesPerLevel of zero means no level table has been parsed, and every paging button stops
  // here with a message.
  if (g_valuesPerLevel != 0) return true;
  ShowMessage(Gbk("请先加载一个技能数据！"));
  return false;
}

void ShowLevelPage(int level, ScriptForm form) {
  const std::vector<std::string> cells = PageCells(level, form);
  fw::Grid& grid = *main_window::数据表格;
  // Cells go to rows 1 onward of column 0, leaving row 0 untouched; three cells fill rows 1, 2 and
  // 3.
  for (std::size_t i = 0; i < cells.size(); ++i)
    grid.SetCellText(static_cast<int>(i) + 1, 0, cells[i]);
}

void ShowLevel(int level) {
  if (!g_scriptFormat) {
    ShowMessage(Gbk("加载技能数据出错！"));
    return;
  }
  switch (*g_scriptFormat) {
    case ScriptForm::Sp:
      ShowLevelPageSp(level);
      break;
    case ScriptForm::Pt:
      ShowLevelPagePt(level);
      break;
  }
}

// An edit may not ask for more levels than the table has: a larger number
// becomes the level count, or "1" while no table is loaded. Nothing below
// is changed. The writes here are not reported back to this handler.
void ClampToLevelCount(fw::Ref<fw::Edit> edit) {
  const std::string count = main_window::等级标签->Text();
  if (TextToInt(edit->TextRef()) <= TextToInt(count)) return;
  edit->SetText(count);
  // With the label at "0", a typed "3" exceeds it, becomes "0", and then becomes "1".
  if (TextToInt(edit->TextRef()) == 0) edit->SetText("1");
}

}  // namespace

void TurnToPage(int level) {
  // Cell edits are taken in first so that the held bases include what an open cell editor still
  // held; g_currentLevel changes only after the old page's bases are held.
  TakeInCellEdits();
  HoldTypedBasesOfPage();
  g_currentLevel = level;
  ShowLevel(level);
  PutBackHeldBasesOfPage();
}

std::vector<std::string> PageCells(int level, ScriptForm form) {
  // g_levelRows is indexed by the level itself.
  if (level < 1 || level > g_levelRows.Size()) return {};
  bool removeMarker = false;
  switch (form) {
    case ScriptForm::Sp:
      removeMarker = true;
      break;
    case ScriptForm::Pt:
      break;
  }
  return LevelPageCells(g_levelRows[level], g_valuesPerLevel, removeMarker);
}

void ShowLevelPageSp(int level) {
  ShowLevelPage(level, ScriptForm::Sp);
  RenderDescriptionSp();
}

void ShowLevelPagePt(int level) {
  ShowLevelPage(level, ScriptForm::Pt);
  RenderDescriptionPt();
}

void OnJumpButtonClicked() {
  if (!LevelTableLoaded()) return;
  const int level = TextToInt(main_window::页数编辑框->TextRef());
  if (level < 1 || level > g_levelCount) {
    ShowMessage(Gbk("超出技能等级范围！"));
    return;
  }
  TurnToPage(level);
}

void OnPrevPageButtonClicked() {
  if (!LevelTableLoaded()) return;
  if (g_currentLevel <= 1) {
    ShowMessage(Gbk("当前已是第一级数据！"));
    return;
  }
  TurnToPage(g_currentLevel - 1);
  // The edit shows g_currentLevel as TurnToPage left it.
  main_window::页数编辑框->SetText(IntToText(g_currentLevel));
}

void OnNextPageButtonClicked() {
  if (!LevelTableLoaded()) return;
  // "At least": a table without a complete level has its last level at 0.
  if (g_currentLevel >= g_levelCount) {
    ShowMessage(Gbk("当前已是满级数据！"));
    return;
  }
  TurnToPage(g_currentLevel + 1);
  main_window::页数编辑框->SetText(IntToText(g_currentLevel));
}

void OnPageEditTextChanged() {
  ClampToLevelCount(main_window::页数编辑框);
}

void OnLowLevelEditTextChanged() {
  ClampToLevelCount(main_window::最低编辑框);
}

void OnHighLevelEditTextChanged() {
  ClampToLevelCount(main_window::最高编辑框);
}

}  // namespace app
