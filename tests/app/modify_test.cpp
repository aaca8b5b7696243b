// The bulk modification as the user does it: choose a data set and a mode,
// type into the grids, set the range, press 保存按钮 and answer the
// confirmation. Whole script texts are compared, in both forms.
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/units.h"
#include "platform/gbk.h"
#include "tests/app/read_session.h"
#include "tests/test_names.h"

namespace read_test {
namespace {

using namespace app;
using platform::Gbk;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Which copy of a block the expected text changes.
enum class Copy { First, Arena };

// `text` with the values of one [level info] copy replaced: `values` hold
// the new values in level-major order ("0.5" is a decimal).
std::string WithLevelValues(std::string text, std::string_view form, Copy copy, int perLevel,
                            const std::vector<std::string>& values) {
  // Both helpers find a block by its text: SP wraps it in tagged opening and closing lines, while
  // PT keeps all values on the line after the opening tag.
  const bool sp = form == "SP";
  // Copy::Arena starts the search at [pvp], so the block found is the first one after it;
  // Copy::First starts at 0 and finds the first block in the text.
  const std::size_t from = copy == Copy::Arena ? text.find(sp ? "[@05][pvp]" : "[pvp]") : 0;
  const std::size_t open = text.find(sp ? "[@05][level info]" : "[level info]", from);
  if (sp) {
    const std::string close = "[@05][/level info]";
    // end points just past the closing tag, so the replace below swaps the whole SP block, tags
    // included.
    const std::size_t end = text.find(close, open) + close.size();
    // The rebuilt SP block is the count and then one line per value, tagged [@04] when the value
    // holds a '.' and [@02] otherwise: perLevel 2 with {"200", "1.5"} gives "[@02]2", "[@02]200",
    // "[@04]1.5".
    std::string block = "[@05][level info]\r\n[@02]" + std::to_string(perLevel);
    for (const std::string& v : values)
      block += (v.find('.') != std::string::npos ? "\r\n[@04]" : "\r\n[@02]") + v;
    return text.replace(open, end - open, block + "\r\n" + close);
  }
  // The PT values sit on the line after [level info]; +2 steps over that line's CRLF.
  const std::size_t line = text.find("\r\n", open) + 2;
  // The PT line is the count and then every value, each followed by a tab: 2 with {"800", "400"}
  // gives "2\t800\t400\t"; only that line, up to its CRLF, is replaced.
  std::string span = std::to_string(perLevel) + "\t";
  for (const std::string& v : values) span += v + "\t";
  return text.replace(line, text.find("\r\n", line) - line, span);
}

// `text` with one value line of a static copy replaced.
std::string WithStaticValues(std::string text, std::string_view form, Copy copy,
                             const std::vector<std::string>& values) {
  const bool sp = form == "SP";
  // Same search as WithLevelValues, but for [static data].
  const std::size_t from = copy == Copy::Arena ? text.find(sp ? "[@05][pvp]" : "[pvp]") : 0;
  const std::size_t open = text.find(sp ? "[@05][static data]" : "[static data]", from);
  if (sp) {
    const std::string close = "[@05][/static data]";
    const std::size_t end = text.find(close, open) + close.size();
    // SP static values are all written as [@02], with no count line.
    std::string block = "[@05][static data]";
    for (const std::string& v : values) block += "\r\n[@02]" + v;
    return text.replace(open, end - open, block + "\r\n" + close);
  }
  // The PT static line has no count: each value is simply followed by a tab.
  const std::size_t line = text.find("\r\n", open) + 2;
  std::string span;
  for (const std::string& v : values) span += v + "\t";
  return text.replace(line, text.find("\r\n", line) - line, span);
}

// Base of every modification test; the using declarations are needed because the base depends on
// Param, and unqualified lookup does not search a dependent base.
template <class Param>
class ModifySession : public ReadSessionWith<Param> {
 protected:
  using ReadSession::Click;
  using ReadSession::h;
  using ReadSession::PasteAndRead;
  using ReadSession::prompts;

  // Returns "SP" or "PT", the form that fixtures and expected scripts are built in.
  virtual std::string Form() const = 0;

  // Reads a fixture and chooses its data set and mode.
  void Open(const char* stem, const char* dataSet, const char* mode, std::size_t readPrompts = 0) {
    // readPrompts is the number of prompts the read is expected to show.
    PasteAndRead(Fixture(stem, Form()), readPrompts);
    // An empty name skips the click, which keeps whatever the read checked.
    if (*dataSet != '\0') Click(dataSet);
    if (*mode != '\0') Click(mode);
  }
  // Types into row i + 1 because row 0 is the header; an empty input is skipped so that cell keeps
  // its text, and a refused edit fails with the grid unit and row.
  void TypeInputs(fw::Ref<fw::Grid> grid, const std::vector<std::string>& inputs, int col = 1) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (inputs[i].empty()) continue;
      // Each input passes through Gbk before it reaches the grid.
      EXPECT_TRUE(h.EditCell(kMainWindow, grid.unit, static_cast<int>(i) + 1, col, Gbk(inputs[i])))
          << grid.unit << " row " << i + 1;
    }
  }
  // Both bounds are typed as plain text; checking them is left to the save.
  void SetRange(const char* low, const char* high) {
    EXPECT_TRUE(h.Type(kMainWindow, "最低编辑框", Gbk(low)));
    EXPECT_TRUE(h.Type(kMainWindow, "最高编辑框", Gbk(high)));
  }
  // Presses 保存按钮 and answers every prompt with OK.
  std::vector<std::string> Save(std::size_t expected) { return Click("保存按钮", expected); }
};

// ---- Modifications that go through ------------------------------------------

struct WriteCase {
  // Printed by PrintTo and used in the test name.
  const char* name;
  const char* stem;
  const char* dataSet;
  const char* mode = "";  // "": the mode the read checked
  const char* low;
  const char* high;
  // Column-1 inputs of 数据表格 from row 1 down; "" leaves that row untyped.
  std::vector<std::string> inputs;
  // Column-1 inputs of 静态表格, typed the same way.
  std::vector<std::string> staticInputs = {};
  // Which copy of [level info] and [static data] the save is expected to change.
  Copy copy;
  // The count written at the head of the rebuilt level block.
  int perLevel;
  std::vector<std::string> after = {};        // the copy's values; empty: unchanged
  std::vector<std::string> staticAfter = {};  // the static copy's values; empty: unchanged
  std::vector<std::string> level1;            // column 0 after the re-read
  // Names the data set and the mode.
  const char* confirmation;                   // its first line
};

// clang-format off
const std::vector<WriteCase> kWrites = {
    {.name = "add to the dungeon copy", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "2", .high = "3", .inputs = {"5", ""},
     .copy = Copy::First, .perLevel = 2, .after = {"800", "400", "885", "440", "965", "480"},
     .level1 = {"800", "400"}, .confirmation = "数据类型:地下城技能   修改方式:增加"},
    {.name = "set in the arena copy", .stem = "both_copies",
     .dataSet = "PK单选框", .low = "1", .high = "1", .inputs = {"", "1"},
     .copy = Copy::Arena, .perLevel = 2, .after = {"500", "1", "540", "270", "580", "290"},
     .level1 = {"500", "1"}, .confirmation = "数据类型:决斗场技能   修改方式:等于"},
    {.name = "multiply the arena of identical copies", .stem = "identical_copies",
     .dataSet = "PK单选框", .mode = "倍率单选框", .low = "1", .high = "3",
     .inputs = {"0.29", "", ""},
     .copy = Copy::Arena, .perLevel = 3,
     .after = {"185", "40", "5", "203", "44", "5", "220", "48", "6"}, .level1 = {"185", "40", "5"},
     .confirmation = "数据类型:决斗场技能   修改方式:百分比"},
    {.name = "increment the dungeon of identical copies", .stem = "identical_copies",
     .dataSet = "刷图单选框", .mode = "递增单选框", .low = "1", .high = "3",
     .inputs = {"10", "", ""},
     .copy = Copy::First, .perLevel = 3,
     .after = {"640", "40", "5", "650", "44", "5", "660", "48", "6"}, .level1 = {"640", "40", "5"},
     .confirmation = "数据类型:地下城技能   修改方式:递增"},
    {.name = "increment without any input", .stem = "identical_copies",
     .dataSet = "刷图单选框", .mode = "递增单选框", .low = "1", .high = "3", .inputs = {"", "", ""},
     .copy = Copy::First, .perLevel = 3, .level1 = {"640", "40", "5"},
     .confirmation = "数据类型:地下城技能   修改方式:递增"},
    {.name = "static only in the arena of identical copies", .stem = "identical_copies",
     .dataSet = "PK单选框", .low = "1", .high = "3", .inputs = {"", "", ""},
     .staticInputs = {"1", ""},
     .copy = Copy::Arena, .perLevel = 3, .staticAfter = {"1", "12"}, .level1 = {"640", "40", "5"},
     .confirmation = "数据类型:决斗场技能   修改方式:等于"},
    {.name = "levels and static of the common set", .stem = "single_level_info_common",
     .dataSet = "通用单选框", .mode = "赋值单选框", .low = "3", .high = "3",
     .inputs = {"1", "2", "3"}, .staticInputs = {"4"},
     .copy = Copy::First, .perLevel = 3,
     .after = {"220", "60", "3", "245", "66", "3", "1", "2", "3"}, .staticAfter = {"4"},
     .level1 = {"220", "60", "3"}, .confirmation = "数据类型:通用技能   修改方式:等于"},
    {.name = "multiply a decimal", .stem = "write_decimals",
     .dataSet = "通用单选框", .mode = "倍率单选框", .low = "1", .high = "2", .inputs = {"2", "3"},
     .copy = Copy::First, .perLevel = 2, .after = {"200", "1.5", "400", "2.25", "300", "1.25"},
     .level1 = {"200", "1.5"}, .confirmation = "数据类型:通用技能   修改方式:百分比"},
    {.name = "add beside a decimal", .stem = "write_decimals",
     .dataSet = "通用单选框", .mode = "增加单选框", .low = "1", .high = "3", .inputs = {"5", ""},
     .copy = Copy::First, .perLevel = 2, .after = {"105", "0.5", "205", "0.75", "305", "1.25"},
     .level1 = {"105", "0.5"}, .confirmation = "数据类型:通用技能   修改方式:增加"},
    {.name = "levels beside a static value that is not a number", .stem = "write_static_text",
     .dataSet = "通用单选框", .mode = "增加单选框", .low = "2", .high = "3", .inputs = {"1", ""},
     .copy = Copy::First, .perLevel = 2, .after = {"100", "10", "111", "11", "121", "12"},
     .level1 = {"100", "10"}, .confirmation = "数据类型:通用技能   修改方式:增加"},
    {.name = "a range from level 0 covers the table from level 1", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "0", .high = "2", .inputs = {"1", "2"},
     .copy = Copy::First, .perLevel = 2, .after = {"801", "402", "881", "442", "960", "480"},
     .level1 = {"801", "402"}, .confirmation = "数据类型:地下城技能   修改方式:增加"},
    {.name = "multiply into tiny decimals", .stem = "write_decimals",
     .dataSet = "通用单选框", .mode = "倍率单选框", .low = "1", .high = "3",
     .inputs = {"", "0.00001"},
     .copy = Copy::First, .perLevel = 2,
     .after = {"100", "0.000005", "200", "0.0000075", "300", "0.0000125"},
     .level1 = {"100", "0.000005"}, .confirmation = "数据类型:通用技能   修改方式:百分比"},
};
// clang-format on

// A table case and the form it runs in.
template <class Case>
class CaseSession : public ModifySession<std::tuple<Case, const char*>> {
 protected:
  // The form is the second element of the (case, form) tuple.
  std::string Form() const override { return std::get<1>(this->GetParam()); }
  const Case& TheCase() const { return std::get<0>(this->GetParam()); }
};

// Makes gtest print a WriteCase by its name.
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

using Writes = CaseSession<WriteCase>;

TEST_P(Writes, ChangeExactlyTheChosenValues) {
  const WriteCase& c = TheCase();
  Run([&] {
    using namespace main_window;
    Open(c.stem, c.dataSet, c.mode);
    // The script before the save; the expected text is derived from it.
    const std::string before = 编辑框1->Text();
    TypeInputs(数据表格, c.inputs);
    TypeInputs(静态表格, c.staticInputs);
    SetRange(c.low, c.high);
    // One prompt, the confirmation, is answered with OK; Save reports it by its range line, built
    // from the typed bounds.
    EXPECT_THAT(Save(1), ElementsAre(std::string("等级区间:") + c.low + "--" + c.high + "级"));
    // The last prompt shown is the confirmation: data set and mode, range, question, with button
    // mode 2.
    const auto& confirm = prompts.Shown().back();
    EXPECT_EQ(confirm.lines[0], c.confirmation);
    EXPECT_EQ(confirm.lines[1], std::string("等级区间:") + c.low + "--" + c.high + "级");
    EXPECT_EQ(confirm.lines[2], "确定修改吗？");
    EXPECT_EQ(confirm.buttonMode, 2);

    // The expected text is the old script with only the changed blocks rebuilt: for "add to the
    // dungeon copy", 5 goes onto row 1 of levels 2 and 3, so 880 and 960 become 885 and 965, while
    // level 1 stays 800, 400 and row 2 stays 440, 480.
    std::string expected = before;
    // An empty after or staticAfter leaves that block as it was read, as in "increment without any
    // input".
    if (!c.after.empty()) expected = WithLevelValues(expected, Form(), c.copy, c.perLevel, c.after);
    if (!c.staticAfter.empty())
      expected = WithStaticValues(expected, Form(), c.copy, c.staticAfter);
    // SP: the level-property factor 0.00 becomes 0.001 with every modification.
    if (Form() == "SP" && std::string_view(c.stem) == "write_decimals")
      expected.replace(expected.find("[@04]0.00\r\n"), 11, "[@04]0.001\r\n");
    // The SP patch above replaces 11 characters, the length of "[@04]0.00\r\n".
    EXPECT_EQ(编辑框1->Text(), expected);

    // The quiet re-read shows the new values, same data set and mode.
    EXPECT_TRUE(fw::Get<fw::Radio>(kMainWindow, c.dataSet).Checked());
    // The mode radio is checked only when the case chose one; otherwise it is whichever the read
    // checked.
    if (*c.mode != '\0') {
      EXPECT_TRUE(fw::Get<fw::Radio>(kMainWindow, c.mode).Checked());
    }
    // SP shows a decimal with its marker.
    std::vector<std::string> level1 = c.level1;
    // SP shows a decimal in the grid with its [@04] marker, so an expected "1.5" becomes
    // "[@04]1.5".
    for (std::string& v : level1) {
      if (Form() == "SP" && v.find('.') != std::string::npos) v = "[@04]" + v;
    }
    EXPECT_THAT(Column(数据表格), ElementsAreArray(level1));
    // The quiet re-read clears every typed input.
    EXPECT_THAT(Column(数据表格, 1), ::testing::Each(""));
    // The skill stays held, and 保存按钮 is back to its caption and enabled.
    EXPECT_EQ(Text(读取按钮), "释放数据");
    EXPECT_EQ(Text(保存按钮), "保存修改");
    EXPECT_FALSE(保存按钮->Disabled());
  });
}

// Every write case runs in both forms and is named by its name and form.
INSTANTIATE_TEST_SUITE_P(Table, Writes, OverBothForms(kWrites), NameAndForm<WriteCase>);

// ---- Refusals ----------------------------------------------------------------

struct RefusalCase {
  const char* name;
  const char* stem;
  const char* dataSet;
  const char* mode = "";
  const char* low;
  const char* high;
  // Column-1 inputs of 数据表格, typed as in WriteCase.
  std::vector<std::string> inputs = {};
  std::vector<std::string> staticInputs = {};
  std::vector<std::string> bases = {};  // increment mode: column 0
  // The messages the save must show, in order.
  std::vector<std::string> messages;
  std::vector<std::string> ptMessages = {};  // the PT form's, where they differ
};

// clang-format off
const std::vector<RefusalCase> kRefusals = {
    {.name = "range upside down", .stem = "both_copies",
     .dataSet = "刷图单选框", .low = "3", .high = "2", .inputs = {"1", ""},
     .messages = {"要修改的技能等级区间设置错误！"}},
    {.name = "add a decimal", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "1", .high = "3", .inputs = {"1.5", ""},
     .messages = {"【增加】修改方式只支持输入整数！"}},
    {.name = "set letters", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "赋值单选框", .low = "1", .high = "3", .inputs = {"", "abc"},
     .messages = {"【等于】修改方式只支持输入整数！"}},
    {.name = "increment a decimal step", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "递增单选框", .low = "1", .high = "3", .inputs = {"0.5", ""},
     .messages = {"【递增】修改方式只支持输入整数！"}},
    {.name = "add a decimal static", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "1", .high = "3",
     .staticInputs = {"1.5"},
     .messages = {"【增加】修改方式只支持输入整数！"}},
    {.name = "multiply letters", .stem = "both_copies",
     .dataSet = "PK单选框", .mode = "倍率单选框", .low = "1", .high = "3", .inputs = {"x", ""},
     .messages = {"【倍率】修改方式只支持输入数字！"}},
    {.name = "multiply a decimal static", .stem = "both_copies",
     .dataSet = "PK单选框", .mode = "倍率单选框", .low = "1", .high = "3", .inputs = {"1.5", ""},
     .staticInputs = {"", "0.5"},
     .messages = {"【倍率】修改方式只有动态数据倍率支持小数！"}},
    {.name = "a line break", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "1", .high = "3",
     .inputs = {"1\r\n2", ""},
     .messages = {"输入的数据不能包含制表符或换行符！"}},
    {.name = "a sum beyond 32 bits", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "1", .high = "3",
     .inputs = {"2147483000", ""},
     .messages = {"修改后的数值超出整数范围，脚本没有改变！"}},
    {.name = "an empty base", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "递增单选框", .low = "1", .high = "3", .inputs = {"5", ""},
     .bases = {"800", ""},
     .messages = {"技能1级数据不能为空！"}},
    {.name = "a base typed over without its step", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "递增单选框", .low = "1", .high = "3", .inputs = {"5", ""},
     .bases = {"800", "50"},
     .messages = {"第2行修改了1级数值，但没有输入递增数值！"}},
    {.name = "a base typed over and no step at all", .stem = "both_copies",
     .dataSet = "PK单选框", .mode = "递增单选框", .low = "1", .high = "3", .bases = {"50"},
     .messages = {"第1行修改了1级数值，但没有输入递增数值！"}},
    {.name = "an unusual level table", .stem = "write_unusual_table",
     .dataSet = "通用单选框", .low = "1", .high = "2", .inputs = {"9"},
     .messages = {"未找到要修改的数据，脚本没有改变！"}},
    {.name = "an unusual static block", .stem = "write_unusual_table",
     .dataSet = "通用单选框", .low = "1", .high = "2", .staticInputs = {"8", ""},
     .messages = {"未找到要修改的数据，脚本没有改变！"}},
    {.name = "add on a decimal", .stem = "write_decimals",
     .dataSet = "通用单选框", .mode = "增加单选框", .low = "1", .high = "3", .inputs = {"1", "1"},
     .messages = {"该数据含有小数，请用【倍率】修改方式修改！"}},
    {.name = "set a decimal", .stem = "write_decimals",
     .dataSet = "通用单选框", .mode = "赋值单选框", .low = "2", .high = "2", .inputs = {"", "2"},
     .messages = {"该数据含有小数，请用【倍率】修改方式修改！"}},
    {.name = "increment from a decimal base", .stem = "write_decimals",
     .dataSet = "通用单选框", .mode = "递增单选框", .low = "1", .high = "3", .inputs = {"", "1"},
     .messages = {"【递增】修改方式的1级数值不能为小数！"}},
    {.name = "a static value that is not a number", .stem = "write_static_text",
     .dataSet = "通用单选框", .low = "1", .high = "3", .staticInputs = {"", "7"},
     .messages = {"未找到要修改的数据，脚本没有改变！"},
     .ptMessages = {"表格与脚本的数据个数不一致，脚本没有改变！"}},
    {.name = "an empty bound", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "", .high = "3", .inputs = {"5", ""},
     .messages = {"等级区间请输入整数！"}},
    {.name = "a decimal bound", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "1", .high = "2.5", .inputs = {"5", ""},
     .messages = {"等级区间请输入整数！"}},
    {.name = "a bound of letters", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "a", .high = "3", .inputs = {"5", ""},
     .messages = {"等级区间请输入整数！"}},
    {.name = "a range below the table", .stem = "both_copies",
     .dataSet = "刷图单选框", .mode = "增加单选框", .low = "0", .high = "0", .inputs = {"5", ""},
     .messages = {"请把等级区间设在技能的等级之内！"}},
    {.name = "a negative range", .stem = "both_copies",
     .dataSet = "PK单选框", .mode = "赋值单选框", .low = "-3", .high = "-1", .inputs = {"5", ""},
     .messages = {"请把等级区间设在技能的等级之内！"}},
    {.name = "a range around a table without a whole level", .stem = "value_count_absurd",
     .dataSet = "通用单选框", .low = "0", .high = "5", .inputs = {"5", "", ""},
     .messages = {"请把等级区间设在技能的等级之内！"}},
};
// clang-format on

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

using Refusals = CaseSession<RefusalCase>;

// Each refusal must leave the script, the typed inputs and the held state exactly as they were.
TEST_P(Refusals, ChangeNothingAndKeepTheInputs) {
  const RefusalCase& c = TheCase();
  Run([&] {
    using namespace main_window;
    Open(c.stem, c.dataSet, c.mode);
    const std::string before = 编辑框1->Text();
    if (!c.bases.empty()) {
      // The base column is editable in this mode; an empty base is typed
      // as the empty text.
      for (std::size_t i = 0; i < c.bases.size(); ++i)
        h.EditCell(kMainWindow, "数据表格", static_cast<int>(i) + 1, 0, c.bases[i]);
    }
    // Rows with "" keep whatever the read put there.
    TypeInputs(数据表格, c.inputs);
    TypeInputs(静态表格, c.staticInputs);
    SetRange(c.low, c.high);
    // The input columns are copied after typing, so the checks below show that a refusal keeps
    // them.
    const std::vector<std::string> inputs = Column(数据表格, 1);
    const std::vector<std::string> staticInputs = Column(静态表格, 1);
    // Every refusal comes before the confirmation. The PT form's
    // empty-base message has a second exclamation mark.
    std::vector<std::string> messages = Save(c.messages.size());
    // PT uses ptMessages where the case gives them, as in "a static value that is not a number".
    std::vector<std::string> expected =
        Form() == "PT" && !c.ptMessages.empty() ? c.ptMessages : c.messages;
    for (std::string& m : expected) {
      if (Form() == "PT" && m == "技能1级数据不能为空！") m += "！";
    }
    EXPECT_THAT(messages, ElementsAreArray(expected));
    // A refusal leaves the script, both input columns, the held skill, the locked editor, the data
    // set and 保存按钮's caption as they were.
    EXPECT_EQ(编辑框1->Text(), before);
    EXPECT_EQ(Column(数据表格, 1), inputs);
    EXPECT_EQ(Column(静态表格, 1), staticInputs);
    EXPECT_EQ(Text(读取按钮), "释放数据");
    EXPECT_TRUE(编辑框1->Disabled());
    EXPECT_TRUE(fw::Get<fw::Radio>(kMainWindow, c.dataSet).Checked());
    EXPECT_EQ(Text(保存按钮), "保存修改");
  });
}

// Every refusal case runs in both forms.
INSTANTIATE_TEST_SUITE_P(Table, Refusals, OverBothForms(kRefusals), NameAndForm<RefusalCase>);

// Tests parameterised by the form alone.
class FormSession : public ModifySession<const char*> {
 protected:
  std::string Form() const override { return GetParam(); }
};

using Cancel = FormSession;

TEST_P(Cancel, ChangesNothing) {
  Run([&] {
    using namespace main_window;
    Open("both_copies", "刷图单选框", "增加单选框");
    const std::string before = 编辑框1->Text();
    TypeInputs(数据表格, {"5", "5"});
    // The next prompt is answered with cancel, so this save's confirmation is declined.
    prompts.Cancel();
    EXPECT_TRUE(h.Click(kMainWindow, "保存按钮"));
    // Answer 0 is the recorded cancel.
    EXPECT_EQ(prompts.Shown().back().answer, 0);
    EXPECT_EQ(编辑框1->Text(), before);
    // Both typed inputs survive the cancel.
    EXPECT_THAT(Column(数据表格, 1), ElementsAre("5", "5"));
    // No range was typed; g_levelRangeLow is expected to be 1 after the cancel.
    EXPECT_EQ(g_levelRangeLow, 1);
  });
}

TEST_P(Cancel, NoSkillReadIsRefused) {
  // With no skill read, 保存按钮 shows a single refusal.
  Run([&] { EXPECT_THAT(Click("保存按钮", 1), ElementsAre("请先读取一个技能数据！")); });
}

INSTANTIATE_TEST_SUITE_P(BothForms, Cancel, ::testing::Values("SP", "PT"), test_names::Text());

// ---- Without level data ------------------------------------------------------

using StaticOnly = FormSession;

TEST_P(StaticOnly, WritesAtOnceWithoutConfirmation) {
  Run([&] {
    using namespace main_window;
    Open("static_one_block", "", "", 1);  // "该技能没有随等级变化的数据！"
    const std::string before = 编辑框1->Text();
    // Only row 2 of the three static values is typed.
    TypeInputs(静态表格, {"", "-5", ""});
    // With no level data, the save shows no prompt at all, not even a confirmation.
    EXPECT_THAT(Save(0), ElementsAre());
    // Untyped rows keep their stored 250 and 2, row 2 becomes -5, and the re-read shows all three.
    EXPECT_EQ(编辑框1->Text(), WithStaticValues(before, Form(), Copy::First, {"250", "-5", "2"}));
    EXPECT_THAT(Column(静态表格), ElementsAre("250", "-5", "2"));
    EXPECT_EQ(Text(读取按钮), "释放数据");
  });
}

TEST_P(StaticOnly, RefusesANonInteger) {
  Run([&] {
    using namespace main_window;
    Open("static_one_block", "", "", 1);  // "该技能没有随等级变化的数据！"
    const std::string before = 编辑框1->Text();
    TypeInputs(静态表格, {"2.5"});
    // Static values accept only integers; the typed 2.5 stays in row 1 of column 1.
    EXPECT_THAT(Save(1), ElementsAre("静态数据只支持输入整数！"));
    EXPECT_EQ(编辑框1->Text(), before);
    EXPECT_THAT(Column(静态表格, 1), ElementsAre("2.5", "", ""));
  });
}

INSTANTIATE_TEST_SUITE_P(BothForms, StaticOnly, ::testing::Values("SP", "PT"), test_names::Text());

// ---- Where the blocks are written ---------------------------------------------

using Places = FormSession;

// The static block stands after the level table, which grows with the
// modification (and, SP, after a level property that the float patch
// lengthens): it is still written where it was read.
TEST_P(Places, AStaticBlockAfterTheLevelTableIsWrittenWhereItWasRead) {
  // The PT branch of the script builder below has no level property, so it ignores `factor`.
  const bool sp = Form() == "SP";
  // `factor` is the level property's factor, `level` both level values and
  // `value` the static value.
  auto script = [&](const std::string& factor, const std::string& level,
                    const std::string& value) -> std::string {
    if (!sp) {
      return "[name]\r\n<12::earth_rend_name`x`>\t\r\n[type]\r\n`active`\t\r\n"
             "[level info]\r\n1\t" +
             level + "\t" + level + "\t\r\n[/level info]\r\n[static data]\r\n" + value +
             "\t\r\n[/static data]\r\n";
    }
    // The SP script puts a level property, ending in the `factor` line, ahead of the level table.
    return "[@05][name]\r\n[@09]skillname.str\r\n[@0A]earth_rend_name\r\n[@05][type]\r\n"
           "[@07]active\r\n[@05][level property]\r\n[@02]0\r\n[@02]1\r\n"
           "[@09]skillname.str\r\n[@0A]no_such_key\r\n[@02]-1\r\n[@02]0\r\n[@04]" +
           factor + "\r\n[@05][/level property]\r\n[@05][level info]\r\n[@02]1\r\n[@02]" + level +
           "\r\n[@02]" + level + "\r\n[@05][/level info]\r\n[@05][static data]\r\n[@02]" + value +
           "\r\n[@05][/static data]\r\n";
  };
  Run([&] {
    using namespace main_window;
    // One value per level, 9 at each of two levels, and one static value 5.
    PasteAndRead(script("0.00", "9", "5"));
    Click("通用单选框");
    Click("增加单选框");
    // Adding 1 to row 1 over levels 1 to 2 turns both 9s into 10, the static 7 replaces 5, and in
    // SP the factor 0.00 becomes 0.001.
    TypeInputs(数据表格, {"1"});
    TypeInputs(静态表格, {"7"});
    SetRange("1", "2");
    EXPECT_THAT(Save(1), ElementsAre("等级区间:1--2级"));
    // The whole text must match, so the static block has to follow the longer table with no
    // leftovers.
    EXPECT_EQ(编辑框1->Text(), script("0.001", "10", "7"));
    EXPECT_THAT(Column(静态表格), ElementsAre("7"));
  });
}

INSTANTIATE_TEST_SUITE_P(BothForms, Places, ::testing::Values("SP", "PT"), test_names::Text());

// ---- Small scripts written here ----------------------------------------------------

// A script of one common level table and one static value: PT `line` is the
// table's values line as the script holds it.
std::string PtScript(const std::string& line) {
  // Fixed name and type lines, one common table line taken as given, and one static value 5.
  return "[name]\r\n<12::earth_rend_name`x`>\t\r\n[type]\r\n`active`\t\r\n[level info]\r\n" + line +
         "\r\n[/level info]\r\n[static data]\r\n5\t\r\n[/static data]\r\n";
}

// The same in either form, `values` level-major as the table holds them
// (SP without their "[@02]").
std::string SmallScript(std::string_view form, int perLevel,
                        const std::vector<std::string>& values) {
  // For PT, 2 with {"10", "7", "2147483648", "8"} gives the line "2\t10\t7\t2147483648\t8\t".
  if (form == "PT") {
    std::string line = std::to_string(perLevel) + "\t";
    for (const std::string& v : values) line += v + "\t";
    return PtScript(line);
  }
  // SP writes the count and then every value as [@02], one per line.
  std::string text =
      "[@05][name]\r\n[@09]skillname.str\r\n[@0A]earth_rend_name\r\n[@05][type]\r\n"
      "[@07]active\r\n[@05][level info]\r\n[@02]" +
      std::to_string(perLevel) + "\r\n";
  for (const std::string& v : values) text += "[@02]" + v + "\r\n";
  return text + "[@05][/level info]\r\n[@05][static data]\r\n[@02]5\r\n[@05][/static data]\r\n";
}

// ---- Stored integers beyond 32 bits ------------------------------------------------

// A stored integer that a modification reads (增加, 倍率, a base of 递增) is
// read whole: when it, or what the mode makes of it, does not fit 32 bits,
// the whole modification is refused before the confirmation. A value the
// modification does not touch, or only replaces (赋值), stays as it is.
struct WideCase {
  const char* name;
  // The radio of the mode under test; the data set is always 通用.
  const char* mode;
  std::vector<std::string> stored;  // two values per level, level-major
  const char* low;
  const char* high;
  // Column-1 inputs of 数据表格; "" leaves the row untyped.
  std::vector<std::string> inputs;
  std::vector<std::string> after = {};  // the values after the modification; empty: refused
};

void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.name;
}

// clang-format off
const std::vector<WideCase> kWide = {
    {.name = "add 0 to 4294967296", .mode = "增加单选框",
     .stored = {"4294967296", "7", "10", "8"}, .low = "1", .high = "2", .inputs = {"0", ""}},
    {.name = "multiply 99999999999 by 1", .mode = "倍率单选框",
     .stored = {"99999999999", "7", "10", "8"}, .low = "1", .high = "2", .inputs = {"1", ""}},
    {.name = "add minus 5 to 99999999999", .mode = "增加单选框",
     .stored = {"99999999999", "7", "10", "8"}, .low = "1", .high = "2", .inputs = {"-5", ""}},
    {.name = "add 0 to minus 99999999999", .mode = "增加单选框",
     .stored = {"-99999999999", "7", "10", "8"}, .low = "1", .high = "2", .inputs = {"0", ""}},
    {.name = "a sum back inside 32 bits from a value beyond them", .mode = "增加单选框",
     .stored = {"10", "7", "2147483648", "8"}, .low = "1", .high = "2", .inputs = {"-1", ""}},
    {.name = "a product of a value just below 32 bits", .mode = "倍率单选框",
     .stored = {"10", "7", "-2147483649", "8"}, .low = "2", .high = "2", .inputs = {"0.5", ""}},
    {.name = "a level-1 base beyond 32 bits", .mode = "递增单选框",
     .stored = {"99999999999", "7", "10", "8"}, .low = "1", .high = "2", .inputs = {"1", ""}},
    {.name = "values not touched stay as they are", .mode = "增加单选框",
     .stored = {"99999999999", "7", "-4294967296", "8"}, .low = "1", .high = "2",
     .inputs = {"", "1"},
     .after = {"99999999999", "8", "-4294967296", "9"}},
    {.name = "a level outside the range stays as it is", .mode = "倍率单选框",
     .stored = {"99999999999", "7", "10", "8"}, .low = "2", .high = "2", .inputs = {"3", ""},
     .after = {"99999999999", "7", "30", "8"}},
    {.name = "set replaces a value beyond 32 bits", .mode = "赋值单选框",
     .stored = {"99999999999", "7", "10", "8"}, .low = "1", .high = "1", .inputs = {"5", ""},
     .after = {"5", "7", "10", "8"}},
};
// clang-format on

using WideValues = CaseSession<WideCase>;

TEST_P(WideValues, AreReadWholeOrRefused) {
  const WideCase& c = TheCase();
  Run([&] {
    using namespace main_window;
    // Two values per level over two levels; the same builder gives the expected text from `after`.
    const std::string before = SmallScript(Form(), 2, c.stored);
    PasteAndRead(before);
    Click("通用单选框");
    Click(c.mode);
    TypeInputs(数据表格, c.inputs);
    SetRange(c.low, c.high);
    // A refused case shows one message, leaves the script and the typed inputs alone, and keeps
    // the skill held.
    if (c.after.empty()) {
      EXPECT_THAT(Save(1), ElementsAre("修改后的数值超出整数范围，脚本没有改变！"));
      EXPECT_EQ(编辑框1->Text(), before);
      EXPECT_EQ(Text(读取按钮), "释放数据");
      EXPECT_THAT(Column(数据表格, 1), ElementsAreArray(c.inputs));
    } else {
      // In "a level outside the range stays as it is", only level 2 is multiplied (10 × 3 = 30),
      // while 99999999999 at level 1 is kept whole.
      EXPECT_THAT(Save(1), ElementsAre(std::string("等级区间:") + c.low + "--" + c.high + "级"));
      EXPECT_EQ(编辑框1->Text(), SmallScript(Form(), 2, c.after));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Table, WideValues, OverBothForms(kWide), NameAndForm<WideCase>);

// ---- The PT count token --------------------------------------------------------------

// The PT table is written where the reader read it: from its count token,
// which stays as it stands (the reader takes its leading number), followed
// by the values; a table that does not stand so is refused.
struct CountTokenCase {
  const char* name;
  std::string line;                 // the values line as the script holds it
  std::vector<std::string> inputs;  // 等于, level 1
  std::string after;                // the line after; empty: refused
};

void PrintTo(const CountTokenCase& c, std::ostream* os) {
  *os << c.name;
}

// Kept cases leave the token alone and change only the value on the typed row: "3 \t3\t3\t3\t3\t"
// with 9 on row 1 becomes "3 \t9\t3\t3\t3\t", and "03" with 9 on row 2 changes the second value.
const std::vector<CountTokenCase> kCountTokens = {
    {"a blank after the count", "3 \t3\t3\t3\t3\t", {"9", "", ""}, "3 \t9\t3\t3\t3\t"},
    {"a letter after the count", "3x\t3\t3\t3\t", {"9", "", ""}, "3x\t9\t3\t3\t"},
    {"a leading zero", "03\t3\t3\t3\t", {"", "9", ""}, "03\t3\t9\t3\t"},
    {"a full-width count", "\xA3\xB3\t3\t3\t3\t", {"9", "", ""}, "\xA3\xB3\t9\t3\t3\t"},
    {"values apart by bars", "3\t3|3|3\t", {"9", "", ""}, ""},
};

// Always PT; the parameter is the case itself, so GetParam returns it directly.
class CountTokens : public ModifySession<CountTokenCase> {
 protected:
  std::string Form() const override { return "PT"; }
};

TEST_P(CountTokens, StayAsTheyStandBeforeTheWrittenValues) {
  const CountTokenCase& c = GetParam();
  Run([&] {
    using namespace main_window;
    const std::string before = PtScript(c.line);
    PasteAndRead(before);
    Click("通用单选框");
    // In every case the count token reads as 3 values per level, whatever follows its leading
    // number.
    EXPECT_EQ(g_valuesPerLevel, 3);
    TypeInputs(数据表格, c.inputs);
    SetRange("1", "1");
    // The bar-separated line is read, but its table is refused at save and the script is kept.
    if (c.after.empty()) {
      EXPECT_THAT(Save(1), ElementsAre("未找到要修改的数据，脚本没有改变！"));
      EXPECT_EQ(编辑框1->Text(), before);
    } else {
      EXPECT_THAT(Save(1), ElementsAre("等级区间:1--1级"));
      EXPECT_EQ(编辑框1->Text(), PtScript(c.after));
    }
  });
}

// gtest names allow only letters, digits and underscores, and these names hold spaces, so each
// passes through test_names::Escaped.
INSTANTIATE_TEST_SUITE_P(Table, CountTokens, ::testing::ValuesIn(kCountTokens),
                         [](const ::testing::TestParamInfo<CountTokenCase>& param) {
                           return test_names::Escaped(param.param.name);
                         });

// ---- Feedback ------------------------------------------------------------------

using Feedback = FormSession;

TEST_P(Feedback, HoldsInputForOneSecondWhileTheButtonShowsItsTicks) {
  Run([&] {
    using namespace main_window;
    // No mode is clicked, so the mode the read checked stays in effect.
    Open("both_copies", "刷图单选框", "");
    TypeInputs(数据表格, {"1", ""});
    // Set by the callback, so the check after the save proves the callback ran.
    bool checked = false;
    const std::int64_t start = h.NowMs();
    // Queued through h.Then before the save, the callback must run before Save returns: by then
    // 保存按钮 shows its ticks and is disabled, clicks and typing are refused, and the last log entry
    // is a sound.
    h.Then(
        [&] {
          checked = true;
          EXPECT_EQ(Text(保存按钮), "√√√");
          EXPECT_TRUE(保存按钮->Disabled());
          EXPECT_FALSE(h.Click(kMainWindow, "读取按钮"));
          EXPECT_FALSE(h.Type(kMainWindow, "最低编辑框", "2"));
          ASSERT_FALSE(h.Log().empty());
          EXPECT_THAT(h.Log().back(), ::testing::StartsWith("sound"));
        },
        500);
    // The range shown covers levels 1 to 3 of both_copies, though none was typed.
    EXPECT_THAT(Save(1), ElementsAre("等级区间:1--3级"));
    EXPECT_TRUE(checked);
    // The hold lasts at least 1000 ms of harness time; after it 保存按钮 and 读取按钮 work again.
    EXPECT_GE(h.NowMs() - start, 1000);
    EXPECT_EQ(Text(保存按钮), "保存修改");
    EXPECT_FALSE(保存按钮->Disabled());
    EXPECT_TRUE(h.Click(kMainWindow, "读取按钮"));
  });
}

// While another level is shown, column 0 holds that level's values: the
// increment counts from the stored level-1 values.
TEST_P(Feedback, IncrementFromAnotherPageCountsFromLevelOne) {
  Run([&] {
    using namespace main_window;
    Open("both_copies", "刷图单选框", "递增单选框");
    const std::string before = 编辑框1->Text();
    // Page 2 shows level 2's 880 and 440 in column 0.
    Click("下一页按钮");
    EXPECT_THAT(Column(数据表格), ElementsAre("880", "440"));
    // A step of 10 on row 1 counts from level 1's 800, giving 800, 810 and 820; row 2 has no step
    // and keeps 400, 440 and 480.
    TypeInputs(数据表格, {"10", ""});
    EXPECT_THAT(Save(1), ElementsAre("等级区间:1--3级"));
    EXPECT_EQ(编辑框1->Text(), WithLevelValues(before, Form(), Copy::First, 2,
                                               {"800", "400", "810", "440", "820", "480"}));
  });
}

// Column 0 is headed "1级数值" on every page, but a base typed over another
// level's values is refused: the bases are typed on the level-1 page.
TEST_P(Feedback, IncrementRefusesBasesTypedOnAnotherPage) {
  Run([&] {
    using namespace main_window;
    Open("both_copies", "刷图单选框", "递增单选框");
    const std::string before = 编辑框1->Text();
    Click("下一页按钮");
    // 900 is typed into column 0 on level 2's page; this base is what gets refused.
    TypeInputs(数据表格, {"900", ""}, 0);
    TypeInputs(数据表格, {"10", ""});
    EXPECT_THAT(Save(1), ElementsAre("请回到第1级页面输入1级数值！"));
    EXPECT_EQ(编辑框1->Text(), before);
    // The refusal keeps both typed columns and leaves the script unchanged.
    EXPECT_THAT(Column(数据表格), ElementsAre("900", "440"));
    EXPECT_THAT(Column(数据表格, 1), ElementsAre("10", ""));
    EXPECT_EQ(Text(保存按钮), "保存修改");
  });
}

// Each feedback test runs in both forms.
INSTANTIATE_TEST_SUITE_P(BothForms, Feedback, ::testing::Values("SP", "PT"), test_names::Text());

}  // namespace
}  // namespace read_test
