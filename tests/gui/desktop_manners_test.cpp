// What a user of a desktop program expects of the editor on a desktop of
// the test's own (Xvfb with openbox), used by the hand of desktop_hand.h:
// the keyboard, the prompt's figure, a screen smaller than the window, a
// desktop without a Chinese font.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRect>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/prompt.h"
#include "child_program.h"
#include "desktop_hand.h"
#include "desktop_session.h"
#include "framework/input.h"
#include "framework/qt/qt_backend.h"
#include "framework/runtime.h"
#include "framework/units.h"

namespace {

using namespace gui_test;
namespace fs = std::filesystem;

// The whole screen as the X server shows it.
QImage WholeScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// ---- The keyboard ------------------------------------------------------------

// Where the keyboard is, as "window:unit" ("window:" for the window
// itself, "" for nowhere): the unit whose widget has the focus or holds the
// widget that has it (a grid's cell editor, a tab control's tab strip).
std::string FocusedUnit() {
  QWidget* focus = QApplication::focusWidget();
  const fw::Window* window = nullptr;
  for (QWidget* w = focus; w != nullptr && window == nullptr; w = w->parentWidget()) {
    const fw::Window* named = fw::Runtime::Current().FindWindow(w->objectName().toStdString());
    if (named != nullptr && Win(named->name()) == w) window = named;
  }
  if (window == nullptr) return {};
  for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
    const fw::Control* unit = window->Find(w->objectName().toStdString());
    if (unit != nullptr && W(window->name(), unit->name()) == w)
      return window->name() + ":" + unit->name();
  }
  return window->name() + ":";
}

// One step of the hand on the keyboard: the keys it presses (xdotool's
// names; none: it only looks), where the keyboard is then, and what else
// must hold then (GUI thread).
struct KeyStep {
  std::string keys;
  std::string focus;
  std::function<bool()> holds = nullptr;
  std::function<void()> before = nullptr;  // what the program does first (GUI thread)
  const char* picture = nullptr;           // the screen then, left as this picture
};

// Presses the steps' keys in turn; after each, the keyboard must reach the
// step's unit and what the step says must hold.
void WalkTheKeyboard(const std::vector<KeyStep>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const KeyStep& step = steps[i];
    if (step.before) {
      OnGui([&] {
        step.before();
        return 0;
      });
    }
    if (!step.keys.empty()) PressKeys(step.keys);
    // Where the keyboard is once what the keys did holds.
    const bool reached =
        WaitOnGui([&] { return FocusedUnit() == step.focus && (!step.holds || step.holds()); });
    if (!reached) {
      const bool held = !step.holds || OnGui(step.holds);
      std::fprintf(stderr, "step %zu (%s): the keyboard is at %s, not %s%s\n", i, step.keys.c_str(),
                   OnGui(FocusedUnit).c_str(), step.focus.c_str(),
                   held ? "" : ", and what the keys did does not hold");
      Failures().push_back("step " + std::to_string(i));
      return;
    }
    if (step.picture != nullptr) {
      OnGui([&] {
        LeavePicture(WholeScreen(), step.picture, __LINE__);
        return 0;
      });
    }
  }
}

bool Checked(const char* radio) {
  return fw::Get<fw::Radio>("MainWindow", radio).Checked();
}
int DataRows(const char* window, const char* grid) {
  return fw::Get<fw::Grid>(window, grid).RowCount() - 1;
}
int CurrentCellColumn(const char* window, const char* grid) {
  return W<QTableView>(window, grid)->currentIndex().column();
}

// The main editor by the keyboard alone: Tab types a TAB in the script box
// (in place of its start hint) and Ctrl+Tab leaves it; Enter presses the focused read button; the
// data-set and mode radios are reached as one stop per group and chosen
// with the arrow keys; Tab moves between the cells of a grid and Ctrl+Tab
// leaves it, from a cell's editor too, which commits the cell; Ctrl+Tab
// then walks every control the user can reach, in the order of the layout,
// the side windows after the main editor's own, and wraps; Enter opens the
// help window from its button and Escape closes it.
TEST_F(Desktop, TheKeyboardReachesAndLeavesEveryControlOfTheEditor) {
  EXPECT_EXIT(
      RunEditorWithHand([] {
        const std::vector<KeyStep> steps = {
            {"", "MainWindow:编辑框1"},
            {"Tab", "MainWindow:编辑框1",
             [] { return fw::GetControl("MainWindow", "编辑框1").Text() == "\t"; }},
            {"ctrl+Tab", "MainWindow:路径编辑框", nullptr,
             [] {
               fw::Get<fw::Edit>("MainWindow", "编辑框1").SetText(Fixture("both_copies.pt.txt"));
             }},
            {"ctrl+shift+Tab", "MainWindow:编辑框1"},
            {"ctrl+Tab", "MainWindow:路径编辑框"},
            {"Tab", "MainWindow:加载按钮", nullptr, nullptr, "keyboard_on_a_picture_button"},
            {"Tab", "MainWindow:读取按钮"},
            {"Return", "MainWindow:读取按钮",
             [] { return fw::GetControl("MainWindow", "读取按钮").Text() == Gbk("释放数据"); }},
            // 通用 is not offered by this skill.
            {"shift+Tab", "MainWindow:刷图单选框"},
            {"Right", "MainWindow:PK单选框",
             [] { return Checked("PK单选框") && DataRows("MainWindow", "数据表格") > 0; }},
            {"Left", "MainWindow:刷图单选框", [] { return Checked("刷图单选框"); }},
            {"Tab", "MainWindow:赋值单选框"},
            {"Down", "MainWindow:递增单选框",
             [] { return Checked("递增单选框") && !Checked("赋值单选框"); }, nullptr,
             "keyboard_chose_radios"},
            {"shift+Tab", "MainWindow:刷图单选框"},
            {"Tab", "MainWindow:递增单选框"},
            {"Tab", "MainWindow:读取按钮"},
            {"ctrl+Tab", "MainWindow:复制按钮"},
            {"ctrl+Tab", "MainWindow:清空按钮"},
            {"ctrl+Tab", "MainWindow:保存按钮"},
            {"ctrl+Tab", "MainWindow:数据表格"},
            {"Tab", "MainWindow:数据表格",
             [] { return CurrentCellColumn("MainWindow", "数据表格") == 1; }},
            {"ctrl+Tab", "MainWindow:最低编辑框"},
            {"ctrl+Tab", "MainWindow:最高编辑框"},
            {"ctrl+Tab", "MainWindow:上一页按钮"},
            {"ctrl+Tab", "MainWindow:页数编辑框"},
            {"ctrl+Tab", "MainWindow:下一页按钮"},
            {"ctrl+Tab", "MainWindow:跳转按钮"},
            {"ctrl+Tab", "MainWindow:静态表格"},
            {"Tab", "MainWindow:静态表格"},
            // A cell's editor: what is typed there is the cell's once the
            // keyboard leaves.
            {"F2", "MainWindow:静态表格"},
            {"7", "MainWindow:静态表格", nullptr, nullptr, "keyboard_in_a_cell"},
            {"ctrl+Tab", "MainWindow:描述编辑框",
             [] {
               const QModelIndex cell = W<QTableView>("MainWindow", "静态表格")->currentIndex();
               return fw::Get<fw::Grid>("MainWindow", "静态表格")
                          .CellText(cell.row() + 1, cell.column()) == "7";
             }},
            {"ctrl+Tab", "MainWindow:参数窗口按钮"},
            {"ctrl+Tab", "MainWindow:精通窗口按钮"},
            {"ctrl+Tab", "SkillParamWindow:参数表格"},
            {"ctrl+Tab", "SkillParamWindow:保存按钮"},
            {"ctrl+Tab", "MasteryLevelWindow:精通表格"},
            {"ctrl+Tab", "MasteryLevelWindow:保存按钮"},
            {"ctrl+Tab", "MainWindow:帮助按钮"},
            {"ctrl+Tab", "MainWindow:最小化按钮"},
            {"ctrl+Tab", "MainWindow:关闭按钮"},
            // The script box is locked while a skill is held.
            {"ctrl+Tab", "MainWindow:路径编辑框"},
            {"ctrl+shift+Tab", "MainWindow:关闭按钮"},
            {"ctrl+shift+Tab", "MainWindow:最小化按钮"},
            {"ctrl+shift+Tab", "MainWindow:帮助按钮"},
            {"Return", "HelpWindow:", [] { return fw::GetWindow("HelpWindow").IsLoaded(); }},
            {"Escape", "MainWindow:帮助按钮",
             [] { return !fw::GetWindow("HelpWindow").IsLoaded(); }},
        };
        WalkTheKeyboard(steps);
      }),
      ::testing::ExitedWithCode(0), "");
}

// The skill list by the keyboard alone: opened from the editor's button
// with Enter, it has the keyboard at its load button; the arrow keys change
// the tab; Enter in 技能名 searches as the search button does, step by step.
TEST_F(Desktop, TheKeyboardLoadsAndSearchesTheSkillList) {
  DemoFolderBesideTheProgram();
  EXPECT_EXIT(
      RunEditorWithHand([] {
        auto picked = [](int item) {
          return [item] {
            return fw::Get<fw::Combo>("SkillListWindow", "鬼剑士组合框").Current() == item &&
                   fw::GetControl("MainWindow", "路径编辑框").Text() != "*";
          };
        };
        const std::vector<KeyStep> steps = {
            {"ctrl+Tab", "MainWindow:路径编辑框"},
            {"Tab", "MainWindow:加载按钮"},
            {"Return", "SkillListWindow:加载技能按钮"},
            // Disabled while it loads, the button passes the keyboard on.
            {"Return", "SkillListWindow:选择夹男",
             [] {
               return !fw::GetControl("SkillListWindow", "加载技能按钮").Disabled() &&
                      fw::Get<fw::Combo>("SkillListWindow", "鬼剑士组合框").Count() > 2;
             }},
            {"Right", "SkillListWindow:选择夹男",
             [] { return fw::Get<fw::Tabs>("SkillListWindow", "选择夹男").Current() == 1; }},
            {"Left", "SkillListWindow:选择夹男",
             [] { return fw::Get<fw::Tabs>("SkillListWindow", "选择夹男").Current() == 0; }},
            {"Tab", "SkillListWindow:鬼剑士组合框"},
            {"Tab", "SkillListWindow:搜索框男"},
            // An empty search text finds every skill, one after the other.
            {"Return", "SkillListWindow:搜索框男", picked(1), nullptr, "keyboard_searched"},
            {"KP_Enter", "SkillListWindow:搜索框男", picked(2)},
            {"Tab", "SkillListWindow:搜索按钮男"},
            {"Return", "SkillListWindow:搜索按钮男", picked(3)},
        };
        WalkTheKeyboard(steps);
      }),
      ::testing::ExitedWithCode(0), "");
}

// The keyboard stays where the user left it: 保存修改 pressed with the
// keyboard asks, and once the save has given its feedback and read the
// skill again the keyboard is back on 保存修改, so that Shift+Tab goes on
// from there; Enter in the page box presses 跳转, as Enter in 技能名
// searches.
TEST_F(Desktop, TheKeyboardStaysOnTheSaveThroughItAndEnterInThePageBoxJumps) {
  EXPECT_EXIT(
      RunEditorWithHand([] {
        auto levelShown = [](int level) {
          return [level] {
            return app::g_currentLevel == level &&
                   fw::GetControl("MainWindow", "页数编辑框").Text() == std::to_string(level);
          };
        };
        const std::vector<KeyStep> steps = {
            {"", "MainWindow:编辑框1"},
            {"ctrl+Tab", "MainWindow:路径编辑框", nullptr,
             [] {
               fw::Get<fw::Edit>("MainWindow", "编辑框1").SetText(Fixture("both_copies.pt.txt"));
             }},
            {"Tab", "MainWindow:加载按钮"},
            {"Tab", "MainWindow:读取按钮"},
            {"Return", "MainWindow:读取按钮",
             [] { return fw::GetControl("MainWindow", "读取按钮").Text() == Gbk("释放数据"); }},
            {"ctrl+Tab", "MainWindow:复制按钮"},
            {"ctrl+Tab", "MainWindow:清空按钮"},
            // The dungeon data, its first value set to 7 at every level.
            {"ctrl+Tab", "MainWindow:保存按钮", nullptr,
             [] {
               CHILD_CHECK(fw::input::Click(fw::GetControl("MainWindow", "刷图单选框")));
               CHILD_CHECK(
                   fw::input::EditCell(fw::Get<fw::Grid>("MainWindow", "数据表格"), 1, 1, "7"));
             }},
            {"Return", "PromptWindow:",
             [] { return PromptStandsOpen() && W("PromptWindow", "取消按钮")->isVisible(); }},
            // Confirmed: the feedback, then the skill read again.
            {"Return", "MainWindow:保存按钮",
             [] {
               const fw::Control& save = fw::GetControl("MainWindow", "保存按钮");
               return fw::Get<fw::Grid>("MainWindow", "数据表格").CellText(1, 0) == "7" &&
                      save.Text() == Gbk("保存修改") && !save.Disabled() &&
                      !fw::GetWindow("PromptWindow").IsLoaded();
             },
             nullptr, "keyboard_after_a_save"},
            {"shift+Tab", "MainWindow:清空按钮"},
            {"ctrl+Tab", "MainWindow:保存按钮"},
            {"ctrl+Tab", "MainWindow:数据表格"},
            {"ctrl+Tab", "MainWindow:最低编辑框"},
            {"ctrl+Tab", "MainWindow:最高编辑框"},
            {"ctrl+Tab", "MainWindow:上一页按钮"},
            {"ctrl+Tab", "MainWindow:页数编辑框"},
            {"ctrl+a", "MainWindow:页数编辑框"},
            {"2", "MainWindow:页数编辑框",
             [] { return fw::GetControl("MainWindow", "页数编辑框").Text() == "2"; }},
            {"Return", "MainWindow:页数编辑框", levelShown(2), nullptr,
             "keyboard_jumped_from_the_page_box"},
            {"ctrl+a", "MainWindow:页数编辑框"},
            {"3", "MainWindow:页数编辑框",
             [] { return fw::GetControl("MainWindow", "页数编辑框").Text() == "3"; }},
            {"KP_Enter", "MainWindow:页数编辑框", levelShown(3)},
        };
        WalkTheKeyboard(steps);
      }),
      ::testing::ExitedWithCode(0), "");
}

// ---- Windows that belong to the editor -------------------------------------------

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether a window is no window of its own in a taskbar or a pager.
bool OutOfTaskbarAndPager(XServer& x, xcb_window_t window) {
  const std::vector<std::string> states = x.Atoms(window, "_NET_WM_STATE");
  return Has(states, "_NET_WM_STATE_SKIP_TASKBAR") && Has(states, "_NET_WM_STATE_SKIP_PAGER");
}

// Whether the prompt box stands open with `message` and its figure shows
// beside it (GUI thread).
std::function<bool()> ThePromptShows(const char* message) {
  return [message] {
    QWidget* figure =
        fw::GetWindow("PromptBackdropWindow").IsLoaded() ? Win("PromptBackdropWindow") : nullptr;
    return PromptStandsOpen() && W<QLabel>("PromptWindow", "第二行")->text() == Q(message) &&
           figure != nullptr && figure->isVisible();
  };
}

// The hand presses Alt+Tab and holds Alt: the window switcher, as openbox
// shows it, is left as `picture`. Let go, the switcher gives the keyboard
// to the window it stands on, and the keyboard ends in `keeper` (a prompt
// takes it back from the editor it holds): no window that the editor owns
// is one the switcher switches to.
void SwitchWindows(XServer& x, const std::string& picture, const char* keeper) {
  Xdo({"keydown", "alt", "key", "Tab"});
  CHILD_CHECK(WaitFor([&] { return x.SwitcherShows(); }));
  OnGui([&] {
    LeavePicture(WholeScreen(), QString::fromStdString(picture), __LINE__);
    return 0;
  });
  Xdo({"keyup", "alt"});
  const xcb_window_t kept = OnGui([keeper] { return NativeOf(keeper); });
  CHILD_CHECK(WaitFor([&] { return !x.SwitcherShows() && x.ActiveWindow() == kept; }));
  CHILD_CHECK(WaitOnGuiSteady([keeper] { return HasTheKeyboard(keeper); }));
}

// The window manager minimises the editor (the first of `windows`): none of
// `windows` is left on the screen, which shows nothing (left as
// `picture`); activated, the editor comes back with all of them.
void MinimiseAndRestoreTheEditor(XServer& x, const std::vector<xcb_window_t>& windows,
                                 const std::string& picture) {
  auto shown = [&](bool viewable) {
    return std::all_of(windows.begin(), windows.end(),
                       [&](xcb_window_t w) { return x.Viewable(w) == viewable; });
  };
  Xdo({"windowminimize", std::to_string(windows.front())});
  CHILD_CHECK(WaitOnGuiSteady([&] { return shown(false); }));
  OnGui([&] {
    const QImage screen = WholeScreen();
    CHILD_CHECK(Blank(screen));
    screen.save(QStringLiteral(SE_SCREENSHOT_DIR "/") + QString::fromStdString(picture) + ".png");
    return 0;
  });
  Xdo({"windowactivate", std::to_string(windows.front())});
  CHILD_CHECK(WaitOnGuiSteady([&] { return shown(true); }));
}

// The hand answers the prompt box that stands open with its OK button.
void AnswerThePrompt() {
  // Away first: a move to where the pointer is already (the OK button of a
  // prompt before) waits for a motion that never comes.
  MoveTo(1, 1);
  ClickAtCentre("PromptWindow", "确定按钮2");
  CHILD_CHECK(WaitOnGui([] {
    return !fw::GetWindow("PromptWindow").IsLoaded() &&
           !fw::GetWindow("PromptBackdropWindow").IsLoaded();
  }));
}

struct FigureCase {
  const char* name;
  int promptsBefore;  // prompts answered right before, whose figure this one takes over
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.name;
}

class PromptFigure : public Desktop, public ::testing::WithParamInterface<FigureCase> {};

// The figure beside a prompt box belongs to the box: the window manager
// minimises and restores it with the editor that owns the box, it is no
// window of its own in the taskbar, the pager or the window switcher, and
// so it stays when a box shown right after another takes it over.
TEST_P(PromptFigure, GoesAndComesWithTheEditorAndIsNoWindowOfItsOwn) {
  const int before = GetParam().promptsBefore;
  EXPECT_EXIT(
      RunEditorWithHand([before] {
        fw::PostToGui([before] {
          for (int i = 0; i < before; ++i) app::ShowPromptBox({}, Gbk("前一个"), {}, false);
          app::ShowPromptBox({}, Gbk("这一个"), {}, false);
        });
        for (int i = 0; i < before; ++i) {
          CHILD_CHECK(WaitOnGui(ThePromptShows("前一个")));
          ClickAtCentre("PromptWindow", "确定按钮2");
        }
        CHILD_CHECK(WaitOnGui(ThePromptShows("这一个")));
        const xcb_window_t main = OnGui([] { return NativeOf("MainWindow"); });
        const xcb_window_t box = OnGui([] { return NativeOf("PromptWindow"); });
        const xcb_window_t figure = OnGui([] { return NativeOf("PromptBackdropWindow"); });
        XServer x;
        CHILD_CHECK(x.TransientFor(figure) == box);
        CHILD_CHECK(OutOfTaskbarAndPager(x, figure));
        CHILD_CHECK(!Has(x.Atoms(figure, "WM_PROTOCOLS"), "WM_TAKE_FOCUS"));
        // The editor itself keeps its taskbar entry.
        CHILD_CHECK(!Has(x.Atoms(main, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));

        SwitchWindows(x, "figure_and_the_window_switcher", "PromptWindow");
        MinimiseAndRestoreTheEditor(x, {main, box, figure}, "figure_with_the_editor_minimised");
        CHILD_CHECK(WaitOnGui(ThePromptShows("这一个")));
        AnswerThePrompt();
      }),
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PromptFigure,
                         ::testing::Values(FigureCase{"AFirstPrompt", 0},
                                           FigureCase{"APromptRightAfterAnother", 1}),
                         [](const ::testing::TestParamInfo<FigureCase>& p) {
                           return std::string(p.param.name);
                         });

struct ListCase {
  const char* name;
  bool withAPrompt;      // a prompt stands open over the editor meanwhile
  std::string pictures;  // the names of the pictures it leaves begin so
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class SkillListBesideTheEditor : public Desktop, public ::testing::WithParamInterface<ListCase> {};

// The skill list docked beside the editor belongs to it: the window manager
// minimises and restores it with the editor, also while a prompt stands
// open over the editor, and it is no window of its own in the taskbar, the
// pager or the window switcher, which never switches to it.
TEST_P(SkillListBesideTheEditor, GoesAndComesWithTheEditorAndIsNoWindowOfItsOwn) {
  const bool withAPrompt = GetParam().withAPrompt;
  const std::string pictures = GetParam().pictures;
  EXPECT_EXIT(RunEditorWithHand([withAPrompt, pictures] {
                ClickAtCentre("MainWindow", "加载按钮");
                ItStandsWithTheKeyboard("SkillListWindow");
                const QRect docked = OnGui([] { return OnTheScreen("SkillListWindow"); });
                // The keyboard back in the editor, where the switcher starts from.
                ClickAtCentre("MainWindow", "路径编辑框");
                CHILD_CHECK(WaitOnGuiSteady([] { return HasTheKeyboard("MainWindow"); }));
                std::vector<const char*> windows = {"MainWindow", "SkillListWindow"};
                if (withAPrompt) {
                  fw::PostToGui([] { app::ShowPromptBox({}, Gbk("这一个"), {}, false); });
                  CHILD_CHECK(WaitOnGui(ThePromptShows("这一个")));
                  windows.insert(windows.end(), {"PromptWindow", "PromptBackdropWindow"});
                }
                std::vector<xcb_window_t> natives;
                for (const char* w : windows) natives.push_back(OnGui([w] { return NativeOf(w); }));
                XServer x;
                CHILD_CHECK(x.TransientFor(natives[1]) == natives[0]);
                CHILD_CHECK(OutOfTaskbarAndPager(x, natives[1]));

                SwitchWindows(x, pictures + "_and_the_window_switcher",
                              withAPrompt ? "PromptWindow" : "MainWindow");
                MinimiseAndRestoreTheEditor(x, natives, pictures + "_with_the_editor_minimised");
                CHILD_CHECK(WaitOnGuiSteady([&] {
                  return Stands("SkillListWindow") && OnTheScreen("SkillListWindow") == docked;
                }));
                OnGui([&] {
                  LeavePicture(WholeScreen(),
                               QString::fromStdString(pictures + "_with_the_editor_restored"),
                               __LINE__);
                  return 0;
                });
                if (withAPrompt) AnswerThePrompt();
              }),
              ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillListBesideTheEditor,
    ::testing::Values(ListCase{"Alone", false, "skill_list"},
                      ListCase{"WithAPromptOpen", true, "skill_list_and_prompt"}),
    [](const ::testing::TestParamInfo<ListCase>& p) { return std::string(p.param.name); });

// ---- A screen smaller than the window -------------------------------------------

// A 1920 x 1080 screen at twice the scale: 960 x 540 of the editor's
// pixels, less than its 961 x 597.
class SmallScreen : public Desktop {
 protected:
  SmallScreen() : Desktop(1920, 1080) {}
};

// The editor does not fit: it stands at the screen's top-left corner, its
// caption bar on the screen, where the hand drags it by its title and
// closes it with its close button.
TEST_F(SmallScreen, TheEditorStandsWithItsCaptionBarOnTheScreen) {
  EXPECT_EXIT(
      {
        ::setenv("QT_SCALE_FACTOR", "2", 1);
        RunEditorWithHand([] {
          CHILD_CHECK(OnGui([] { return Win("MainWindow")->devicePixelRatioF(); }) == 2.0);
          const QRect start = OnGui([] { return OnTheScreen("MainWindow"); });
          CHILD_CHECK(start.topLeft() == QPoint(0, 0));
          OnGui([] {
            LeavePicture(WholeScreen(), "small_screen_editor", __LINE__);
            return 0;
          });
          // Dragged down by its title (24 of the editor's pixels high, 48 of the
          // screen's).
          MoveTo(start.left() + 600, start.top() + 24);
          LeftButton(true);
          for (int step = 1; step <= 4; ++step)
            MoveTo(start.left() + 600, start.top() + 24 + 25 * step);
          LeftButton(false);
          CHILD_CHECK(WaitOnGuiSteady([] {
            const fw::Window& main = fw::GetWindow("MainWindow");
            return main.Left() == 0 && main.Top() == 50 && Stands("MainWindow");
          }));
          // The close button (929, 0, 24 x 24) ends the program while the
          // hand waits; a wait that runs out is the failure.
          const QRect moved = OnGui([] { return OnTheScreen("MainWindow"); });
          ClickAt(moved.left() + 2 * 941, moved.top() + 24);
          CHILD_CHECK(WaitOnGui([] { return false; }));
        });
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- No Chinese font ------------------------------------------------------------

// A font folder of its own for fontconfig, holding Latin fonts only (those
// of this machine's DejaVu Sans, when it has them), and the configuration
// that names it alone.
class LatinFontsOnly {
 public:
  LatinFontsOnly()
      : folder_(fs::temp_directory_path() / ("se_fonts_" + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / "fonts");
    std::error_code ignored;
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
      fs::copy_file(fs::path("/usr/share/fonts/truetype/dejavu") / font, folder_ / "fonts" / font,
                    ignored);
    }
    std::ofstream(config()) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>"
                            << (folder_ / "fonts").string() << "</dir>\n  <cachedir>"
                            << (folder_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
  }
  ~LatinFontsOnly() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  LatinFontsOnly(const LatinFontsOnly&) = delete;
  LatinFontsOnly& operator=(const LatinFontsOnly&) = delete;

  fs::path config() const { return folder_ / "fonts.conf"; }

 private:
  fs::path folder_;
};

// Without a font for Chinese text every text of the editor is empty boxes:
// at start it says so on standard error and in its prompt box, in Latin
// letters that the fonts there show, naming the package that brings one;
// answered, the editor goes on.
TEST_F(Desktop, WithoutAChineseFontTheEditorSaysSoInLettersThatShow) {
  const LatinFontsOnly fonts;
  const std::string config = fonts.config().string();
  EXPECT_EXIT(
      {
        ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
        RunEditorWithHand(
            [] {
              const QStringList lines = OnGui([] {
                QStringList shown;
                for (const char* line : {"第一行", "第二行", "第三行"}) {
                  auto* label = W<QLabel>("PromptWindow", line);
                  shown << label->text();
                  const QFontMetrics metrics(label->font());
                  for (const QChar c : label->text()) CHILD_CHECK(metrics.inFont(c));
                }
                LeavePicture(WholeScreen(), "no_chinese_font", __LINE__);
                return shown;
              });
              CHILD_CHECK(lines == QStringList({"No font for Chinese text was found:",
                                                "install the Debian package",
                                                "fonts-wqy-zenhei and start again."}));
              ClickAtCentre("PromptWindow", "确定按钮2");
              CHILD_CHECK(WaitOnGui([] { return !fw::GetWindow("PromptWindow").IsLoaded(); }));
              // Said once: the editor stands, with no prompt over it.
              CHILD_CHECK(WaitOnGuiSteady([] {
                return TheEditorStandsOnTheDesktop() && !fw::GetWindow("PromptWindow").IsLoaded();
              }));
            },
            PromptStandsOpen);
      },
      ::testing::ExitedWithCode(0), "apt install fonts-wqy-zenhei");
}

}  // namespace
