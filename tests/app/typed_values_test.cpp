// Values typed into the grids are the user's work: an action that would
// throw them away asks first and 取消 leaves everything as it was, a choice
// already made changes nothing, the bases of 递增 stay with their page, and
// what a cell editor left open holds counts before anything looks.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/program.h"
#include "app/typed_values.h"
#include "app/units.h"
#include "platform/gbk.h"
#include "tests/app/read_session.h"
#include "tests/test_names.h"

namespace read_test {
namespace {

using namespace app;
using platform::Gbk;
using ::testing::ElementsAre;

constexpr const char* kDropQuestion = "表格中输入的数值尚未保存，确定放弃吗？";

// An action that throws typed values away: what the user has chosen and
// typed first, the action, the grid the question names, and what the
// editor shows after 取消 (as before the action) and after 确定 (as the
// action without typed values leaves it).
struct DropCase {
  const char* name;
  const char* stem;
  std::size_t readPrompts;
  std::function<void(fw::Headless&)> prepare;
  std::function<bool(fw::Headless&)> act;
  const char* named;
  std::function<void()> asBefore;
  std::function<void()> asAfter;
  std::vector<std::string> left = {};  // the typed values the action keeps
};

void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.name;
}

bool TypeCell(fw::Headless& h, std::string_view window, std::string_view grid, int row, int col,
              const char* text) {
  return h.EditCell(window, grid, row, col, Gbk(text));
}

std::vector<DropCase> DropCases() {
  using namespace main_window;
  return {
      {"another data set", "both_copies", 0,
       [](fw::Headless& h) {
         h.Click(kMainWindow, "刷图单选框");
         EXPECT_TRUE(TypeCell(h, kMainWindow, "数据表格", 1, 1, "7"));
       },
       [](fw::Headless& h) { return h.Click(kMainWindow, "PK单选框"); }, "未保存：动态数据",
       [] {
         EXPECT_TRUE(刷图单选框->Checked());
         EXPECT_FALSE(PK单选框->Checked());
         EXPECT_THAT(Column(数据表格), ElementsAre("800", "400"));
         EXPECT_THAT(Column(数据表格, 1), ElementsAre("7", ""));
       },
       [] {
         EXPECT_TRUE(PK单选框->Checked());
         EXPECT_THAT(Column(数据表格), ElementsAre("500", "250"));
         EXPECT_THAT(Column(数据表格, 1), ElementsAre("", ""));
       }},
      {"the release", "both_copies", 0,
       [](fw::Headless& h) { EXPECT_TRUE(TypeCell(h, kSkillParamWindow, "参数表格", 1, 1, "26")); },
       [](fw::Headless& h) { return h.Click(kMainWindow, "读取按钮"); }, "未保存：技能参数",
       [] {
         EXPECT_EQ(Text(读取按钮), "释放数据");
         EXPECT_TRUE(编辑框1->Disabled());
         EXPECT_EQ(Utf8(param_window::参数表格->CellText(1, 1)), "26");
       },
       [] {
         EXPECT_EQ(Text(读取按钮), "读取数据");
         EXPECT_EQ(param_window::参数表格->RowCount(), 1);
       }},
      {"the other static copy", "static_two_blocks", 1,
       [](fw::Headless& h) { EXPECT_TRUE(TypeCell(h, kMainWindow, "静态表格", 1, 1, "7")); },
       [](fw::Headless& h) { return h.Click(kMainWindow, "变换按钮"); }, "未保存：静态数据",
       [] {
         EXPECT_EQ(Text(静态类型标签), "地下城");
         EXPECT_EQ(Utf8(静态表格->CellText(1, 1)), "7");
       },
       [] {
         EXPECT_EQ(Text(静态类型标签), "决斗场");
         EXPECT_THAT(Column(静态表格), ElementsAre("120", "4"));
       }},
      {"another class", "mastery_all_classes", 0,
       [](fw::Headless& h) {
         EXPECT_TRUE(h.Choose(kMasteryLevelWindow, "全职业组合框", 1));
         EXPECT_TRUE(TypeCell(h, kMasteryLevelWindow, "精通表格", 1, 1, "8"));
       },
       [](fw::Headless& h) { return h.Choose(kMasteryLevelWindow, "全职业组合框", 2); },
       "未保存：精通等级",
       [] {
         EXPECT_EQ(mastery_window::全职业组合框->Current(), 1);
         EXPECT_EQ(Text(职业标签), "鬼剑士");
         EXPECT_EQ(Utf8(mastery_window::精通表格->CellText(1, 1)), "8");
       },
       [] {
         EXPECT_EQ(mastery_window::全职业组合框->Current(), 2);
         EXPECT_EQ(Text(职业标签), "格斗家(男/女)");
       }},
      {"leaving 递增",
       "both_copies",
       0,
       [](fw::Headless& h) {
         h.Click(kMainWindow, "刷图单选框");
         h.Click(kMainWindow, "递增单选框");
         EXPECT_TRUE(TypeCell(h, kMainWindow, "数据表格", 1, 0, "900"));
         EXPECT_TRUE(TypeCell(h, kMainWindow, "数据表格", 1, 1, "10"));
       },
       [](fw::Headless& h) { return h.Click(kMainWindow, "增加单选框"); },
       "未保存：动态数据",
       [] {
         EXPECT_TRUE(递增单选框->Checked());
         EXPECT_FALSE(增加单选框->Checked());
         EXPECT_EQ(Named(g_modifyMode), "递增");
         EXPECT_THAT(Column(数据表格), ElementsAre("900", "400"));
         EXPECT_TRUE(数据表格->CellTyped(1, 0));
         EXPECT_FALSE(数据表格->CellReadOnly(1, 0));
       },
       [] {
         EXPECT_TRUE(增加单选框->Checked());
         EXPECT_THAT(Column(数据表格), ElementsAre("800", "400"));
         // The step stays, as every mode keeps what column 1 holds.
         EXPECT_THAT(Column(数据表格, 1), ElementsAre("10", ""));
       },
       {"10"}},
  };
}

class DropTest : public ReadSessionWith<CaseAndForm<DropCase>> {};

TEST_P(DropTest, AsksFirstAndCancelKeepsEverything) {
  const auto& [c, form] = GetParam();
  Run([&] {
    const std::string script = Fixture(c.stem, form);
    PasteAndRead(script, c.readPrompts);
    c.prepare(h);
    const std::vector<TypedValue> typed =
        TypedValues({ValueGrid::Level, ValueGrid::Static, ValueGrid::Header, ValueGrid::Mastery});
    ASSERT_FALSE(typed.empty());

    prompts.Cancel();
    EXPECT_TRUE(c.act(h));
    ASSERT_EQ(prompts.Unused(), 0);
    const auto& asked = prompts.Shown().back();
    EXPECT_THAT(asked.lines, ElementsAre("", kDropQuestion, c.named));
    EXPECT_EQ(asked.buttonMode, 2);
    c.asBefore();
    EXPECT_EQ(
        TypedValues({ValueGrid::Level, ValueGrid::Static, ValueGrid::Header, ValueGrid::Mastery}),
        typed);
    EXPECT_EQ(main_window::编辑框1->Text(), script);

    prompts.Ok();
    EXPECT_TRUE(c.act(h));
    ASSERT_EQ(prompts.Unused(), 0);
    c.asAfter();
    // Let go of, the values are no work that closing asks about.
    std::vector<std::string> left;
    for (const TypedValue& value :
         TypedValues({ValueGrid::Level, ValueGrid::Static, ValueGrid::Header, ValueGrid::Mastery}))
      left.push_back(Utf8(value.text));
    EXPECT_EQ(left, c.left);
  });
}

INSTANTIATE_TEST_SUITE_P(Roads, DropTest, OverBothForms(DropCases()), NameAndForm<DropCase>);

class TypedValuesTest : public ReadSessionWith<const char*> {
 protected:
  std::string Form() const { return GetParam(); }
};

// Clicked again while a value is typed, the data set, the mode or the class
// already chosen changes nothing; with nothing typed, the choice is made
// anew as ever, back on level 1.
TEST_P(TypedValuesTest, AChoiceAlreadyMadeChangesNothing) {
  Run([&] {
    using namespace main_window;
    PasteAndRead(Fixture("both_copies", Form()));
    Click("刷图单选框");
    Click("递增单选框");
    Click("下一页按钮");
    EXPECT_THAT(Column(数据表格), ElementsAre("880", "440"));
    Click("刷图单选框");
    EXPECT_EQ(g_currentLevel, 1);
    EXPECT_TRUE(赋值单选框->Checked());

    Click("递增单选框");
    ASSERT_TRUE(h.EditCell(kMainWindow, "数据表格", 1, 0, "900"));
    ASSERT_TRUE(h.EditCell(kMainWindow, "数据表格", 2, 1, "5"));
    Click("下一页按钮");
    for (const char* radio : {"刷图单选框", "递增单选框"}) {
      SCOPED_TRACE(radio);
      Click(radio);
      EXPECT_TRUE(刷图单选框->Checked());
      EXPECT_TRUE(递增单选框->Checked());
      EXPECT_EQ(g_currentLevel, 2);
      EXPECT_THAT(Column(数据表格), ElementsAre("880", "440"));
      EXPECT_THAT(Column(数据表格, 1), ElementsAre("", "5"));
    }
    Click("上一页按钮");
    EXPECT_THAT(Column(数据表格), ElementsAre("900", "400"));
  });
}

TEST_P(TypedValuesTest, TheClassAlreadyChosenChangesNothing) {
  Run([&] {
    PasteAndRead(Fixture("mastery_all_classes", Form()));
    ASSERT_TRUE(h.Choose(kMasteryLevelWindow, "全职业组合框", 1));
    ASSERT_TRUE(h.EditCell(kMasteryLevelWindow, "精通表格", 1, 1, "8"));
    ASSERT_TRUE(h.Choose(kMasteryLevelWindow, "全职业组合框", 1));
    EXPECT_EQ(Utf8(mastery_window::精通表格->CellText(1, 1)), "8");
    EXPECT_TRUE(mastery_window::精通表格->CellTyped(1, 1));
  });
}

// The bases of 递增 typed over on the level-1 page belong to level 1: a page
// turn or a jump and back shows them again, and the modification counts
// from them whatever page is shown.
TEST_P(TypedValuesTest, TheBasesOfIncrementOutliveThePages) {
  Run([&] {
    using namespace main_window;
    PasteAndRead(Fixture("both_copies", Form()));
    Click("刷图单选框");
    Click("递增单选框");
    ASSERT_TRUE(h.EditCell(kMainWindow, "数据表格", 1, 0, "900"));
    ASSERT_TRUE(h.EditCell(kMainWindow, "数据表格", 1, 1, "10"));
    Click("下一页按钮");
    EXPECT_THAT(Column(数据表格), ElementsAre("880", "440"));
    EXPECT_FALSE(数据表格->CellTyped(1, 0));
    Click("上一页按钮");
    EXPECT_THAT(Column(数据表格), ElementsAre("900", "400"));
    EXPECT_TRUE(数据表格->CellTyped(1, 0));
    ASSERT_TRUE(h.Type(kMainWindow, "页数编辑框", "3"));
    Click("跳转按钮");
    EXPECT_THAT(Column(数据表格), ElementsAre("960", "480"));
    // Held for level 1 meanwhile: closing asks about it.
    EXPECT_TRUE(ClosingWouldLoseWork());
    const std::string before = 编辑框1->Text();
    EXPECT_THAT(Click("保存按钮", 1), ElementsAre("等级区间:1--3级"));
    std::string expected = before;
    const bool sp = Form() == "SP";
    for (const char* level : {"800", "880", "960"}) {
      const std::string old =
          sp ? std::string("[@02]") + level + "\r\n" : std::string(level) + "\t";
      const std::string now = std::to_string(900 + 10 * ((std::stoi(level) - 800) / 80));
      expected.replace(expected.find(old), old.size(), sp ? "[@02]" + now + "\r\n" : now + "\t");
    }
    EXPECT_EQ(编辑框1->Text(), expected);
  });
}

// A cell editor left open (a double click, F2) counts as soon as anything
// looks: closing asks about it, and a save writes it.
TEST_P(TypedValuesTest, WhatAnOpenCellEditorHoldsCounts) {
  Run([&] {
    using namespace main_window;
    PasteAndRead(Fixture("both_copies", Form()));
    Click("刷图单选框");
    ASSERT_TRUE(h.OpenCellEditor(kMainWindow, "数据表格", 1, 1, "7"));
    prompts.Cancel();
    EXPECT_TRUE(h.Click(kMainWindow, "关闭按钮"));
    EXPECT_THAT(prompts.Messages(), ElementsAre("技能数据的修改尚未保存，确定放弃修改吗？"));
    EXPECT_EQ(Utf8(数据表格->CellText(1, 1)), "7");
    EXPECT_TRUE(数据表格->CellTyped(1, 1));

    const fw::Ref<fw::Grid> params = param_window::参数表格;
    ASSERT_TRUE(
        h.OpenCellEditor(kSkillParamWindow, "参数表格", RowTitled(params, "学习等级"), 1, "26"));
    EXPECT_THAT(Prompted(1, [&] { EXPECT_TRUE(h.Click(kSkillParamWindow, "保存按钮")); }),
                ElementsAre("技能参数保存成功！"));
    EXPECT_EQ(g_hdrRequiredLevel, "26");
    EXPECT_THAT(Column(数据表格, 1), ElementsAre("7", ""));
  });
}

// A side window slid shut hides its grid, which takes no edit then: the
// value left in its open cell editor is taken in before the slide, and
// closing asks about it.
TEST_P(TypedValuesTest, AnEditorLeftOpenInASideWindowIsTakenInBeforeItSlidesShut) {
  Run([&] {
    PasteAndRead(Fixture("both_copies", Form()));
    const fw::Ref<fw::Grid> params = param_window::参数表格;
    const int row = RowTitled(params, "学习等级");
    ASSERT_TRUE(h.OpenCellEditor(kSkillParamWindow, "参数表格", row, 1, "26"));
    EXPECT_TRUE(h.Click(kMainWindow, "参数窗口按钮"));
    EXPECT_FALSE(params->window().Visible());
    EXPECT_EQ(Utf8(params->CellText(row, 1)), "26");
    EXPECT_TRUE(params->CellTyped(row, 1));
    prompts.Cancel();
    EXPECT_TRUE(h.Click(kMainWindow, "关闭按钮"));
    EXPECT_THAT(prompts.Messages(), ElementsAre("技能数据的修改尚未保存，确定放弃修改吗？"));
  });
}

INSTANTIATE_TEST_SUITE_P(BothForms, TypedValuesTest, ::testing::Values("SP", "PT"),
                         test_names::Text());

}  // namespace
}  // namespace read_test
