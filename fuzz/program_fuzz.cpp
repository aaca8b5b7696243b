// Fuzz target over the whole program, headless: each input is pasted into
// 编辑框1 as the user does, then read; each data set the read offers is
// chosen, paged forward, back and to a level, its static copy switched and
// every mode clicked; the skill is released and the box read again. Every
// prompt is answered with OK once it stands open, as the user answers it.
//
// An input may go on after a line "@grids": that line and what follows are
// not pasted. Each line after it is one more action on the skill read
// again, above all typing into the four value grids and pressing their
// saves, so that values typed into one grid meet another grid's save:
//
//   D r,c=text  types `text` (the rest of the line, bytes as they stand)
//               into row r, column c of 数据表格; ",c" left out is column
//               1, "=text" left out the empty text. S 静态表格, P 参数表格
//               (SkillParamWindow), M 精通表格 (MasteryLevelWindow) alike.
//               A cell editor left open is committed first, as a click on
//               another cell commits it.
//   oX r,c=text types `text` into the editor of a cell of grid X (D, S, P
//               or M) and leaves the editor open, as a double click or F2
//               and no Enter do: the grid has the text only once the
//               program takes it in (fw::CommitCellEdits).
//   s p m       保存修改; 保存按钮 of SkillParamWindow; of MasteryLevelWindow
//   d k c       the data sets 刷图单选框, PK单选框, 通用单选框
//   a e i x     the modes 增加单选框, 赋值单选框, 递增单选框, 倍率单选框
//   n b gN      下一页按钮; 上一页按钮; N into 页数编辑框, then 跳转按钮
//   lN hN       N into 最低编辑框; into 最高编辑框
//   t uN        变换按钮; item N of 全职业组合框
//   v j         参数窗口按钮; 精通窗口按钮 (slides its window shut or open)
//   r y         读取按钮; 复制按钮 (the box's text copied is no unsaved
//               work any more, so that closing asks only for typed values)
//   z           the next prompt that offers 取消 is answered with it (a
//               save's confirmation, the question before typed values are
//               thrown away, or the one before closing)
//
// Any other line does nothing. At most kMostActions lines are acted on.
// With PROGRAM_FUZZ_TRACE set in the environment each action is printed
// with the prompts it showed and the typed values it left (those held for
// another page of 数据表格 and the open cell editor too), to read a finding
// by.
//
// The seeds (fuzz/program_fuzz.seeds) are the script fixtures and, in
// fuzz/seeds/program, some of them followed by actions on the grids.
//
// The program must end through 关闭按钮 with code 0: a fatal end (a crash
// reported by the framework, an index outside a text array), a stall (a
// loop waiting for something that never comes) or a broken invariant is a
// finding. The invariants, each true by the program's design:
// - after every action, each value typed before it (a cell editor it
//   closed included) is still shown, typed, in its row; or it is a base of
//   递增 typed on a page not shown now, which must be shown again, typed,
//   once its page is; or the action wrote it (a save of its grid) or typed
//   over it; or its grid was named in "部分未保存的输入无法放回表格，请重新输入！",
//   or in the question "表格中输入的数值尚未保存，确定放弃吗？" answered 确定;
// - a save names values not put back in one message at most, naming only
//   grids that lost a value;
// - a save leaves the editor holding a skill when it held one before, and
//   not when it did not, unless the skill offers a choice of class (the
//   choice holds the skill, and the read after a save takes it back);
// - a save leaves the level range and the page as they were while a level
//   table is shown before and after it, or names "等级区间";
// - an action during which a question was answered with 取消 changes
//   neither the script, nor a typed value, nor the data set, mode, class or
//   static copy chosen, nor the editor's state;
// - closing while a grid holds a typed value (one held for another page or
//   left in an open cell editor too) asks first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "app/program.h"
#include "app/prompt.h"
#include "app/testing/prompts.h"
#include "app/units.h"
#include "framework/headless.h"
#include "framework/runtime.h"
#include "framework/units.h"
#include "platform/codepage.h"
#include "platform/gbk.h"

namespace {

using app::kMainWindow;
using app::kMasteryLevelWindow;
using app::kSkillParamWindow;

constexpr std::string_view kGridsLine = "@grids\n";
constexpr int kMostActions = 64;
constexpr std::string_view kTypedValuesLost = "部分未保存的输入无法放回表格，请重新输入！";
constexpr std::string_view kDropTypedValues = "表格中输入的数值尚未保存，确定放弃吗？";

// The time the prompt box takes to unroll to its full width.
constexpr int kPromptOpensMs =
    (app::kPromptWidth / app::kPromptAnimStep + 1) * app::kPromptAnimPeriodMs;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The four grids that take typed values, in the order of their letters,
// with the name by which the message of values not put back names them.
struct ValueGrid {
  char letter;
  std::string_view window;
  std::string_view unit;
  std::string_view name;  // UTF-8, as the prompt record holds it
};
constexpr std::array<ValueGrid, 4> kGrids = {{
    {'D', kMainWindow, "数据表格", "动态数据"},
    {'S', kMainWindow, "静态表格", "静态数据"},
    {'P', kSkillParamWindow, "参数表格", "技能参数"},
    {'M', kMasteryLevelWindow, "精通表格", "精通等级"},
}};
enum GridIndex : std::size_t { kLevel, kStatic, kHeader, kMastery };

// The three saves and the grids that each writes.
struct SaveButton {
  char letter;
  std::string_view window;
  std::array<bool, 4> writes;
};
constexpr std::array<SaveButton, 3> kSaves = {{
    {'s', kMainWindow, {true, true, false, false}},
    {'p', kSkillParamWindow, {false, false, true, false}},
    {'m', kMasteryLevelWindow, {false, false, false, true}},
}};

// The actions that click one unit of MainWindow.
struct ClickAction {
  char letter;
  std::string_view unit;
};
constexpr std::array<ClickAction, 14> kClicks = {{
    {'d', "刷图单选框"},
    {'k', "PK单选框"},
    {'c', "通用单选框"},
    {'a', "增加单选框"},
    {'e', "赋值单选框"},
    {'i', "递增单选框"},
    {'x', "倍率单选框"},
    {'n', "下一页按钮"},
    {'b', "上一页按钮"},
    {'t', "变换按钮"},
    {'v', "参数窗口按钮"},
    {'j', "精通窗口按钮"},
    {'r', "读取按钮"},
    {'y', "复制按钮"},
}};

const fw::Grid& GridOf(std::size_t g) {
  return fw::Get<fw::Grid>(kGrids[g].window, kGrids[g].unit);
}

// The caption of the data-set radio that is checked; empty for none.
std::string CheckedDataSet() {
  for (const char* radio : {"刷图单选框", "PK单选框", "通用单选框"}) {
    const fw::Radio& r = fw::Get<fw::Radio>(kMainWindow, radio);
    if (r.Checked()) return r.Text();
  }
  return {};
}

// A row of a grid of titles: its title and how many rows above bear it.
std::string TitledRow(const fw::Grid& grid, int row) {
  const std::string title = grid.CellText(row, 0);
  int above = 0;
  for (int r = 1; r < row; ++r) above += grid.CellText(r, 0) == title ? 1 : 0;
  return title + "|" + std::to_string(above);
}

// A row as the user knows it across a read: 数据表格's by the data set and
// its place (a base of 递增, in column 0, by the level shown too, while
// what is typed into column 1 holds for every level), 静态表格's by the
// static copy and its place, 参数表格's by its title, 精通表格's by the
// class and its title.
std::string RowKey(std::size_t g, int row, int col) {
  const fw::Grid& grid = GridOf(g);
  switch (g) {
    case kLevel:
      return CheckedDataSet() + "|" + (col == 0 ? std::to_string(app::g_currentLevel) : "*") + "|" +
             std::to_string(row);
    case kStatic:
      return fw::Get<fw::Label>(kMainWindow, "静态类型标签").Text() + "|" + std::to_string(row);
    case kHeader:
      return TitledRow(grid, row);
    default:
      return fw::Get<fw::Label>(kMainWindow, "职业标签").Text() + "|" + TitledRow(grid, row);
  }
}

struct TypedCell {
  std::size_t grid;
  std::string row;  // RowKey
  int col;
  std::string text;
  // What a cell editor held: the user's text, typed or, when it is what
  // the program wrote there (the user emptied his own value), not.
  bool fromEditor = false;
};

std::vector<TypedCell> TypedCells() {
  std::vector<TypedCell> cells;
  for (std::size_t g = 0; g < kGrids.size(); ++g) {
    const fw::Grid& grid = GridOf(g);
    for (int row = 1; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) {
        if (grid.CellTyped(row, col))
          cells.push_back({g, RowKey(g, row, col), col, grid.CellText(row, col)});
      }
    }
  }
  return cells;
}

// Whether the grid shows a row of `cell`'s key; and `cell` in it (typed, unless
// it came from an editor).
bool RowShown(const TypedCell& cell) {
  const fw::Grid& grid = GridOf(cell.grid);
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (RowKey(cell.grid, row, cell.col) == cell.row) return true;
  }
  return false;
}
bool Shows(const TypedCell& cell) {
  const fw::Grid& grid = GridOf(cell.grid);
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (RowKey(cell.grid, row, cell.col) == cell.row)
      return (cell.fromEditor || grid.CellTyped(row, cell.col)) &&
             grid.CellText(row, cell.col) == cell.text;
  }
  return false;
}

bool SameCell(const TypedCell& a, const TypedCell& b) {
  return a.grid == b.grid && a.row == b.row && a.col == b.col;
}

std::string EditorState() {
  return fw::GetControl(kMainWindow, "读取按钮").Text();
}

// What the user has chosen: the checked radios, the class and the static
// copy shown.
std::string Choices() {
  std::string choices;
  for (const char* radio : {"刷图单选框", "PK单选框", "通用单选框", "增加单选框", "赋值单选框",
                            "递增单选框", "倍率单选框"})
    choices += fw::Get<fw::Radio>(kMainWindow, radio).Checked() ? '1' : '0';
  choices +=
      "|" + std::to_string(fw::Get<fw::Combo>(kMasteryLevelWindow, "全职业组合框").Current());
  return choices + "|" + fw::Get<fw::Label>(kMainWindow, "静态类型标签").Text();
}

// The level range and the page while a level table is shown; empty
// otherwise.
std::string ShownLevels() {
  if (app::g_valuesPerLevel <= 0) return {};
  std::string levels;
  for (const char* edit : {"最低编辑框", "最高编辑框", "页数编辑框"})
    levels += fw::Get<fw::Edit>(kMainWindow, edit).Text() + "|";
  return levels + std::to_string(app::g_currentLevel);
}

// The leading decimal number of `arg`, at most four digits; `otherwise`
// when it has none.
int Number(std::string_view& arg, int otherwise) {
  int n = 0;
  std::size_t digits = 0;
  while (digits < arg.size() && digits < 4 && arg[digits] >= '0' && arg[digits] <= '9')
    n = n * 10 + (arg[digits++] - '0');
  arg.remove_prefix(digits);
  return digits > 0 ? n : otherwise;
}

// "r,c=text" of a typing action: the row, the column (1 when not given)
// and the text.
struct CellArg {
  int row;
  int col;
  std::string_view text;
};
CellArg ReadCellArg(std::string_view arg) {
  CellArg cell{Number(arg, 1), 1, {}};
  if (!arg.empty() && arg.front() == ',') {
    arg.remove_prefix(1);
    cell.col = Number(arg, 1);
  }
  const std::size_t eq = arg.find('=');
  if (eq != std::string_view::npos) cell.text = arg.substr(eq + 1);
  return cell;
}

// The user of one run.
class User {
 public:
  User(fw::Headless& h, app::testing::Prompts& prompts) : h_(h), prompts_(prompts) {}

  // Paste, read, every data set with its pages, copies and modes, release
  // and read again.
  void ReadAndLookAround(std::string_view script) {
    h_.MouseDown(kMainWindow, "编辑框1", fw::MouseButton::Left);  // the hint goes
    h_.Type(kMainWindow, "编辑框1", script);
    Click(kMainWindow, "读取按钮");
    for (const char* radio : {"刷图单选框", "PK单选框", "通用单选框"}) {
      if (fw::Get<fw::Radio>(kMainWindow, radio).Disabled()) continue;
      Click(kMainWindow, radio);
      for (const char* unit :
           {"下一页按钮", "下一页按钮", "上一页按钮", "跳转按钮", "变换按钮", "变换按钮"}) {
        Click(kMainWindow, unit);
      }
      ArmAnswers();
      h_.Type(kMainWindow, "页数编辑框", "2");
      Click(kMainWindow, "跳转按钮");
      for (const char* mode : {"增加单选框", "倍率单选框", "递增单选框", "赋值单选框"})
        Click(kMainWindow, mode);
    }
    // Release (when held) and read the same text again.
    if (EditorState() == platform::Gbk("释放数据")) Click(kMainWindow, "读取按钮");
    Click(kMainWindow, "读取按钮");
  }

  // The actions after the line "@grids", one a line, each checked for what
  // it did to the values typed before it.
  void ActOnGrids(std::string_view lines) {
    for (int acted = 0; !lines.empty() && acted < kMostActions; ++acted) {
      const std::size_t end = lines.find('\n');
      const std::string_view line = lines.substr(0, end);
      lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
      if (line.empty()) continue;
      const Before before = Look();
      Act(line[0], line.substr(1));
      CheckAfter(before, line[0]);
      if (trace_) Trace(line, before.prompts);
    }
  }

  // Closes the program; the run ends in here. Unsaved work (the pasted
  // text, typed values) is answered with OK.
  void Close() {
    cancelNext_ = false;
    typedAtClose_ = !TypedCells().empty() || !held_.empty() || EditorHoldsWork();
    promptsBeforeClose_ = prompts_.Shown().size();
    Click(kMainWindow, "关闭按钮");
  }

  // After the run: whether closing asked as it had to.
  void CheckClose() const {
    if (typedAtClose_)
      Check(prompts_.Shown().size() > promptsBeforeClose_,
            "closing asks while a grid holds a typed value");
  }

 private:
  // What the checks after an action compare with.
  struct Before {
    std::vector<TypedCell> typed;  // shown, and held for another page
    std::optional<TypedCell> editor;
    bool editorIsWork;
    int editorOpens;
    std::string script;
    std::string state;
    std::string choices;
    std::string levels;
    bool classOffered;
    std::size_t prompts;
    int cancels;
  };

  // The open cell editor, when it holds what its cell does not.
  bool EditorHolds() const { return editor_.has_value() && h_.CellEditorOpen(); }
  // ... and what the program did not write there: work of the user's.
  bool EditorHoldsWork() const { return EditorHolds() && editorIsWork_; }

  Before Look() const {
    std::vector<TypedCell> typed = TypedCells();
    typed.insert(typed.end(), held_.begin(), held_.end());
    return {std::move(typed), EditorHolds() ? editor_ : std::nullopt, editorIsWork_, editorOpens_,
            fw::GetControl(kMainWindow, "编辑框1").Text(), EditorState(), Choices(), ShownLevels(),
            // The class chosen holds the skill too, and the read after a
            // save offers the choice anew: the skill is then held only once
            // it is made.
            fw::Get<fw::Combo>(kMasteryLevelWindow, "全职业组合框").Visible(),
            prompts_.Shown().size(), cancels_};
  }

  // Answers for the next prompts, more than any one action asks for
  // (answers left over serve later prompts): each prompt is answered
  // once it has unrolled, with 取消 when the user said so and it offers
  // that, else with OK. A prompt that follows at once then takes over the
  // figure of the one before, which is still there, instead of drawing it
  // anew.
  void ArmAnswers() {
    for (int i = 0; i < 8; ++i) {
      prompts_.During([this] {
        h_.Advance(kPromptOpensMs);
        if (!cancelNext_ || !fw::Get<fw::PictureButton>(app::kPromptWindow, "取消按钮").Visible())
          return;
        cancelNext_ = false;
        ++cancels_;
        h_.Click(app::kPromptWindow, "取消按钮");
        // Rolled up and gone before the record's own answer could press OK.
        for (int wait = 0; wait < 4 && app::prompt_window::window->IsLoaded(); ++wait)
          h_.Advance(kPromptOpensMs);
        Check(!app::prompt_window::window->IsLoaded(), "a prompt answered with 取消 closes");
      });
    }
  }

  bool Click(std::string_view window, std::string_view unit) {
    ArmAnswers();
    return h_.Click(window, unit);
  }

  void TypeAndClick(std::string_view edit, std::string_view text, std::string_view button) {
    ArmAnswers();
    h_.Type(kMainWindow, edit, text);
    if (!button.empty()) Click(kMainWindow, button);
  }

  void Act(char op, std::string_view arg) {
    typedInto_.reset();
    for (std::size_t g = 0; g < kGrids.size(); ++g) {
      if (op == kGrids[g].letter) return TypeIntoCell(g, ReadCellArg(arg));
    }
    for (const SaveButton& save : kSaves) {
      if (op == save.letter) return void(Click(save.window, "保存按钮"));
    }
    for (const ClickAction& click : kClicks) {
      if (op == click.letter) return void(Click(kMainWindow, click.unit));
    }
    switch (op) {
      case 'o':
        for (std::size_t g = 0; g < kGrids.size(); ++g) {
          if (!arg.empty() && arg.front() == kGrids[g].letter)
            return OpenCellEditor(g, ReadCellArg(arg.substr(1)));
        }
        return;
      case 'g':
        return TypeAndClick("页数编辑框", arg, "跳转按钮");
      case 'l':
        return TypeAndClick("最低编辑框", arg, {});
      case 'h':
        return TypeAndClick("最高编辑框", arg, {});
      case 'u':
        ArmAnswers();
        return void(h_.Choose(kMasteryLevelWindow, "全职业组合框", Number(arg, 0)));
      case 'z':
        cancelNext_ = true;
        return;
      default:
        return;
    }
  }

  // A click on another cell commits an open editor first, as on a screen.
  void TypeIntoCell(std::size_t g, const CellArg& cell) {
    ArmAnswers();
    fw::CommitCellEdits();
    const fw::Grid& grid = GridOf(g);
    if (cell.row >= 1 && cell.row < grid.RowCount())
      typedInto_ = TypedCell{g, RowKey(g, cell.row, cell.col), cell.col, {}};
    h_.EditCell(kGrids[g].window, kGrids[g].unit, cell.row, cell.col, cell.text);
  }

  void OpenCellEditor(std::size_t g, const CellArg& cell) {
    ArmAnswers();
    const fw::Grid& grid = GridOf(g);
    if (cell.row < 1 || cell.row >= grid.RowCount()) return;
    const TypedCell opened{g, RowKey(g, cell.row, cell.col), cell.col, std::string(cell.text),
                           true};
    if (!h_.OpenCellEditor(kGrids[g].window, kGrids[g].unit, cell.row, cell.col, cell.text)) return;
    ++editorOpens_;
    // An editor that holds what its cell shows commits nothing. One that
    // holds what the program wrote there takes back the user's value: it
    // leaves no work of his.
    editor_.reset();
    editorIsWork_ = grid.WrittenCellText(cell.row, cell.col) != cell.text;
    if (grid.CellText(cell.row, cell.col) != cell.text) editor_ = opened;
  }

  // What an action did to the values typed before it (see the invariants).
  void CheckAfter(const Before& before, char op) {
    const SaveButton* save = nullptr;
    for (const SaveButton& s : kSaves) save = s.letter == op ? &s : save;

    // The messages and answered questions of the action.
    std::string named;    // the third line of the message of values not put back
    std::string dropped;  // the third lines of the questions answered 确定
    int messages = 0;
    const auto& shown = prompts_.Shown();
    for (std::size_t i = before.prompts; i < shown.size(); ++i) {
      if (shown[i].lines[1] == kTypedValuesLost) {
        ++messages;
        named = shown[i].lines[2];
      }
      if (shown[i].lines[1] == kDropTypedValues && shown[i].answer == 1)
        dropped += shown[i].lines[2];
    }

    std::vector<TypedCell> typed = before.typed;
    // An editor closed by the action: what it held reached its cell, over
    // what the cell held typed before.
    if (before.editor && (!h_.CellEditorOpen() || editorOpens_ != before.editorOpens)) {
      std::erase_if(typed, [&](const TypedCell& cell) { return SameCell(cell, *before.editor); });
      if (before.editorIsWork) typed.push_back(*before.editor);
    }
    if (!h_.CellEditorOpen()) editor_.reset();

    std::array<bool, 4> lost{};
    std::vector<TypedCell> held;
    for (const TypedCell& cell : typed) {
      const std::string_view grid = kGrids[cell.grid].name;
      if ((save != nullptr && save->writes[cell.grid]) ||
          (typedInto_ && SameCell(cell, *typedInto_)) || dropped.find(grid) != std::string::npos)
        continue;
      if (Shows(cell)) continue;
      // A base of 递增 waits for its page.
      if (cell.grid == kLevel && cell.col == 0 && !RowShown(cell)) {
        held.push_back(cell);
        continue;
      }
      lost[cell.grid] = true;
      Check(named.find(grid) != std::string::npos,
            "a typed value is still shown, typed, or was named, or a question was answered 确定");
    }
    held_ = std::move(held);

    if (save != nullptr) {
      Check(messages <= 1, "values not put back are named in one message");
      for (std::size_t g = 0; g < kGrids.size(); ++g) {
        if (named.find(kGrids[g].name) != std::string::npos)
          Check(lost[g], "the message names only grids of which a typed value was not put back");
      }
      if (!before.classOffered)
        Check(EditorState() == before.state, "a save leaves the editor holding a skill as before");
      const std::string levels = ShownLevels();
      if (!before.levels.empty() && !levels.empty())
        Check(levels == before.levels || named.find("等级区间") != std::string::npos,
              "a save keeps the level range and the page, or names the range");
    }
    if (cancels_ != before.cancels) {
      Check(fw::GetControl(kMainWindow, "编辑框1").Text() == before.script,
            "a question answered with 取消 keeps the script");
      Check(Choices() == before.choices,
            "a question answered with 取消 keeps the data set, mode, class and static copy");
      Check(EditorState() == before.state,
            "a question answered with 取消 keeps the editor's state");
      for (const TypedCell& cell : typed)
        Check(Shows(cell) || (cell.grid == kLevel && cell.col == 0 && !RowShown(cell)),
              "a question answered with 取消 keeps every typed value");
    }
  }

  // Prints an action, the prompts it showed, the caption of 读取按钮 and
  // the typed values it left.
  void Trace(std::string_view line, std::size_t shown) const {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (std::size_t i = shown; i < prompts_.Shown().size(); ++i) {
      const auto& lines = prompts_.Shown()[i].lines;
      std::fprintf(stderr, "  prompt: %s / %s / %s (answer %d)\n", lines[0].c_str(),
                   lines[1].c_str(), lines[2].c_str(), prompts_.Shown()[i].answer);
    }
    std::fprintf(stderr, "  读取按钮: %s\n", platform::GbkToUtf8(EditorState()).c_str());
    auto print = [](const char* what, const TypedCell& cell) {
      std::fprintf(stderr, "  %s: %c %s, column %d: %s\n", what, kGrids[cell.grid].letter,
                   platform::GbkToUtf8(cell.row).c_str(), cell.col,
                   platform::GbkToUtf8(cell.text).c_str());
    };
    for (const TypedCell& cell : TypedCells()) print("typed", cell);
    for (const TypedCell& cell : held_) print("held", cell);
    if (EditorHolds()) print("editor", *editor_);
  }

  fw::Headless& h_;
  app::testing::Prompts& prompts_;
  const bool trace_ = std::getenv("PROGRAM_FUZZ_TRACE") != nullptr;
  bool cancelNext_ = false;
  int cancels_ = 0;
  // Bases of 递增 typed on a page not shown now, which come back with it.
  std::vector<TypedCell> held_;
  // The cell editor opened last, and how many were opened.
  std::optional<TypedCell> editor_;
  bool editorIsWork_ = false;
  int editorOpens_ = 0;
  // The cell the action typed into.
  std::optional<TypedCell> typedInto_;
  bool typedAtClose_ = false;
  std::size_t promptsBeforeClose_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t grids = input.find(kGridsLine);
  const std::string script(input.substr(0, grids));
  const std::string_view actions = grids == std::string_view::npos
                                       ? std::string_view()
                                       : input.substr(grids + kGridsLine.size());
  fw::Headless h;
  h.SetStallAfter(2000);
  app::testing::Prompts prompts(h);
  User user(h, prompts);
  h.Then([&] {
    user.ReadAndLookAround(script);
    user.ActOnGrids(actions);
    user.Close();
  });
  const fw::ProgramEnded end = h.Run(&app::ProgramStart);
  if (end.fatal || end.code != 0) {
    std::fprintf(stderr, "the program ended %s with code %d: %s\n",
                 end.fatal ? "in a fatal error" : "otherwise", end.code, end.fatalMessage.c_str());
    std::abort();
  }
  user.CheckClose();
  return 0;
}
