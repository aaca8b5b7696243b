/*
 * Keeps the values typed into the four grids alive across re-reads by naming each one's row with a
 * key that survives the rebuild. RowName builds that key from the data-set caption, the
 * static-copy label, the class label or the row title. TypedValues collects the cells that
 * CellTyped marks, plus the held bases. PutBackTypedValues later matches each key against the
 * rebuilt rows and writes the value back as typed. Around page turns in 递增, column-0 values move
 * in and out of g_heldBases. MayDropTypedValues(grids) commits open cell editors before it looks.
 */
#include "app/typed_values.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "app/globals.h"
#include "app/prompt.h"
#include "app/units.h"
#include "engine/rebuild.h"
#include "engine/text.h"
#include "framework/runtime.h"
#include "platform/gbk.h"

namespace app {

namespace {

using platform::Gbk;

// Shown by PutBackTypedValues together with the grids that NamedGrids lists for the values it
// could not place.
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
  // Reached only for a value outside the four enumerators.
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
  // Rows start at 1 because row 0 is skipped here as everywhere in this file. Titles A, B, A in
  // rows 1–3 give "A|0", "B|0", "A|1", so two rows sharing a title still get distinct keys.
  const std::string title = grid.CellText(row, 0);
  int nth = 0;
  for (int above = 1; above < row; ++above) nth += grid.CellText(above, 0) == title ? 1 : 0;
  return title + "|" + IntToText(nth);
}

// The row of a base of 递增 typed on the page of `level`.
std::string BaseRowName(int level, int row) {
  // The level is part of the key, so the same row on two pages gives two keys, e.g. caption "|3|2"
  // versus caption "|4|2".
  return ShownDataSet() + "|" + IntToText(level) + "|" + IntToText(row);
}

std::string RowName(ValueGrid grid, int row, int col) {
  switch (grid) {
    case ValueGrid::Level:
      // Column 0 shows the values of the page (the bases of 递增 on the
      // first); what is typed into column 1 holds for every page.
      return col == 0 ? BaseRowName(g_currentLevel, row) : ShownDataSet() + "|" + IntToText(row);
    case ValueGrid::Static:
      // The label carries the copy's name, so a value typed on one copy finds no row while the
      // other copy is shown.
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
    // The first row whose key matches wins; TitledRow and the row numbers keep keys unique within
    // one grid.
    if (RowName(value.grid, row, value.col) != value.row) continue;
    // A matching but read-only cell counts as nowhere, so the caller treats the value as lost.
    if (grid.CellReadOnly(row, value.col)) return false;
    grid.SetTypedCellText(row, value.col, value.text);
    return true;
  }
  return false;
}

bool ChoosesBases() {
  // A level table must be loaded (g_valuesPerLevel > 0) for column 0 to hold bases.
  return g_modifyMode == ModifyMode::Increment && g_valuesPerLevel > 0;
}

// Whether `value` is a base typed on another page of the table shown in
// 递增, which waits for its page.
bool BaseOfAnotherPage(const TypedValue& value) {
  // Only a page in 1..g_levelCount other than the one shown qualifies. For example, level 5 with
  // g_levelCount 3 gives false, and the value is reported lost.
  if (value.grid != ValueGrid::Level || value.col != 0 || !ChoosesBases() ||
      value.level == g_currentLevel || value.level < 1 || value.level > g_levelCount)
    return false;
  const int rows = GridOf(ValueGrid::Level).RowCount();
  for (int row = 1; row < rows; ++row) {
    if (BaseRowName(value.level, row) == value.row) return true;
  }
  return false;
}

// The grids of `values`, each once, in the order first met, as a message
// names them after `start` (UTF-8).
std::string NamedGrids(std::string_view start, const std::vector<TypedValue>& values) {
  std::vector<ValueGrid> grids;
  for (const TypedValue& value : values) {
    // Values in Static, Level, Static name "静态数据、动态数据" after the start. An empty list leaves only
    // the start.
    if (std::find(grids.begin(), grids.end(), value.grid) == grids.end())
      grids.push_back(value.grid);
  }
  std::string named = Gbk(start);
  for (std::size_t i = 0; i < grids.size(); ++i)
    named += (i > 0 ? Gbk("、") : std::string()) + Gbk(GridName(grids[i]));
  return named;
}

}  // namespace

void TakeInCellEdits() {
  fw::CommitCellEdits();
}

std::vector<TypedValue> TypedValues(std::initializer_list<ValueGrid> grids) {
  std::vector<TypedValue> values;
  for (ValueGrid g : grids) {
    const fw::Grid& grid = GridOf(g);
    for (int row = 1; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) {
        if (!grid.CellTyped(row, col)) continue;
        // Only column-0 values of 数据表格 carry a page; every other value keeps level 0.
        const int level = g == ValueGrid::Level && col == 0 ? g_currentLevel : 0;
        values.push_back({g, RowName(g, row, col), col, grid.CellText(row, col), level});
      }
    }
    // Held bases follow the shown grid's values, so a caller that keeps this list across a re-read
    // keeps them too.
    if (g == ValueGrid::Level) values.insert(values.end(), g_heldBases.begin(), g_heldBases.end());
  }
  return values;
}

bool GridsHoldTypedValues() {
  // Does not commit open editors itself; callers take them in first if needed.
  return !TypedValues({ValueGrid::Level, ValueGrid::Static, ValueGrid::Header, ValueGrid::Mastery})
              .empty();
}

bool MayDropTypedValues(std::initializer_list<ValueGrid> grids) {
  // Committing first makes a value still open in an editor count as typed.
  TakeInCellEdits();
  return MayDropTypedValues(TypedValues(grids));
}

bool MayDropTypedValues(const std::vector<TypedValue>& values) {
  // With nothing typed no prompt appears; only a return of 1 from ShowPromptBox counts as OK.
  if (values.empty()) return true;
  return ShowPromptBox({}, Gbk(kDropTypedValuesQuestion), NamedGrids(kDropTypedValuesNote, values),
                       true) == 1;
}

RadioClick ClickOn(fw::Ref<fw::Radio> radio) {
  const fw::EventArgs& args = fw::CurrentEventArgs();
  // Any other event, or a click on another control, is taken as the program's own call.
  if (args.event != fw::Event::Clicked || args.unit != &*radio) return RadioClick::ByProgram;
  return args.previousChecked == args.unit ? RadioClick::Again : RadioClick::Changed;
}

void TurnDownClick(fw::Ref<fw::Radio> radio) {
  // Read before unchecking. If no radio was checked before the click, `radio` is simply left
  // unchecked.
  fw::Control* before = fw::CurrentEventArgs().previousChecked;
  radio->SetChecked(false);
  if (before != nullptr && before->kind() == fw::Kind::Radio)
    static_cast<fw::Radio*>(before)->SetChecked(true);
}

void HoldTypedBasesOfPage() {
  if (!ChoosesBases()) return;
  const fw::Grid& grid = GridOf(ValueGrid::Level);
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (grid.CellTyped(row, 0)) {
      // The value stays in the grid; the page turn itself overwrites column 0.
      g_heldBases.push_back({ValueGrid::Level, RowName(ValueGrid::Level, row, 0), 0,
                             grid.CellText(row, 0), g_currentLevel});
    }
  }
}

void PutBackHeldBasesOfPage() {
  std::erase_if(g_heldBases, [](const TypedValue& value) {
    // Short-circuit keeps other pages' bases from being tried. A base whose row is missing or
    // read-only stays held.
    return value.level == g_currentLevel && PutBack(value);
  });
}

void ForgetHeldBases() {
  g_heldBases.clear();
}

std::vector<std::optional<std::string>> TypedBasesOfLevel(int level) {
  // One slot per value: row r fills slot r-1. A base typed in row 3 for level 1 lands in bases[2],
  // and untyped slots stay empty.
  std::vector<std::optional<std::string>> bases(static_cast<std::size_t>(g_valuesPerLevel));
  for (const TypedValue& value : TypedValues({ValueGrid::Level})) {
    if (value.col != 0 || value.level != level) continue;
    for (int row = 1; row <= g_valuesPerLevel; ++row) {
      if (BaseRowName(level, row) == value.row)
        bases[static_cast<std::size_t>(row - 1)] = value.text;
    }
  }
  return bases;
}

bool BasesTypedOnAnotherPage() {
  const std::vector<TypedValue> values = TypedValues({ValueGrid::Level});
  return std::any_of(values.begin(), values.end(),
                     [](const TypedValue& value) { return value.col == 0 && value.level != 1; });
}

void PutBackTypedValues(const std::vector<TypedValue>& kept, std::string_view more) {
  std::vector<TypedValue> lost;
  for (const TypedValue& value : kept) {
    // Order matters: a value whose row is shown goes back first, a base of another page is held,
    // and only the rest is lost.
    if (PutBack(value)) continue;
    if (BaseOfAnotherPage(value)) {
      g_heldBases.push_back(value);
      continue;
    }
    lost.push_back(value);
  }
  if (lost.empty() && more.empty()) return;
  std::string named = NamedGrids("未恢复：", lost);
  // Lost Static values and `more` "X" give "未恢复：静态数据、X"; with nothing lost the text is "未恢复：X".
  if (!more.empty()) named += (lost.empty() ? std::string() : Gbk("、")) + Gbk(more);
  ShowPromptBox({}, Gbk(kTypedValuesLost), named, false);
}

}  // namespace app
