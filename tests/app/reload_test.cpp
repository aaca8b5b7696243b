// The quiet re-read after a write into the script: the skill is read again
// and the data set, mode, page and level range the user had chosen are
// chosen again.
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/read_skill.h"
#include "app/units.h"
#include "tests/app/read_session.h"
#include "tests/test_names.h"

namespace read_test {
namespace {

using namespace app;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What every write does once its new text is in 编辑框1.
void ReloadAfterWrite() {
  ReleaseAndReadAgain({});
}

struct ReloadCase {
  const char* name;
  const char* stem;
  const char* dataSet;  // the read-type radio chosen
  const char* mode;     // the mode radio chosen, or "" for none
  const char* checkedMode;
  const char* remembered;
  const char* header0;
  std::vector<std::string> level2;  // column 0: the page shown before, level 2
};

// clang-format off
const std::vector<ReloadCase> kCases = {
    {"arena increment", "both_copies", "PK单选框", "递增单选框", "递增单选框", "递增", "1级数值", {"540", "270"}},
    {"dungeon add", "both_copies", "刷图单选框", "增加单选框", "增加单选框", "增加", "技能原数值", {"880", "440"}},
    {"arena multiply", "both_copies", "PK单选框", "倍率单选框", "倍率单选框", "倍率", "技能原数值", {"540", "270"}},
    {"common assign", "single_level_info_common", "通用单选框", "赋值单选框", "赋值单选框", "赋值", "技能原数值", {"245", "66", "3"}},
    // No mode chosen: the mode the parser checked, not one of an earlier skill.
    {"no mode chosen", "single_level_info_dungeon", "刷图单选框", "", "赋值单选框", "赋值", "技能原数值", {"1350", "160", "2"}},
};
// clang-format on

void PrintTo(const ReloadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReloadTest : public ReadSessionWith<CaseAndForm<ReloadCase>> {};

TEST_P(ReloadTest, RestoresTheChosenDataSetAndMode) {
  const auto& [c, form] = GetParam();
  Run([&] {
    using namespace main_window;
    // An earlier skill leaves another remembered mode behind.
    PasteAndRead(Fixture("identical_copies", form));
    Click("刷图单选框");
    Click("递增单选框");
    Click("读取按钮");

    PasteAndRead(Fixture(c.stem, form));
    Click(c.dataSet);
    if (*c.mode != '\0') Click(c.mode);
    Click("下一页按钮");
    EXPECT_TRUE(h.Type(kMainWindow, "最低编辑框", "2"));
    EXPECT_TRUE(h.Type(kMainWindow, "最高编辑框", "3"));
    EXPECT_THAT(Prompted(0, &ReloadAfterWrite), ElementsAre());

    EXPECT_TRUE(fw::Get<fw::Radio>(kMainWindow, c.dataSet).Checked());
    for (const char* radio : {"增加单选框", "赋值单选框", "递增单选框", "倍率单选框"}) {
      EXPECT_EQ(fw::Get<fw::Radio>(kMainWindow, radio).Checked(),
                std::string(radio) == c.checkedMode)
          << radio;
    }
    EXPECT_EQ(Named(g_modifyMode), c.remembered);
    EXPECT_EQ(Utf8(数据表格->CellText(0, 0)), c.header0);
    EXPECT_THAT(Column(数据表格), ElementsAreArray(c.level2));
    EXPECT_EQ(g_currentLevel, 2);
    EXPECT_EQ(Text(页数编辑框), "2");
    EXPECT_EQ(Text(最低编辑框), "2");
    EXPECT_EQ(Text(最高编辑框), "3");
    EXPECT_EQ(Text(读取按钮), "释放数据");
    EXPECT_TRUE(编辑框1->Disabled());
  });
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReloadTest, OverBothForms(kCases), NameAndForm<ReloadCase>);

class ReloadEdgeTest : public ReadSessionWith<const char*> {};

TEST_P(ReloadEdgeTest, ADataSetTheNewTextNoLongerOffersIsNotChosen) {
  const char* form = GetParam();
  Run([&] {
    using namespace main_window;
    PasteAndRead(Fixture("both_copies", form));
    Click("PK单选框");
    Click("增加单选框");
    // The write's new text holds only a common copy.
    编辑框1->Enable();
    编辑框1->SetText(Fixture("single_level_info_common", form));
    EXPECT_THAT(Prompted(0, &ReloadAfterWrite), ElementsAre());
    for (fw::Ref<fw::Radio> radio :
         {刷图单选框, PK单选框, 通用单选框, 增加单选框, 赋值单选框, 递增单选框, 倍率单选框}) {
      EXPECT_FALSE(radio->Checked());
    }
    EXPECT_TRUE(增加单选框->Disabled());
    EXPECT_EQ(数据表格->RowCount(), 1);
    EXPECT_EQ(Named(g_modifyMode), "增加");
    EXPECT_EQ(Named(g_readType), "决斗场");
    EXPECT_EQ(Text(读取按钮), "释放数据");
  });
}

TEST_P(ReloadEdgeTest, ARangeTheNewTableCannotHoldIsNamed) {
  const char* form = GetParam();
  Run([&] {
    using namespace main_window;
    PasteAndRead(Fixture("single_level_info_common", form));  // 3 levels
    Click("通用单选框");
    EXPECT_TRUE(h.Type(kMainWindow, "最低编辑框", "3"));
    // The write's new text holds 2 levels.
    编辑框1->Enable();
    编辑框1->SetText(Fixture("incomplete_last_level", form));
    EXPECT_THAT(Prompted(1, &ReloadAfterWrite),
                ElementsAre("部分未保存的输入无法放回表格，请重新输入！"));
    EXPECT_EQ(prompts.Shown().back().lines[2], "未恢复：等级区间");
    EXPECT_EQ(Text(最低编辑框), "2");
    EXPECT_EQ(Text(最高编辑框), "2");
  });
}

TEST_P(ReloadEdgeTest, AReadStartsWithoutTheChoicesMadeForAnEarlierScript) {
  // A header save re-reads a skill read without a data set as it was read,
  // not with the data set and mode chosen for the skill before it.
  const char* form = GetParam();
  Run([&] {
    using namespace main_window;
    auto saveParams = [&] {
      EXPECT_THAT(Prompted(1, [&] { EXPECT_TRUE(h.Click(kSkillParamWindow, "保存按钮")); }),
                  ElementsAre("技能参数保存成功！"));
    };
    PasteAndRead(Fixture("single_level_info_common", form));
    Click("通用单选框");
    Click("递增单选框");
    Click("读取按钮");
    PasteAndRead(Fixture("mastery_all_classes", form));  // offers 通用 too
    saveParams();
    for (fw::Ref<fw::Radio> radio :
         {刷图单选框, PK单选框, 通用单选框, 增加单选框, 赋值单选框, 递增单选框, 倍率单选框}) {
      EXPECT_FALSE(radio->Checked());
    }
    EXPECT_EQ(数据表格->RowCount(), 1);
    EXPECT_EQ(Named(g_readType), "");
    EXPECT_EQ(Named(g_modifyMode), "");
    // Chosen for this skill, they are chosen again.
    Click("通用单选框");
    Click("倍率单选框");
    saveParams();
    EXPECT_TRUE(通用单选框->Checked());
    EXPECT_TRUE(倍率单选框->Checked());
  });
}

TEST_P(ReloadEdgeTest, AScriptWithoutDataIsReadQuietly) {
  const char* form = GetParam();
  Run([&] {
    PasteAndRead(Fixture("static_empty_block", form), 2);
    EXPECT_THAT(Prompted(0, &ReloadAfterWrite), ElementsAre());
    EXPECT_EQ(Text(main_window::读取按钮), "读取数据");
    EXPECT_FALSE(main_window::编辑框1->Disabled());
  });
}

INSTANTIATE_TEST_SUITE_P(Forms, ReloadEdgeTest, ::testing::Values("SP", "PT"), test_names::Text());

}  // namespace
}  // namespace read_test
