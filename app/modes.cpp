#include "app/modes.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/paging.h"
#include "app/read_type.h"
#include "app/typed_values.h"
#include "app/units.h"
#include "platform/gbk.h"

namespace app {

namespace {

using platform::Gbk;

struct Mode {
  ModifyMode mode;           // g_modifyMode
  std::string_view header0;  // header of column 0: the values as read, or the bases
  std::string_view header1;  // header of column 1: what the user types
  bool editableBase;         // column 0 holds editable level-1 base values
};

constexpr Mode kAdd{ModifyMode::Add, kGridHeaderAsRead, "增加的数值", false};
constexpr Mode kAssign{ModifyMode::Assign, kGridHeaderAsRead, kGridHeaderNewValue, false};
constexpr Mode kIncrement{ModifyMode::Increment, "1级数值", "递增数值", true};
constexpr Mode kRatio{ModifyMode::Ratio, kGridHeaderAsRead, "倍率", false};

const Mode& ModeOf(ModifyMode mode) {
  switch (mode) {
    case ModifyMode::Add:
      return kAdd;
    case ModifyMode::Assign:
      return kAssign;
    case ModifyMode::Increment:
      return kIncrement;
    case ModifyMode::Ratio:
      return kRatio;
  }
  std::abort();  // no such mode
}

void WriteHeaders(std::string_view header0, std::string_view header1) {
  main_window::数据表格->SetCellText(0, 0, Gbk(header0));
  main_window::数据表格->SetCellText(0, 1, Gbk(header1));
}

void WriteHeaders(const Mode& mode) {
  WriteHeaders(mode.header0, mode.header1);
}

// Whether a click on a mode radio may choose its mode, which shows level 1
// again: a click on the mode already chosen changes nothing while 数据表格
// holds typed values; leaving 递增 with bases typed over asks first, and
// 取消 leaves 递增 checked with its bases.
bool MayChooseMode(fw::Ref<fw::Radio> radio) {
  switch (ClickOn(radio)) {
    case RadioClick::ByProgram:
      return true;
    case RadioClick::Again:
      TakeInCellEdits();
      return TypedValues({ValueGrid::Level}).empty();
    case RadioClick::Changed: {
      if (g_modifyMode != ModifyMode::Increment) return true;
      TakeInCellEdits();
      std::vector<TypedValue> bases = TypedValues({ValueGrid::Level});
      std::erase_if(bases, [](const TypedValue& value) { return value.col != 0; });
      if (MayDropTypedValues(bases)) {
        ForgetHeldBases();
        return true;
      }
      TurnDownClick(radio);
      return false;
    }
  }
  return false;
}

// Remembers the mode, shows level 1 again and relabels the grid; the
// values typed into column 1 stay.
void ChooseMode(fw::Ref<fw::Radio> radio, const Mode& mode) {
  if (!MayChooseMode(radio)) return;
  main_window::页数编辑框->SetText("1");
  g_modifyMode = mode.mode;
  OnJumpButtonClicked();
  mode.editableBase ? UnlockDataGridBaseColumn() : FormatDataGrid();
  WriteHeaders(mode);
}

}  // namespace

void WriteDataGridHeaders(ModifyMode mode) {
  WriteHeaders(ModeOf(mode));
}

void WriteStartDataGridHeaders() {
  WriteHeaders(kGridHeaderAsRead, kGridHeaderNewValue);
}

void OnAddRadioClicked() {
  ChooseMode(main_window::增加单选框, kAdd);
}

void OnAssignRadioClicked() {
  ChooseMode(main_window::赋值单选框, kAssign);
}

void OnIncrementRadioClicked() {
  ChooseMode(main_window::递增单选框, kIncrement);
}

void OnRatioRadioClicked() {
  ChooseMode(main_window::倍率单选框, kRatio);
}

}  // namespace app
