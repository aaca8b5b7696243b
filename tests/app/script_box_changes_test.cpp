// What a change of the script box's text brings with it: a pick, a drop or
// closing the editor asks before it discards changes made in the editor
// that were neither saved nor copied; a class choice or a switch of static
// copies offered for the script that was read goes once the text changes;
// characters GBK cannot hold that the user types or pastes are warned of,
// once for each such edit.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/units.h"
#include "platform/codepage.h"
#include "platform/gbk.h"
#include "skill_list_session.h"
#include "tests/test_names.h"

namespace app_test {
namespace {

using namespace app;
using platform::Gbk;
using read_test::Fixture;
using read_test::Text;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kQuestion = "技能数据的修改尚未保存，确定放弃修改吗？";

// A skill folder with two skills of 女格斗 (item 1: a script with level
// data, static data and mastery levels; item 2: a short one) and a file to
// drop (the same script as item 1).
class ScriptBoxChanges : public SkillListSession {
 public:
  using SkillListSession::folder;
  using UserHands::Click;
  using UserHands::Drop;
  using UserHands::h;
  using UserHands::Paste;

  ScriptBoxChanges() : keys_(NamedKeys(2)) {
    folder.Write("skill/fighter/a.skl", platform::GbkToUtf8(Fixture("both_copies", "PT")));
    folder.Write("skill/fighter/b.skl", PtSkillFile(keys_[1].first));
    folder.Write("dropped.skl", platform::GbkToUtf8(Fixture("both_copies", "PT")));
  }

  // Opens and loads the list, showing the tab of 女格斗组合框.
  void OpenLoaded() {
    ASSERT_TRUE(OpenList());
    Load();
    ASSERT_TRUE(h.ChooseTab(kSkillListWindow, "选择夹女", 1));
  }
  // Picks item `k` of 女格斗组合框, answering `expectedPrompts` with OK.
  std::vector<std::string> Pick(int k, std::size_t expectedPrompts = 0) {
    return Prompted(expectedPrompts,
                    [&] { EXPECT_TRUE(h.Choose(kSkillListWindow, "女格斗组合框", k)); });
  }
  // Runs `action` with the next prompt answered `answer` (1 OK, 0 Cancel);
  // the messages shown meanwhile.
  std::vector<std::string> Answering(int answer, const std::function<void()>& action) {
    const std::size_t before = prompts.Shown().size();
    prompts.Answer({answer});
    action();
    EXPECT_EQ(prompts.Unused(), 0) << "no prompt";
    const std::vector<std::string> all = prompts.Messages();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  // The user types into the box: one character more at its end.
  void TypeIn() { ASSERT_TRUE(Paste(main_window::编辑框1->Text() + "x")); }
  void ReadOrRelease() { EXPECT_THAT(Click("读取按钮"), IsEmpty()); }
  // A bulk modification of the read skill: 5 added to its first level
  // value, confirmed.
  void Modify() {
    Click("刷图单选框");
    Click("增加单选框");
    EXPECT_TRUE(h.EditCell(kMainWindow, "数据表格", 1, 1, "5"));
    Click("保存按钮", 1);  // the confirmation
  }
  // A save of the parameter window: 最大等级 raised to the highest mastery
  // level.
  void SaveParams() {
    EXPECT_TRUE(h.EditCell(kSkillParamWindow, "参数表格",
                           read_test::RowTitled(param_window::参数表格, "最大等级"), 1, "45"));
    EXPECT_THAT(Prompted(1, [&] { EXPECT_TRUE(h.Click(kSkillParamWindow, "保存按钮")); }),
                ElementsAre("技能参数保存成功！"));
  }
  std::string ItemText(int k) const {
    return k == 1 ? Fixture("both_copies", "PT") : Gbk(PtSkillFile(keys_[1].first));
  }

  std::vector<std::pair<std::string, std::string>> keys_;
};

// ---- The question before work is lost ----------------------------------------

struct Before {
  const char* name;
  std::function<void(ScriptBoxChanges&)> act;  // what the user did before the pick
  bool asks;
};

void PrintTo(const Before& b, std::ostream* os) {
  *os << b.name;
}

const std::vector<Before> kBefore = {
    {"the start hint", [](ScriptBoxChanges&) {}, false},
    {"a pick", [](ScriptBoxChanges& s) { s.Pick(1); }, false},
    {"a pick read and released",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.ReadOrRelease();
       s.ReadOrRelease();
     },
     false},
    {"a drop, read at once and released",
     [](ScriptBoxChanges& s) {
       EXPECT_THAT(s.Drop({s.folder.Gbk("dropped.skl")}, 0), IsEmpty());
       s.ReadOrRelease();
     },
     false},
    {"a pick typed in",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.TypeIn();
     },
     true},
    {"a pick typed in and taken back",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.TypeIn();
       ASSERT_TRUE(s.Paste(Fixture("both_copies", "PT")));
     },
     false},
    // The user's own script, found in no file the editor knows of.
    {"a script pasted into the emptied box",
     [](ScriptBoxChanges& s) {
       s.Click("清空按钮");
       ASSERT_TRUE(s.Paste(Fixture("both_copies", "PT")));
     },
     true},
    {"a modification, released",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.ReadOrRelease();
       s.Modify();
       s.ReadOrRelease();
     },
     true},
    {"a save of the parameter window, released",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.ReadOrRelease();
       s.SaveParams();
       s.ReadOrRelease();
     },
     true},
    {"a modification saved to its file",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.ReadOrRelease();
       s.Modify();
       s.ReadOrRelease();
       EXPECT_THAT(s.Click("保存文件按钮"), IsEmpty());
     },
     false},
    {"a modification copied",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.ReadOrRelease();
       s.Modify();
       s.ReadOrRelease();
       EXPECT_THAT(s.Click("复制按钮", 1), ElementsAre("技能数据已复制！"));
     },
     false},
    {"a pick typed in and cleared",
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.TypeIn();
       s.Click("清空按钮");
     },
     false},
};

class PickAfter : public ScriptBoxChanges, public ::testing::WithParamInterface<Before> {};

TEST_P(PickAfter, AsksOnlyWhereThePickWouldLoseWork) {
  const Before& b = GetParam();
  Run([&] {
    OpenLoaded();
    b.act(*this);
    if (b.asks) {
      ASSERT_THAT(Pick(2, 1), ElementsAre(kQuestion));
      const app::testing::ShownPrompt& question = prompts.Shown().back();
      EXPECT_THAT(question.lines, ElementsAre("", kQuestion, ""));
      EXPECT_EQ(question.buttonMode, 2);
    } else {
      EXPECT_THAT(Pick(2), IsEmpty());
    }
    EXPECT_EQ(main_window::编辑框1->Text(), ItemText(2));
    EXPECT_EQ(main_window::路径编辑框->Text(), folder.Gbk("skill/fighter/b.skl"));
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, PickAfter, ::testing::ValuesIn(kBefore),
                         [](const ::testing::TestParamInfo<Before>& p) {
                           return test_names::Escaped(p.param.name);
                         });

// ---- Each road, answered Cancel, then OK ---------------------------------------

struct Road {
  const char* name;
  std::function<void(ScriptBoxChanges&)> take;
  // What OK leads to (not reached when the road ends the program).
  std::function<void(ScriptBoxChanges&)> wentOn;
  bool ends;
};

void PrintTo(const Road& r, std::ostream* os) {
  *os << r.name;
}

void OpenedItem2(ScriptBoxChanges& s) {
  EXPECT_EQ(main_window::编辑框1->Text(), s.ItemText(2));
  EXPECT_EQ(skill_list_window::女格斗组合框->Current(), 2);
}

const std::vector<Road> kRoads = {
    {"PickByHand",
     [](ScriptBoxChanges& s) { EXPECT_TRUE(s.h.Choose(kSkillListWindow, "女格斗组合框", 2)); },
     OpenedItem2, false},
    {"Search", [](ScriptBoxChanges& s) { EXPECT_TRUE(s.h.Click(kSkillListWindow, "搜索按钮女")); },
     [](ScriptBoxChanges& s) {
       OpenedItem2(s);
       EXPECT_EQ(g_femaleSearchResume, 2);
     },
     false},
    {"Drop",
     [](ScriptBoxChanges& s) {
       EXPECT_TRUE(s.h.Drop(kMainWindow, "编辑框1", {s.folder.Gbk("dropped.skl")}));
     },
     [](ScriptBoxChanges& s) {
       EXPECT_EQ(Text(main_window::读取按钮), "释放数据");  // read at once
       EXPECT_EQ(main_window::路径编辑框->Text(), s.folder.Gbk("dropped.skl"));
     },
     false},
    {"CloseButton", [](ScriptBoxChanges& s) { EXPECT_TRUE(s.h.Click(kMainWindow, "关闭按钮")); },
     nullptr, true},
    {"WindowManagersClose", [](ScriptBoxChanges& s) { EXPECT_TRUE(s.h.Close(kMainWindow)); },
     nullptr, true},
};

class RoadOverChanges : public ScriptBoxChanges, public ::testing::WithParamInterface<Road> {};

TEST_P(RoadOverChanges, CancelChangesNothingAndOkGoesOn) {
  const Road& r = GetParam();
  int answered = 0;  // questions answered with the program still running
  Run([&] {
    using namespace main_window;
    OpenLoaded();
    // The search finds item 2 first.
    ASSERT_TRUE(h.Type(kSkillListWindow, "搜索框女", Gbk(keys_[1].second)));
    Pick(1);
    TypeIn();
    const std::string typed = 编辑框1->Text();

    EXPECT_THAT(Answering(0, [&] { r.take(*this); }), ElementsAre(kQuestion));
    answered = 1;
    EXPECT_EQ(编辑框1->Text(), typed);
    EXPECT_EQ(路径编辑框->Text(), folder.Gbk("skill/fighter/a.skl"));
    EXPECT_EQ(g_scriptFilePath, folder.Native("skill/fighter/a.skl"));
    EXPECT_FALSE(保存文件按钮->Disabled());
    EXPECT_EQ(Text(读取按钮), "读取数据");
    EXPECT_EQ(g_droppedFilePath, "");
    EXPECT_EQ(skill_list_window::女格斗组合框->Current(), 1);
    EXPECT_EQ(g_femaleSearchResume, 0);
    EXPECT_TRUE(window->IsLoaded());

    EXPECT_THAT(Answering(1, [&] { r.take(*this); }), ElementsAre(kQuestion));
    answered = 2;
    r.wentOn(*this);
  });
  EXPECT_EQ(answered, r.ends ? 1 : 2);
  EXPECT_EQ(h.ExitRoutineRuns(), 1);
  EXPECT_EQ(prompts.Shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadOverChanges, ::testing::ValuesIn(kRoads), test_names::Named());

// ---- Closing over a script handed back through the clipboard alone -------------

constexpr const char* kCopiedScriptGoes = "复制的技能数据会随编辑器关闭而从剪贴板消失！";

struct CopyBeforeClose {
  const char* name;
  bool clipboardOutlives;  // the clipboard keeps what the ended editor copied
  std::function<void(ScriptBoxChanges&)> act;
  bool asks;
};

void PrintTo(const CopyBeforeClose& c, std::ostream* os) {
  *os << c.name;
}

// The user's own script (pasted, found in no file), copied.
void CopyPasted(ScriptBoxChanges& s) {
  s.Click("清空按钮");
  ASSERT_TRUE(s.Paste(Fixture("both_copies", "PT")));
  EXPECT_THAT(s.Click("复制按钮", 1), ElementsAre("技能数据已复制！"));
}

const std::vector<CopyBeforeClose> kCopies = {
    {"a pasted script copied", true, CopyPasted, false},
    {"a pasted script copied, the clipboard going with the editor", false, CopyPasted, true},
    {"the copy emptied from the box", false,
     [](ScriptBoxChanges& s) {
       CopyPasted(s);
       s.Click("清空按钮");
     },
     true},
    {"a picked file copied", false,
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       EXPECT_THAT(s.Click("复制按钮", 1), ElementsAre("技能数据已复制！"));
     },
     false},
    {"an edit copied, then saved", false,
     [](ScriptBoxChanges& s) {
       s.Pick(1);
       s.TypeIn();
       EXPECT_THAT(s.Click("复制按钮", 1), ElementsAre("技能数据已复制！"));
       EXPECT_THAT(s.Click("保存文件按钮"), IsEmpty());
     },
     false},
    {"the copy replaced on the clipboard by another program", false,
     [](ScriptBoxChanges& s) {
       CopyPasted(s);
       s.h.SetClipboardText("another program's text");
     },
     false},
};

class CloseAfterCopy : public ScriptBoxChanges,
                       public ::testing::WithParamInterface<CopyBeforeClose> {};

TEST_P(CloseAfterCopy, AsksOnlyWhereTheClipboardLosesTheScript) {
  const CopyBeforeClose& c = GetParam();
  h.SetClipboardOutlivesProgram(c.clipboardOutlives);
  std::size_t before = 0;
  Run([&] {
    OpenLoaded();
    c.act(*this);
    before = prompts.Shown().size();
    if (!c.asks) return;
    EXPECT_THAT(Answering(0, [&] { EXPECT_TRUE(h.Click(kMainWindow, "关闭按钮")); }),
                ElementsAre(kQuestion));
    EXPECT_THAT(prompts.Shown().back().lines, ElementsAre("", kQuestion, kCopiedScriptGoes));
    EXPECT_EQ(prompts.Shown().back().buttonMode, 2);
    EXPECT_TRUE(main_window::window->IsLoaded());  // 取消: the editor runs on
  });
  // Closing at the end of the run asks again, answered 确定.
  EXPECT_EQ(prompts.Shown().size(), before + (c.asks ? 2 : 0));
  EXPECT_EQ(h.ExitRoutineRuns(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseAfterCopy, ::testing::ValuesIn(kCopies),
                         [](const ::testing::TestParamInfo<CopyBeforeClose>& p) {
                           return test_names::Escaped(p.param.name);
                         });

// ---- Values typed into a grid are unsaved work too ----------------------------

struct TypedBeforeClose {
  const char* name;
  std::string_view window;
  std::string_view grid;
  bool typedBack;                // the value as loaded typed again in the end
  bool byWindowManager = false;  // closed by the window manager, not 关闭按钮
};

void PrintTo(const TypedBeforeClose& t, std::ostream* os) {
  *os << t.name;
}

const std::vector<TypedBeforeClose> kTypedBeforeClose = {
    {"LevelInput", kMainWindow, "数据表格", false},
    {"StaticInput", kMainWindow, "静态表格", false},
    {"HeaderValue", kSkillParamWindow, "参数表格", false},
    {"MasteryLevel", kMasteryLevelWindow, "精通表格", false},
    {"MasteryLevelWindowManagersClose", kMasteryLevelWindow, "精通表格", false, true},
    {"HeaderValueTypedBack", kSkillParamWindow, "参数表格", true},
};

class CloseOverTypedValues : public ScriptBoxChanges,
                             public ::testing::WithParamInterface<TypedBeforeClose> {};

TEST_P(CloseOverTypedValues, AsksWhileAGridHoldsAValueNoSaveHasWritten) {
  // The script box holds its picked text: only the grid holds work.
  const TypedBeforeClose& t = GetParam();
  Run([&] {
    OpenLoaded();
    Pick(1);
    ReadOrRelease();
    Click("刷图单选框");
    const std::string loaded = fw::Get<fw::Grid>(t.window, t.grid).CellText(1, 1);
    ASSERT_TRUE(h.EditCell(t.window, t.grid, 1, 1, "26"));
    if (t.typedBack) {
      ASSERT_TRUE(h.EditCell(t.window, t.grid, 1, 1, loaded));
      EXPECT_TRUE(h.Click(kMainWindow, "关闭按钮"));
      ADD_FAILURE() << "the editor runs on";
      return;
    }
    EXPECT_THAT(Answering(0,
                          [&] {
                            EXPECT_TRUE(t.byWindowManager ? h.Close(kMainWindow)
                                                          : h.Click(kMainWindow, "关闭按钮"));
                          }),
                ElementsAre(kQuestion));
    EXPECT_TRUE(main_window::window->IsLoaded());
    EXPECT_EQ(fw::Get<fw::Grid>(t.window, t.grid).CellText(1, 1), "26");
    // Run's close asks again and is answered OK.
  });
  EXPECT_EQ(h.ExitRoutineRuns(), 1);
  EXPECT_EQ(prompts.Shown().size(), t.typedBack ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Grids, CloseOverTypedValues, ::testing::ValuesIn(kTypedBeforeClose),
                         test_names::Named());

// ---- What a read that held nothing offers goes with its text -------------------

// What the read of a script offers though it held nothing: the class choice
// of a skill of several classes, and the switch to the arena static copy of
// a script whose dungeon copy is empty. Taken up for another text, either
// would lock the box and show that text's values under the old skill's
// name, or the old text's values over the new text.
struct Offer {
  const char* name;
  std::string (*script)();
  std::size_t readPrompts;
  bool (*offered)();
  // The user takes it up; whether the editor took it.
  bool (*takeUp)(fw::Headless&);
  fw::Ref<fw::Grid> shows;  // the grid it fills
};

const std::vector<Offer> kOffers = {
    {"ClassChoice", [] { return Fixture("mastery_choice_only", "PT"); }, 2,
     [] { return mastery_window::全职业组合框->Visible() && g_classChoicePending; },
     [](fw::Headless& h) { return h.Choose(kMasteryLevelWindow, "全职业组合框", 1); },
     mastery_window::精通表格},
    {"StaticSwitch",
     [] {
       return Gbk(
           "[name]\r\n<12::shadow_chain_name`暗影连斩`>\t\r\n[type]\r\n`active`\t\r\n"
           "[static data]\r\n\r\n[/static data]\r\n"
           "[pvp]\r\n[static data]\r\n120\t4\t\r\n[/static data]\r\n[/pvp]\r\n");
     },
     2, [] { return !main_window::变换按钮->Disabled(); },
     [](fw::Headless& h) { return h.Click(kMainWindow, "变换按钮"); }, main_window::静态表格},
};

struct Change {
  const char* name;
  // Makes the change; `read` is the script that was read.
  std::function<void(ScriptBoxChanges&, const std::string& read)> make;
  bool withdraws;
};

const std::vector<Change> kChanges = {
    {"Typed", [](ScriptBoxChanges& s, const std::string&) { s.TypeIn(); }, true},
    {"Pasted",
     [](ScriptBoxChanges& s, const std::string&) {
       ASSERT_TRUE(s.Paste(Fixture("static_one_block", "PT")));
     },
     true},
    // Over the pasted script.
    {"Picked", [](ScriptBoxChanges& s, const std::string&) { s.Pick(2, 1); }, true},
    {"Dropped",
     [](ScriptBoxChanges& s, const std::string&) {
       EXPECT_THAT(s.Drop({s.folder.Gbk("dropped.skl")}, 1), ElementsAre(kQuestion));
       s.ReadOrRelease();
     },
     true},
    {"Cleared", [](ScriptBoxChanges& s, const std::string&) { s.Click("清空按钮"); }, true},
    {"TheSameTextTypedAgain",
     [](ScriptBoxChanges& s, const std::string& read) { ASSERT_TRUE(s.Paste(read)); }, false},
};

void PrintTo(const Offer& o, std::ostream* os) {
  *os << o.name;
}
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

using OfferAndChange = std::tuple<Offer, Change>;

class OfferAfter : public ScriptBoxChanges, public ::testing::WithParamInterface<OfferAndChange> {};

TEST_P(OfferAfter, ATextChangeTakesItBack) {
  const auto& [offer, change] = GetParam();
  Run([&] {
    OpenLoaded();
    const std::string read = offer.script();
    PasteAndRead(read, offer.readPrompts);
    ASSERT_TRUE(offer.offered());
    ASSERT_EQ(Text(main_window::读取按钮), "读取数据");

    change.make(*this, read);
    if (!change.withdraws) {
      EXPECT_TRUE(offer.offered());
      return;
    }
    EXPECT_FALSE(offer.offered());
    EXPECT_FALSE(offer.takeUp(h));
    EXPECT_EQ(offer.shows->RowCount(), 1);
    EXPECT_EQ(Text(main_window::读取按钮), "读取数据");
  });
}

INSTANTIATE_TEST_SUITE_P(Offers, OfferAfter,
                         ::testing::Combine(::testing::ValuesIn(kOffers),
                                            ::testing::ValuesIn(kChanges)),
                         [](const ::testing::TestParamInfo<OfferAndChange>& p) {
                           return std::string(std::get<0>(p.param).name) + "_" +
                                  std::get<1>(p.param).name;
                         });

// ---- Characters GBK cannot hold, typed or pasted --------------------------------

TEST_F(ScriptBoxChanges, CharactersGbkCannotHoldAreWarnedOfOnceForEachEdit) {
  struct Case {
    const char* name;
    std::u16string typed;  // the whole new text, as the screen holds it
    const char* stored;    // UTF-8
    bool warns;
  };
  const std::vector<Case> cases = {
      {"Chinese and ASCII", u"[name]\r\n技能", "[name]\r\n技能", false},
      {"Hangul pasted", u"[name]\r\n스킬", "[name]\r\n??", true},
      {"an emoji from an input method", u"[name]\r\n技能😀", "[name]\r\n技能?", true},
      {"the same again, another edit", u"[name]\r\n技能😀", "[name]\r\n技能?", true},
  };
  Run([&] {
    for (const Case& c : cases) {
      const std::vector<std::string> shown = Prompted(c.warns ? 1 : 0, [&] {
        EXPECT_TRUE(h.TypeUnicode(kMainWindow, "编辑框1", c.typed));
        h.Advance(0);  // the warning comes once the edit is done
      });
      EXPECT_EQ(Utf8(main_window::编辑框1->Text()), c.stored) << c.name;
      if (!c.warns) {
        EXPECT_THAT(shown, IsEmpty()) << c.name;
        continue;
      }
      ASSERT_THAT(shown, SizeIs(1)) << c.name;
      EXPECT_THAT(prompts.Shown().back().lines,
                  ElementsAre("", "粘贴或输入的文字中有GBK无法表示的字符，",
                              "已显示为?，保存文件时它们会被?替换！"))
          << c.name;
      EXPECT_EQ(prompts.Shown().back().buttonMode, 1) << c.name;
    }
  });
}

}  // namespace
}  // namespace app_test
