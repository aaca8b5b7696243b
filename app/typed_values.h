// Values the user typed into the grids that no save has written yet.
//
// Each of the four value grids has its own save: 数据表格 and 静态表格 are
// written by 保存修改, 参数表格 by the parameter window's 保存, 精通表格 by
// the mastery window's 保存. A typed value is the user's work, like the
// text of the script box: it stays with what it was typed for (the data
// set, the static copy, the class, the page of the 递增 bases) until its
// own save writes it.
//
// - Every save ends with a release and a quiet re-read, which deletes the
//   rows of every grid. What the user typed into the grids that the save
//   did not write is kept across the re-read and put back into the same
//   row, so that it waits for its own save; a value whose row the re-read
//   no longer shows is named in a message, never dropped without a word.
// - In 递增 column 0 of 数据表格 holds the bases, which the user may type
//   over; a page turn writes the page's values there. What was typed over
//   is held (g_heldBases) while another page is shown and comes back with
//   its page; the modification takes the level-1 bases from there.
// - An action that would throw typed values away (another data set, the
//   release, the other static copy, another class, leaving 递增) asks first
//   (MayDropTypedValues); a choice that is already made changes nothing.
// - Closing the editor asks while any is left (program.h).
//
// A cell holds a typed value while its text is not the one the program
// wrote there (fw::Grid::CellTyped); a value put back stays typed. What the
// user typed into a cell's editor and left open reaches the grid first
// (fw::CommitCellEdits): everything that reads the grids or decides about
// typed values takes it in before it looks.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime.h"
#include "framework/units.h"

namespace app {

enum class ValueGrid { Level, Static, Header, Mastery };

// One typed value and the row it stands in, named as the user knows the
// row: 数据表格 by the data set and the row (column 0, the bases of 递增,
// by the page too), 静态表格 by the static copy and the row, 参数表格 by
// its title, 精通表格 by the class and its title (the n-th row of a title
// that several rows bear).
struct TypedValue {
  ValueGrid grid;
  std::string row;
  int col = 1;
  std::string text;
  int level = 0;  // a base of 递增: the page (level) it was typed on
  bool operator==(const TypedValue&) const = default;
};

// The question before typed values are thrown away (UTF-8), and the start
// of its third line, which names their grids.
inline constexpr std::string_view kDropTypedValuesQuestion =
    "表格中输入的数值尚未保存，确定放弃吗？";
inline constexpr std::string_view kDropTypedValuesNote = "未保存：";

// Takes in what the user left in an open cell editor (fw::CommitCellEdits).
void TakeInCellEdits();

// The values typed into `grids`, row by row, the bases held for other pages
// of 数据表格 after those shown.
std::vector<TypedValue> TypedValues(std::initializer_list<ValueGrid> grids);

// Whether any of the four grids holds a typed value.
bool GridsHoldTypedValues();

// Asked by an action that would throw away what was typed into `grids`,
// once the open cell editor is taken in: true when nothing is typed there,
// or the user answers OK to the question, which names the grids.
bool MayDropTypedValues(std::initializer_list<ValueGrid> grids);
// The same for the typed values `values`.
bool MayDropTypedValues(const std::vector<TypedValue>& values);

// Whether the running handler answers the user's click on `radio`, and
// how: a call of the program's own (the re-read choosing again), a click
// on the radio already checked, or one that changes the choice.
enum class RadioClick { ByProgram, Again, Changed };
RadioClick ClickOn(fw::Ref<fw::Radio> radio);
// Turns the user's click on `radio` down: the radio checked before the
// click is checked again.
void TurnDownClick(fw::Ref<fw::Radio> radio);

// Around a page turn of 数据表格 in 递增: the bases typed over on the page
// shown are held, and after the turn those held for the new page come back
// typed. Outside 递增 column 0 holds nothing typed.
void HoldTypedBasesOfPage();
void PutBackHeldBasesOfPage();
// Forgets every held base (the level part of the model is cleared, or the
// user left 递增 dropping them).
void ForgetHeldBases();

// The bases typed over for level `level` (1-based), shown or held: per
// value of a level, the typed text, or nothing where none was typed. And
// whether a base was typed over on another page than level 1.
std::vector<std::optional<std::string>> TypedBasesOfLevel(int level);
bool BasesTypedOnAnotherPage();

// After a re-read: each kept value goes back into its row where the grid
// shows that row again and the user may edit the cell, and stays typed; a
// base of another page of the table shown in 递增 is held for its page.
// The others are named in one message ("未恢复：" and their grids), with
// `more` (UTF-8, e.g. the level range) when not empty.
void PutBackTypedValues(const std::vector<TypedValue>& kept, std::string_view more = {});

}  // namespace app
