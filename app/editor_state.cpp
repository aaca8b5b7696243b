#include "app/editor_state.h"

#include <string_view>

#include "app/file_save.h"
#include "app/globals.h"
#include "app/mastery_rows.h"
#include "app/modes.h"
#include "app/read_type.h"
#include "app/skill_list_window.h"
#include "app/typed_values.h"
#include "app/units.h"
#include "framework/runtime.h"
#include "platform/gbk.h"

namespace app {

namespace {

using platform::Gbk;

// The units of the skill-list window through which a skill is opened:
// the class lists and these. The window may not be loaded; then there is
// nothing to switch.
constexpr std::string_view kSkillListUnits[] = {
    "加载技能按钮", "选择夹男", "选择夹女", "搜索按钮男", "搜索按钮女",
};

void SetSkillListControlsDisabled(bool disabled) {
  if (fw::Window* list = fw::Runtime::Current().FindWindow(kSkillListWindow);
      list != nullptr && list->IsLoaded()) {
    const auto setUnit = [&](std::string_view name) {
      if (fw::Control* unit = list->Find(name)) unit->SetDisabled(disabled);
    };
    for (const ClassFolder& c : kClassFolders) setUnit(c.combo.unit);
    for (std::string_view name : kSkillListUnits) setUnit(name);
  }
  // A save needs a file to write to as well.
  main_window::保存文件按钮->SetDisabled(disabled || !PathBoxNamesAFile());
}

}  // namespace

bool SkillHeld() {
  return main_window::读取按钮->Text() == Gbk("释放数据");
}

void HoldSkill() {
  main_window::编辑框1->Disable();
  main_window::读取按钮->SetText(Gbk("释放数据"));
  DisableSkillListControls();
}

void ReleaseSkillData() {
  using namespace main_window;
  ClearLoadedSkillData();
  SetReadTypeRadiosDisabled(true, true, true);
  变换按钮->Disable();
  for (fw::Ref<fw::Label> label : {等级标签, 技能名称标签, 静态类型标签, 职业标签}) {
    label->SetText("");
  }
  for (fw::Ref<fw::Edit> edit : {最低编辑框, 最高编辑框, 页数编辑框}) edit->SetText("1");
  读取按钮->SetText(Gbk("读取数据"));
  EnableSkillListControls();
  WithdrawClassChoice();
  param_window::参数表格->DeleteDataRows();
  mastery_window::精通表格->DeleteDataRows();
}

void ClearLoadedSkillData() {
  using namespace main_window;
  g_levelRows.Clear();
  g_levelValues.Clear();
  g_placeholderMap.Clear();
  g_scriptText.clear();
  g_levelInfoText.clear();
  g_staticDataText.clear();
  g_levelInfoStart = 0;
  g_levelInfoLength = 0;
  g_staticDataStart = 0;
  g_staticDataLength = 0;
  g_valuesPerLevel = 0;
  g_levelCount = 1;
  for (fw::Ref<fw::Radio> radio : {刷图单选框, PK单选框, 通用单选框}) radio->SetChecked(false);
  编辑框1->Enable();
  for (fw::Ref<fw::Radio> radio : {增加单选框, 赋值单选框, 递增单选框, 倍率单选框}) {
    radio->SetChecked(false);
    radio->Disable();
  }
  数据表格->DeleteDataRows();
  ForgetHeldBases();
  静态表格->DeleteDataRows();
  // No mode is chosen now: the level grid's headers of the start.
  WriteStartDataGridHeaders();
  描述编辑框->SetText("");
}

void DisableSkillListControls() {
  SetSkillListControlsDisabled(true);
}

void EnableSkillListControls() {
  SetSkillListControlsDisabled(false);
}

}  // namespace app
