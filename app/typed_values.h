// Values the user typed into the grids that no save has written yet.
//
// Each of the four value grids has its own save: 数据表格 and 静态表格 are
// written by 保存修改, 参数表格 by the parameter window's 保存, 精通表格 by
// the mastery window's 保存. Every save ends with a release and a quiet
// re-read, which deletes the rows of every grid. What the user typed into
// the grids that the save did not write is kept across the re-read and put
// back into the same row, so that it waits for its own save; a value whose
// row the re-read no longer shows is named in a message, never dropped
// without a word. Until it is saved a typed value is unsaved work that
// closing the editor asks about (program.h).
//
// A cell holds a typed value while its text is not the one the program
// wrote there (fw::Grid::CellTyped); a value put back stays typed.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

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
};

// The values typed into `grids`, row by row.
std::vector<TypedValue> TypedValues(std::initializer_list<ValueGrid> grids);

// Whether any of the four grids holds a typed value.
bool GridsHoldTypedValues();

// After a re-read: each kept value goes back into its row where the grid
// shows that row again and the user may edit the cell, and stays typed.
// The others are named in one message ("未恢复：" and their grids).
void PutBackTypedValues(const std::vector<TypedValue>& kept);

}  // namespace app
