#include "app/typed_values.h"

#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "app/globals.h"
#include "app/prompt.h"
#include "app/units.h"
#include "engine/text.h"
#include "platform/gbk.h"

namespace app {

namespace {

using platform::Gbk;

constexpr std::string_view kTypedValuesLost = "部分未保存的输入无法放回表格，请重新输入！";

fw::Grid& GridOf(ValueGrid grid) {
  switch (grid) {
    case ValueGrid::Level:
      return *main_window::数据表格;
    case ValueGrid::Static:
      return *main_window::静态表格;
    case ValueGrid::Header:
      return *param_window::参数表格;
    case ValueGrid::Mastery:
      return *mastery_window::精通表格;
  }
  std::abort();  // no such grid
}

// How a message names the grid (UTF-8).
std::string_view GridName(ValueGrid grid) {
  switch (grid) {
    case ValueGrid::Level:
      return "动态数据";
    case ValueGrid::Static:
      return "静态数据";
    case ValueGrid::Header:
      return "技能参数";
    case ValueGrid::Mastery:
      return "精通等级";
  }
  std::abort();  // no such grid
}

// The caption of the data-set radio that is checked; empty for none.
std::string ShownDataSet() {
  using namespace main_window;
  for (fw::Ref<fw::Radio> radio : {刷图单选框, PK单选框, 通用单选框}) {
    if (radio->Checked()) return radio->Text();
  }
  return {};
}

// A row of a grid whose rows bear titles: the title and how many rows
// above bear it too.
std::string TitledRow(const fw::Grid& grid, int row) {
  const std::string title = grid.CellText(row, 0);
  int nth = 0;
  for (int above = 1; above < row; ++above) nth += grid.CellText(above, 0) == title ? 1 : 0;
  return title + "|" + IntToText(nth);
}

std::string RowName(ValueGrid grid, int row, int col) {
  switch (grid) {
    case ValueGrid::Level:
      // Column 0 shows the values of the page (the bases of 递增 on the
      // first); what is typed into column 1 holds for every page.
      return ShownDataSet() + "|" + (col == 0 ? IntToText(g_currentLevel) + "|" : "") +
             IntToText(row);
    case ValueGrid::Static:
      return main_window::静态类型标签->Text() + "|" + IntToText(row);
    case ValueGrid::Header:
      return TitledRow(GridOf(grid), row);
    case ValueGrid::Mastery:
      return main_window::职业标签->Text() + "|" + TitledRow(GridOf(grid), row);
  }
  std::abort();  // no such grid
}

// Puts `value` back where its row stands; false when it stands nowhere.
bool PutBack(const TypedValue& value) {
  fw::Grid& grid = GridOf(value.grid);
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (RowName(value.grid, row, value.col) != value.row) continue;
    if (grid.CellReadOnly(row, value.col)) return false;
    grid.SetTypedCellText(row, value.col, value.text);
    return true;
  }
  return false;
}

}  // namespace

std::vector<TypedValue> TypedValues(std::initializer_list<ValueGrid> grids) {
  std::vector<TypedValue> values;
  for (ValueGrid g : grids) {
    const fw::Grid& grid = GridOf(g);
    for (int row = 1; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) {
        if (grid.CellTyped(row, col))
          values.push_back({g, RowName(g, row, col), col, grid.CellText(row, col)});
      }
    }
  }
  return values;
}

bool GridsHoldTypedValues() {
  return !TypedValues({ValueGrid::Level, ValueGrid::Static, ValueGrid::Header, ValueGrid::Mastery})
              .empty();
}

void PutBackTypedValues(const std::vector<TypedValue>& kept) {
  std::vector<ValueGrid> lost;
  for (const TypedValue& value : kept) {
    if (PutBack(value)) continue;
    bool named = false;
    for (ValueGrid g : lost) named |= g == value.grid;
    if (!named) lost.push_back(value.grid);
  }
  if (lost.empty()) return;
  std::string grids = Gbk("未恢复：");
  for (std::size_t i = 0; i < lost.size(); ++i)
    grids += (i > 0 ? Gbk("、") : std::string()) + Gbk(GridName(lost[i]));
  ShowPromptBox({}, Gbk(kTypedValuesLost), grids, false);
}

}  // namespace app
