// The editor as it stands right after start: MainWindow in the "读取数据"
// state with its two side windows embedded, and what each event its
// windows bind does when the user raises it from there.
#include <cstddef>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/look.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/units.h"
#include "framework/input.h"
#include "framework/runtime.h"
#include "platform/codepage.h"
#include "platform/gbk.h"
#include "program_fixture.h"
#include "read_session.h"
#include "scratch_folder.h"
#include "tests/test_names.h"

namespace app_test {
namespace {

using namespace app;
using ::testing::ElementsAre;

struct TextCase {
  std::string_view unit;
  std::string_view text;  // UTF-8
};

TEST_F(ProgramTest, MainWindowStartsWithItsCaptionsAndInitialTexts) {
  const std::vector<TextCase> cases = {
      {"标签14", " Varnok技能数据批量修改工具 Ver1.7.1"},
      {"帮助按钮", "使用帮助"},
      {"编辑框1",
       "\r\n拖放技能数据文件到此处(只支持拖放PVFTool文件)\r\n\r\n"
       "粘贴技能数据文本到此处(支持SuperPVF和PVFTool)\r\n\r\n"
       "只有拖放进来技能数据文件时，才可以保存到文件。"},
      {"路径编辑框", "*"},
      {"读取按钮", "读取数据"},
      {"复制按钮", "↑复制↑"},
      {"清空按钮", "↑清空↑"},
      {"保存按钮", "保存修改"},
      {"保存文件按钮", "保存文件"},
      {"标签6", "名称:"},
      {"技能名称标签", ""},
      {"标签13", "职业:"},
      {"职业标签", ""},
      {"标签7", "技能动态数据"},
      {"标签4", "技能有"},
      {"等级标签", ""},
      {"标签5", "级的动态数据"},
      {"上一页按钮", "<"},
      {"页数编辑框", "1"},
      {"标签2", "级"},
      {"下一页按钮", ">"},
      {"跳转按钮", "跳转"},
      {"标签10", "修改"},
      {"最低编辑框", "1"},
      {"标签11", "--"},
      {"最高编辑框", "1"},
      {"标签12", "级"},
      {"标签8", "技能静态数据"},
      {"标签18", "类型:"},
      {"静态类型标签", ""},
      {"变换按钮", "变换类型"},
      {"标签编辑框", "技能描述(红色-动态，蓝色-静态)"},
      {"描述编辑框",
       "技能描述加载完后，只需要用鼠标左键点击其中\r\n"
       "一项描述，本工具可以自动定位到该项描述对应\r\n"
       "的数据，并且高亮显示。"},
      {"标签1", "读取类型"},
      {"通用单选框", "通用"},
      {"刷图单选框", "地下城"},
      {"PK单选框", "决斗场"},
      {"标签3", "动态数据修改方式"},
      {"增加单选框", "增加"},
      {"赋值单选框", "等于"},
      {"递增单选框", "递增"},
      {"倍率单选框", "倍率"},
  };
  RunProgram([&] {
    EXPECT_EQ(Utf8(main_window::window->Caption()), "Varnok技能数据批量修改工具 Ver1.6.3");
    EXPECT_EQ(main_window::window->Width(), 961);
    EXPECT_EQ(main_window::window->Height(), 597);
    // Its own caption bar instead of the system's; a taskbar button;
    // centred, draggable, minimisable, not on top.
    const fw::WindowFlags& flags = MainWindowForm().flags;
    EXPECT_TRUE(flags.frameless);
    EXPECT_TRUE(flags.inTaskbar);
    EXPECT_TRUE(flags.centred);
    EXPECT_TRUE(flags.draggable);
    EXPECT_TRUE(flags.minimisable);
    EXPECT_FALSE(flags.onTop);
    EXPECT_TRUE(flags.visibleWhenLoaded);
    for (const TextCase& c : cases) {
      // Each control's text is held in GBK and converted to UTF-8 before comparing with the table,
      // and the unit name is streamed so that a failing control is named in the message.
      EXPECT_EQ(Utf8(fw::GetControl(kMainWindow, c.unit).Text()), c.text) << c.unit;
    }
  });
}

// Every listed control must still be visible: being disabled greys a control but never hides it,
// and the two lists together cover the main window's controls.
TEST_F(ProgramTest, OnlyTheRadiosAndTheSaveFileAndSwitchButtonsStartDisabled) {
  const std::vector<std::string_view> disabled = {
      "通用单选框", "刷图单选框", "PK单选框",     "增加单选框", "赋值单选框",
      "递增单选框", "倍率单选框", "保存文件按钮", "变换按钮",
  };
  const std::vector<std::string_view> enabled = {
      "编辑框1",    "路径编辑框", "读取按钮",   "复制按钮",     "清空按钮",     "保存按钮",
      "加载按钮",   "帮助按钮",   "最小化按钮", "关闭按钮",     "数据表格",     "静态表格",
      "上一页按钮", "页数编辑框", "下一页按钮", "跳转按钮",     "最低编辑框",   "最高编辑框",
      "描述编辑框", "分组框1",    "分组框2",    "参数窗口按钮", "精通窗口按钮",
  };
  RunProgram([&] {
    for (std::string_view unit : disabled) {
      const fw::Control& c = fw::GetControl(kMainWindow, unit);
      EXPECT_TRUE(c.Disabled()) << unit;
      EXPECT_TRUE(c.Visible()) << unit;
    }
    for (std::string_view unit : enabled) {
      const fw::Control& c = fw::GetControl(kMainWindow, unit);
      EXPECT_FALSE(c.Disabled()) << unit;
      EXPECT_TRUE(c.Visible()) << unit;
    }
    for (const fw::Ref<fw::Radio>& radio :
         {main_window::通用单选框, main_window::刷图单选框, main_window::PK单选框,
          main_window::增加单选框, main_window::赋值单选框, main_window::递增单选框,
          main_window::倍率单选框}) {
      // No read type and no modify mode is chosen at start, so the first click on a radio is what
      // sets g_readType or g_modifyMode.
      EXPECT_FALSE(radio->Checked()) << radio.unit;
    }
    // A user cannot reach a disabled radio.
    EXPECT_FALSE(h.Click(kMainWindow, "通用单选框"));
    // Click returns false when the control cannot take the click, so a disabled 保存文件按钮 refuses the
    // user just as a disabled radio does.
    EXPECT_FALSE(h.Click(kMainWindow, "保存文件按钮"));
  });
}

TEST_F(ProgramTest, UnitsSitWhereTheHandlersExpectThem) {
  struct Place {
    std::string_view unit;
    fw::Rect rect;
  };
  const std::vector<Place> places = {
      {"标签14", {0, 0, 968, 24}},          {"编辑框1", {7, 51, 324, 398}},
      {"路径编辑框", {51, 453, 279, 24}},   {"读取按钮", {7, 560, 85, 31}},
      {"复制按钮", {103, 560, 60, 31}},     {"清空按钮", {171, 560, 64, 31}},
      {"保存按钮", {245, 560, 85, 31}},     {"保存文件按钮", {258, 478, 71, 24}},
      {"加载按钮", {51, 479, 82, 23}},      {"帮助按钮", {824, 4, 48, 16}},
      {"最小化按钮", {893, 0, 24, 24}},     {"关闭按钮", {929, 0, 24, 24}},
      {"技能名称标签", {43, 31, 150, 15}},  {"职业标签", {233, 31, 98, 15}},
      {"数据表格", {336, 50, 160, 461}},    {"静态表格", {502, 71, 160, 520}},
      {"标签编辑框", {688, 30, 249, 18}},   {"描述编辑框", {668, 51, 286, 513}},
      {"分组框1", {9, 502, 125, 55}},       {"分组框2", {137, 502, 194, 55}},
      {"参数窗口按钮", {669, 567, 82, 23}}, {"精通窗口按钮", {871, 567, 82, 23}},
  };
  RunProgram([&] {
    for (const Place& p : places) {
      // Each rect is compared as a whole, so a control moved or resized by a single pixel fails
      // here under its own unit name.
      EXPECT_EQ(fw::GetControl(kMainWindow, p.unit).Geometry(), p.rect) << p.unit;
    }
    // The radios belong to their group boxes, so each group is exclusive.
    for (std::string_view radio : {"通用单选框", "刷图单选框", "PK单选框"}) {
      // The &* turns the Ref into a plain pointer to the group box, so the check is that the
      // radio's parent is that very control and not merely one of the same kind.
      EXPECT_EQ(fw::GetControl(kMainWindow, radio).parent(), &*main_window::分组框1) << radio;
    }
    for (std::string_view radio : {"增加单选框", "赋值单选框", "递增单选框", "倍率单选框"}) {
      EXPECT_EQ(fw::GetControl(kMainWindow, radio).parent(), &*main_window::分组框2) << radio;
    }
  });
}

TEST_F(ProgramTest, EveryGridHoldsOnlyItsHeaderRow) {
  struct GridCase {
    fw::Ref<fw::Grid> grid;
    std::string_view col0;
    std::string_view col1;
  };
  const std::vector<GridCase> cases = {
      {main_window::数据表格, "技能原数值", "修改的数值"},
      {main_window::静态表格, "技能原数值", "修改的数值"},
      {param_window::参数表格, "数据类型", "数值"},
      {mastery_window::精通表格, "职业", "精通等级"},
  };
  RunProgram([&] {
    for (const GridCase& c : cases) {
      // Every case runs the same four checks, so the trace puts window.unit on each failure to
      // show which grid broke.
      SCOPED_TRACE(std::string(c.grid.window) + "." + std::string(c.grid.unit));
      // One row means only the header row: no data row exists before a read, in either side window
      // or in the main window.
      EXPECT_EQ(c.grid->RowCount(), 1);
      EXPECT_EQ(c.grid->ColCount(), 2);
      EXPECT_EQ(Utf8(c.grid->CellText(0, 0)), c.col0);
      EXPECT_EQ(Utf8(c.grid->CellText(0, 1)), c.col1);
    }
  });
}

TEST_F(ProgramTest, LegendColoursOnlyItsTwoKeywords) {
  RunProgram([&] {
    fw::RichEdit& legend = *main_window::标签编辑框;
    // The legend's text is compared in GBK bytes, since that is what the control holds; Length
    // below counts characters, not bytes.
    const std::string& text = platform::Gbk(kLegend);
    ASSERT_EQ(legend.Text(), text);
    // "技能描述(" is five characters, then "红色-动态" (five), "，" and
    // "蓝色-静态" (five), then ")".
    ASSERT_EQ(legend.Length(), 17);
    // Every character must be bold, 11-point 宋体. Positions 5 to 9 ("红色-动态") expect one colour and
    // positions 11 to 15 ("蓝色-静态") another. Position 10 ("，") and position 16 (")") keep the
    // default colour, like the first five.
    for (int pos = 0; pos < legend.Length(); ++pos) {
      fw::CharFormat f = legend.FormatAt(pos);
      fw::Colour expected = fw::kDefaultColour;
      if (pos >= 5 && pos < 10) expected = 0x000000FFu;
      if (pos >= 11 && pos < 16) expected = 0x00FF0000u;
      EXPECT_EQ(f.colour, expected) << "character " << pos;
      EXPECT_EQ(Utf8(f.face), "宋体") << "character " << pos;
      EXPECT_EQ(f.points, 11) << "character " << pos;
      EXPECT_TRUE(f.bold) << "character " << pos;
    }
    // Colouring the legend must leave no selection behind, so nothing in it shows as highlighted.
    EXPECT_EQ(legend.SelLength(), 0);
  });
}

// ---- What each bound event does ------------------------------------------------

class Bindings;

// One event that a start window binds: the user's action that raises it and
// what its handler, and only it, makes of that. An action may go through
// other bindings on its way; they have cases of their own.
struct BindingCase {
  // The case's name becomes its test name and is what a failure prints.
  const char* name;
  // Window, unit and event together are the key that the coverage test matches against each form's
  // binding list.
  std::string_view window;
  std::string_view unit;  // empty: the window itself
  fw::Event event;
  // Runs inside the started program with the fixture at hand, so it can act as the user and then
  // check the outcome.
  void (*act)(Bindings&);
};

// GoogleTest calls this to print a parameter, so a failing case shows its name rather than a dump
// of the struct's bytes.
void PrintTo(const BindingCase& c, std::ostream* os) {
  *os << c.name;
}

// A parameterised fixture that carries a read session. The using declarations make the UserHands
// helpers public, because the cases are free lambdas that receive a Bindings& and call these
// helpers on it.
class Bindings : public read_test::ReadSessionWith<BindingCase> {
 public:
  using UserHands::Click;
  using UserHands::Drop;
  using UserHands::h;
  using UserHands::Paste;
  using UserHands::Prompted;

  // Reads a PT fixture through 读取按钮.
  void Read(const char* stem, std::size_t messages = 0) {
    // Messages is how many message boxes the read must raise; it defaults to none.
    PasteAndRead(read_test::Fixture(stem, "PT"), messages);
  }
  // Reads both_copies and shows its dungeon levels, level 1 first.
  void ShowDungeonLevels() {
    Read("both_copies");
    // Choosing the dungeon radio is what fills 数据表格, so without this click the level pages stay
    // empty.
    Click("刷图单选框");
  }
  // Shows the description of description_every_line_kind and clicks its
  // line 3, which paints row 4 of 数据表格 and row 1 of 静态表格.
  void PaintADescriptionLine() {
    Read("description_every_line_kind");
    Click("通用单选框");
    const fw::RichEdit& box = *main_window::描述编辑框;
    EXPECT_TRUE(h.ClickRichEdit(kMainWindow, "描述编辑框", box.LineStart(3) + 1));
  }
  // Drops a skill file and releases it, so that the path box names it and
  // the script box may be saved.
  void OpenAFileAndRelease() {
    // The fixture text is GBK, but the file is written as UTF-8; SavedFile is later compared
    // against the same conversion.
    folder.Write("dropped.skl", platform::GbkToUtf8(read_test::Fixture("both_copies", "PT")));
    // Dropping one file must raise no message box at all.
    EXPECT_THAT(Drop({folder.Gbk("dropped.skl")}, 0), ::testing::IsEmpty());
    Click("读取按钮");
    // The save-file button is enabled only once a dropped file names the path box, so every later
    // step depends on this state.
    EXPECT_FALSE(main_window::保存文件按钮->Disabled());
  }
  std::string SavedFile() const {
    // Opened in binary mode, so that \r\n line ends reach the comparison unchanged.
    std::ifstream in(folder.At("dropped.skl"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> SideWindowSave(std::string_view window) {
    // The side window's save must raise exactly one message box, whose text is returned.
    return Prompted(1, [&] { EXPECT_TRUE(h.Click(window, "保存按钮")); });
  }

  // Holds dropped.skl for the length of one case.
  ScratchFolder folder;
};

bool Painted(fw::Ref<fw::Grid> grid, int row) {
  // A highlighted row is one whose first cell has the red background; the other columns are not
  // looked at.
  return grid->CellBackColour(row, 0) == kRed;
}

// One case for each event that the start windows bind; EveryEventTheStartWindowsBindHasItsCase
// keeps this list and the forms in step.
const std::vector<BindingCase> kBindings = {
    // MainWindow
    {"main window created", kMainWindow, "", fw::Event::Created,
     [](Bindings&) {
       // The Created handler is what writes the grids' header rows.
       EXPECT_EQ(Utf8(main_window::数据表格->CellText(0, 0)), "技能原数值");
       // Creating the main window also loads both side windows, so they exist before the user does
       // anything.
       EXPECT_TRUE(param_window::window->IsLoaded());
       EXPECT_TRUE(mastery_window::window->IsLoaded());
     }},
    {"main window closed", kMainWindow, "", fw::Event::CloseRequested,
     [](Bindings& t) {
       t.h.Close(kMainWindow);
       // Closing the main window must end the program. If control comes back here, it has not
       // ended; ReachTheirHandlers still checks that the exit routine ran only once.
       ADD_FAILURE() << "the program still runs";
     }},
    {"close button", kMainWindow, "关闭按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.h.Click(kMainWindow, "关闭按钮");
       ADD_FAILURE() << "the program still runs";
     }},
    {"minimise button", kMainWindow, "最小化按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.Click("最小化按钮");
       EXPECT_TRUE(main_window::window->Minimised());
       EXPECT_TRUE(fw::input::SetMinimised(*main_window::window, false));  // to close it
     }},
    {"help button", kMainWindow, "帮助按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.Click("帮助按钮");
       EXPECT_TRUE(help_window::window->IsLoaded());
     }},
    {"script box changed", kMainWindow, "编辑框1", fw::Event::TextChanged,
     [](Bindings& t) {
       EXPECT_THAT(t.Prompted(1,
                              [&] {
                                // "스킬" has no GBK form, so the text-changed handler must warn
                                // exactly once. Advance(0) sits inside the counted block, so
                                // whatever the typing left queued runs before the prompts are
                                // counted.
                                EXPECT_TRUE(t.h.TypeUnicode(kMainWindow, "编辑框1", u"스킬"));
                                t.h.Advance(0);
                              }),
                   ElementsAre("粘贴或输入的文字中有GBK无法表示的字符，"));
     }},
    {"script box left button", kMainWindow, "编辑框1", fw::Event::LeftButtonDown,
     [](Bindings& t) {
       EXPECT_TRUE(t.h.MouseDown(kMainWindow, "编辑框1", fw::MouseButton::Left));
       // A press on the box at start leaves its text empty. The mouse and key cases only show that
       // their handlers are reached without altering the box.
       EXPECT_EQ(main_window::编辑框1->Text(), "");
     }},
    {"script box right button", kMainWindow, "编辑框1", fw::Event::RightButtonDown,
     [](Bindings& t) {
       EXPECT_TRUE(t.h.MouseDown(kMainWindow, "编辑框1", fw::MouseButton::Right));
       EXPECT_EQ(main_window::编辑框1->Text(), "");
     }},
    {"script box key", kMainWindow, "编辑框1", fw::Event::KeyDown,
     [](Bindings& t) {
       EXPECT_TRUE(t.h.KeyDown(kMainWindow, "编辑框1"));
       EXPECT_EQ(main_window::编辑框1->Text(), "");
     }},
    {"files dropped", kMainWindow, "拖放对象1", fw::Event::FilesDropped,
     [](Bindings& t) {
       // Two files at once are refused with a single message box.
       EXPECT_THAT(t.Drop({"/tmp/a.skl", "/tmp/b.skl"}, 1), ElementsAre("只能拖入一个技能文件！"));
     }},
    {"load button", kMainWindow, "加载按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.Click("加载按钮");
       EXPECT_TRUE(skill_list_window::window->IsLoaded());
     }},
    {"save file button", kMainWindow, "保存文件按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.OpenAFileAndRelease();
       // The trailing \r\n makes the box differ from the dropped file, so the saved bytes prove
       // that the box's own content was written.
       const std::string script = read_test::Fixture("both_copies", "PT") + "\r\n";
       EXPECT_TRUE(t.Paste(script));
       t.Click("保存文件按钮");
       EXPECT_EQ(t.SavedFile(), platform::GbkToUtf8(script));
     }},
    {"path box changed", kMainWindow, "路径编辑框", fw::Event::TextChanged,
     [](Bindings& t) {
       t.OpenAFileAndRelease();
       // Typing "*", the path box's start text, forgets the dropped file and disables saving to it
       // again.
       EXPECT_TRUE(t.h.Type(kMainWindow, "路径编辑框", "*"));
       EXPECT_TRUE(main_window::保存文件按钮->Disabled());
     }},
    {"common radio", kMainWindow, "通用单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.Read("single_level_info_common");
       t.Click("通用单选框");
       EXPECT_EQ(read_test::Named(g_readType), "通用");
       // The level-1 column of the common data in single_level_info_common.
       EXPECT_THAT(read_test::Column(main_window::数据表格), ElementsAre("220", "60", "3"));
     }},
    {"dungeon radio", kMainWindow, "刷图单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.Read("both_copies");
       t.Click("刷图单选框");
       EXPECT_EQ(read_test::Named(g_readType), "地下城");
       // Dungeon level 1 of both_copies; the arena radio below shows the other copy's 500 and 250
       // from the same file.
       EXPECT_THAT(read_test::Column(main_window::数据表格), ElementsAre("800", "400"));
     }},
    {"arena radio", kMainWindow, "PK单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.Read("both_copies");
       t.Click("PK单选框");
       EXPECT_EQ(read_test::Named(g_readType), "决斗场");
       EXPECT_THAT(read_test::Column(main_window::数据表格), ElementsAre("500", "250"));
     }},
    {"add radio", kMainWindow, "增加单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       t.Click("增加单选框");
       EXPECT_EQ(read_test::Named(g_modifyMode), "增加");
     }},
    {"assign radio", kMainWindow, "赋值单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       // 递增 is chosen first because it changes the header to "1级数值". That lets the next line show
       // that 赋值 puts "技能原数值" back.
       t.Click("递增单选框");
       t.Click("赋值单选框");
       EXPECT_EQ(read_test::Named(g_modifyMode), "赋值");
       EXPECT_EQ(Utf8(main_window::数据表格->CellText(0, 0)), "技能原数值");
     }},
    {"increment radio", kMainWindow, "递增单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       t.Click("递增单选框");
       EXPECT_EQ(read_test::Named(g_modifyMode), "递增");
       EXPECT_EQ(Utf8(main_window::数据表格->CellText(0, 0)), "1级数值");
     }},
    {"ratio radio", kMainWindow, "倍率单选框", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       t.Click("倍率单选框");
       EXPECT_EQ(read_test::Named(g_modifyMode), "倍率");
     }},
    {"read button", kMainWindow, "读取按钮", fw::Event::Clicked,
     [](Bindings& t) {
       EXPECT_TRUE(t.Paste(read_test::Fixture("both_copies", "PT")));
       t.Click("读取按钮");
       // After a read the button's caption turns to "释放数据", so the same button then releases the
       // data.
       EXPECT_EQ(Utf8(main_window::读取按钮->Text()), "释放数据");
       EXPECT_EQ(Utf8(main_window::技能名称标签->Text()), "重炮轰击");
     }},
    {"copy button", kMainWindow, "复制按钮", fw::Event::Clicked,
     [](Bindings& t) {
       EXPECT_TRUE(t.Paste("[name]"));
       // The 1 means exactly one message box is expected, and its text is returned.
       EXPECT_THAT(t.Click("复制按钮", 1), ElementsAre("技能数据已复制！"));
       EXPECT_EQ(t.h.ClipboardText(), "[name]");
     }},
    {"clear button", kMainWindow, "清空按钮", fw::Event::Clicked,
     [](Bindings& t) {
       EXPECT_TRUE(t.Paste("[name]"));
       t.Click("清空按钮");
       EXPECT_EQ(main_window::编辑框1->Text(), "");
     }},
    {"save changes button", kMainWindow, "保存按钮", fw::Event::Clicked,
     [](Bindings& t) {
       // Before any read there is nothing to save, so the button only warns.
       EXPECT_THAT(t.Click("保存按钮", 1), ElementsAre("请先读取一个技能数据！"));
     }},
    {"level grid cell", kMainWindow, "数据表格", fw::Event::CellEvent,
     [](Bindings& t) {
       t.PaintADescriptionLine();
       ASSERT_TRUE(Painted(main_window::数据表格, 4));
       // Clicking any cell clears the highlight the description click put on row 4.
       EXPECT_TRUE(t.h.ClickCell(kMainWindow, "数据表格", 1, 1));
       EXPECT_FALSE(Painted(main_window::数据表格, 4));
     }},
    {"static grid cell", kMainWindow, "静态表格", fw::Event::CellEvent,
     [](Bindings& t) {
       t.PaintADescriptionLine();
       ASSERT_TRUE(Painted(main_window::静态表格, 1));
       EXPECT_TRUE(t.h.ClickCell(kMainWindow, "静态表格", 1, 1));
       EXPECT_FALSE(Painted(main_window::静态表格, 1));
     }},
    {"previous page button", kMainWindow, "上一页按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       t.Click("下一页按钮");
       t.Click("上一页按钮");
       // Next then previous goes back to level 1 and shows its values again.
       EXPECT_EQ(g_currentLevel, 1);
       EXPECT_THAT(read_test::Column(main_window::数据表格), ElementsAre("800", "400"));
     }},
    {"next page button", kMainWindow, "下一页按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       t.Click("下一页按钮");
       EXPECT_EQ(g_currentLevel, 2);
       // Level 2 of the dungeon data is 880 and 440, compared with 800 and 400 at level 1.
       EXPECT_THAT(read_test::Column(main_window::数据表格), ElementsAre("880", "440"));
     }},
    {"jump button", kMainWindow, "跳转按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.ShowDungeonLevels();
       EXPECT_TRUE(t.h.Type(kMainWindow, "页数编辑框", "3"));
       t.Click("跳转按钮");
       EXPECT_EQ(g_currentLevel, 3);
       // Typing 3 only fills the box; the jump button is what moves to level 3.
       EXPECT_THAT(read_test::Column(main_window::数据表格), ElementsAre("960", "480"));
     }},
    // Beyond the level count, which is none before a read.
    {"page box changed", kMainWindow, "页数编辑框", fw::Event::TextChanged,
     [](Bindings& t) {
       EXPECT_TRUE(t.h.Type(kMainWindow, "页数编辑框", "9"));
       // The handler rejects 9 and puts the box back to 1.
       EXPECT_EQ(main_window::页数编辑框->Text(), "1");
     }},
    {"low level box changed", kMainWindow, "最低编辑框", fw::Event::TextChanged,
     [](Bindings& t) {
       EXPECT_TRUE(t.h.Type(kMainWindow, "最低编辑框", "9"));
       EXPECT_EQ(main_window::最低编辑框->Text(), "1");
     }},
    {"high level box changed", kMainWindow, "最高编辑框", fw::Event::TextChanged,
     [](Bindings& t) {
       EXPECT_TRUE(t.h.Type(kMainWindow, "最高编辑框", "9"));
       EXPECT_EQ(main_window::最高编辑框->Text(), "1");
     }},
    {"switch button", kMainWindow, "变换按钮", fw::Event::Clicked,
     [](Bindings& t) {
       // static_two_blocks has only static data, so the read raises the one message quoted here.
       t.Read("static_two_blocks", 1);  // "该技能没有随等级变化的数据！"
       t.Click("变换按钮");
       // After the read the static type label shows another type; switching shows 决斗场.
       EXPECT_EQ(Utf8(main_window::静态类型标签->Text()), "决斗场");
     }},
    {"description clicked", kMainWindow, "描述编辑框", fw::Event::LeftButtonUp,
     [](Bindings& t) {
       t.PaintADescriptionLine();
       EXPECT_TRUE(Painted(main_window::数据表格, 4));
       EXPECT_TRUE(Painted(main_window::静态表格, 1));
     }},
    {"parameter window button", kMainWindow, "参数窗口按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.Click("参数窗口按钮");
       // The side windows start out visible, so this click hides the parameter window.
       EXPECT_FALSE(param_window::window->Visible());
     }},
    {"mastery window button", kMainWindow, "精通窗口按钮", fw::Event::Clicked,
     [](Bindings& t) {
       t.Click("精通窗口按钮");
       EXPECT_FALSE(mastery_window::window->Visible());
     }},
    // SkillParamWindow
    {"parameter window created", kSkillParamWindow, "", fw::Event::Created,
     [](Bindings&) {
       EXPECT_EQ(Utf8(param_window::参数表格->CellText(0, 0)), "数据类型");
       // Created also places the side window inside the main window and not as a window of its
       // own.
       EXPECT_EQ(param_window::window->EmbeddedIn(), &*main_window::window);
     }},
    {"parameter save button", kSkillParamWindow, "保存按钮", fw::Event::Clicked,
     [](Bindings& t) {
       EXPECT_THAT(t.SideWindowSave(kSkillParamWindow),
                   ElementsAre("没有加载技能数据或该技能没有参数！"));
     }},
    // MasteryLevelWindow
    {"mastery window created", kMasteryLevelWindow, "", fw::Event::Created,
     [](Bindings&) {
       EXPECT_EQ(Utf8(mastery_window::精通表格->CellText(0, 0)), "职业");
       EXPECT_EQ(mastery_window::window->EmbeddedIn(), &*main_window::window);
     }},
    {"class chosen", kMasteryLevelWindow, "全职业组合框", fw::Event::SelectionChanged,
     [](Bindings& t) {
       t.Read("mastery_all_classes");
       // Choosing entry 6 after reading mastery_all_classes writes that class's name into the main
       // window's 职业标签.
       EXPECT_TRUE(t.h.Choose(kMasteryLevelWindow, "全职业组合框", 6));
       EXPECT_EQ(Utf8(main_window::职业标签->Text()), "圣职者");
     }},
    {"mastery save button", kMasteryLevelWindow, "保存按钮", fw::Event::Clicked,
     [](Bindings& t) {
       EXPECT_THAT(t.SideWindowSave(kMasteryLevelWindow),
                   ElementsAre("没有加载技能数据或该技能没有精通等级参数！"));
     }},
};

TEST_P(Bindings, ReachTheirHandlers) {
  // Run starts the program and runs the case inside it, whatever the case does to end the program.
  Run([&] { GetParam().act(*this); });
  // Every case, whether or not it closed the program, must lead to exactly one run of the exit
  // routine.
  EXPECT_EQ(h.ExitRoutineRuns(), 1);
}

// Case names contain spaces and Chinese text, so they are escaped into names that GoogleTest
// accepts as parameter names.
INSTANTIATE_TEST_SUITE_P(StartWindows, Bindings, ::testing::ValuesIn(kBindings),
                         [](const ::testing::TestParamInfo<BindingCase>& param) {
                           return test_names::Escaped(param.param.name);
                         });

// Every event the start windows bind has its case above, and every case
// names a bound event, so that a binding added or dropped is noticed.
TEST(Forms, EveryEventTheStartWindowsBindHasItsCase) {
  using Bound = std::tuple<std::string_view, std::string_view, fw::Event>;
  // Builds a readable key for failure messages, printing the event as its integer value.
  auto print = [](const Bound& b) {
    return std::string(std::get<0>(b)) + " " + std::string(std::get<1>(b)) + " event " +
           std::to_string(static_cast<int>(std::get<2>(b)));
  };
  std::set<Bound> bound;
  // Only the three start windows count; any other form's bindings are skipped.
  for (const fw::WindowDef* form : ProgramForms()) {
    if (form->name != kMainWindow && form->name != kSkillParamWindow &&
        form->name != kMasteryLevelWindow) {
      continue;
    }
    for (const fw::Binding& b : form->bindings) {
      // emplace returns false in .second when the key is already present, which means the form
      // binds the same unit and event twice.
      EXPECT_TRUE(bound.emplace(form->name, b.unit, b.event).second)
          << print({form->name, b.unit, b.event}) << ": bound twice";
    }
  }
  std::set<Bound> cased;
  for (const BindingCase& c : kBindings) {
    // The check runs both ways: no two cases may share a key, each case must name a bound event,
    // and the loop below requires a case for every bound event.
    EXPECT_TRUE(cased.emplace(c.window, c.unit, c.event).second) << c.name << ": a second case";
    EXPECT_EQ(bound.count({c.window, c.unit, c.event}), 1u) << c.name << ": not bound";
  }
  for (const Bound& b : bound) EXPECT_EQ(cased.count(b), 1u) << print(b) << ": no case";
}

TEST_F(ProgramTest, FilesDropOnTheScriptBoxOnly) {
  RunProgram([&] {
    // The drop object forwards files to the script box alone.
    EXPECT_EQ(main_window::拖放对象1->Target(), &*main_window::编辑框1);
    for (std::string_view elsewhere : {"数据表格", "描述编辑框", "路径编辑框"}) {
      // Drop returns false where no drop target accepts the files.
      EXPECT_FALSE(h.Drop(kMainWindow, elsewhere, {"/tmp/a.skl"})) << elsewhere;
    }
  });
}

TEST_F(ProgramTest, SideWindowsAreEmbeddedSideBySideAndOpen) {
  RunProgram([&] {
    fw::Window& main = *main_window::window;
    fw::Window& params = *param_window::window;
    fw::Window& mastery = *mastery_window::window;
    ASSERT_TRUE(params.IsLoaded());
    ASSERT_TRUE(mastery.IsLoaded());
    EXPECT_EQ(params.EmbeddedIn(), &main);
    EXPECT_EQ(mastery.EmbeddedIn(), &main);
    // Both side windows sit inside the main window at fixed rects, the mastery window to the right
    // of and below the parameter window.
    EXPECT_EQ(params.Geometry(), (fw::Rect{627, 125, 173, 439}));
    EXPECT_EQ(mastery.Geometry(), (fw::Rect{800, 256, 152, 310}));
    EXPECT_TRUE(params.Visible());
    EXPECT_TRUE(mastery.Visible());

    // The class combo box stays hidden and empty until a read fills it.
    EXPECT_FALSE(mastery_window::全职业组合框->Visible());
    EXPECT_EQ(mastery_window::全职业组合框->Count(), 0);
    EXPECT_TRUE(param_window::保存按钮->Visible());
    EXPECT_TRUE(mastery_window::保存按钮->Visible());
    EXPECT_EQ(Utf8(param_window::保存按钮->Text()), "保存");
    EXPECT_EQ(Utf8(mastery_window::保存按钮->Text()), "保存");
  });
  // Checked after the run has ended: each side window was loaded exactly once, at start, and
  // nothing the test did loaded it again.
  EXPECT_EQ(h.LoadCount(kSkillParamWindow), 1);
  EXPECT_EQ(h.LoadCount(kMasteryLevelWindow), 1);
}

}  // namespace
}  // namespace app_test
