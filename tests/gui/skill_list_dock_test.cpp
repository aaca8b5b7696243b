// The skill list beside the editor on a desktop: an X server of the test's
// own with openbox, the user's clicks and drags through xdotool, and the
// places of the windows as the X server has them. On a screen wide enough
// for both, the list stands beside the editor, never over it; on a narrower
// one the editor moves as far right as the screen allows and the list,
// kept on the screen, covers only what it must of the editor's left part.
// The editor runs in a forked child that ends with code 0 through 关闭按钮
// when every check held.
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "child_program.h"
#include "desktop_hand.h"
#include "desktop_session.h"
#include "framework/runtime.h"

namespace {

using namespace gui_test;

// Whether both windows stand where the X server must show them, and keep
// standing there: the window manager is done with them.
void StandAt(const QRect& list, const QRect& editor) {
  CHILD_CHECK(WaitOnGuiSteady([&] {
    const bool listThere =
        list.isNull() ? !fw::GetWindow("SkillListWindow").IsLoaded()
                      : Stands("SkillListWindow") && OnTheScreen("SkillListWindow") == list;
    return listThere && Stands("MainWindow") && OnTheScreen("MainWindow") == editor;
  }));
}

// Drags MainWindow by its title bar from where it stands to `left`.
void DragEditorTo(int left) {
  const QRect editor = OnGui([] { return OnTheScreen("MainWindow"); });
  const QPoint from = editor.topLeft() + QPoint(480, 12);
  MoveTo(from.x(), from.y());
  LeftButton(true);
  for (int step = 1; step <= 4; ++step)
    MoveTo(from.x() + (left - editor.left()) * step / 4, from.y());
  LeftButton(false);
}

// 技能列表 on the editor opens the list; its 关闭按钮 closes it.
void OpenList() {
  ClickAtCentre("MainWindow", "加载按钮");
  CHILD_CHECK(WaitOnGui([] { return fw::GetWindow("SkillListWindow").IsLoaded(); }));
}
void CloseList() {
  ClickAtCentre("SkillListWindow", "关闭按钮");
  CHILD_CHECK(WaitOnGui([] { return !fw::GetWindow("SkillListWindow").IsLoaded(); }));
}

struct Screen {
  int width, height;
  bool roomForBoth;  // for the list (333) and the editor (961) side by side
  friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << 'x' << s.height; }
};

class SkillListOnTheDesktop : public Desktop, public ::testing::WithParamInterface<Screen> {
 protected:
  SkillListOnTheDesktop() : Desktop(GetParam().width, GetParam().height) {}
};

TEST_P(SkillListOnTheDesktop, DocksBesideTheEditorWhereTheScreenHasRoom) {
  const Screen screen = GetParam();
  EXPECT_EXIT(
      RunEditorWithHand([screen] {
        const QRect start((screen.width - 961) / 2, (screen.height - 597) / 2, 961, 597);
        StandAt({}, start);
        // Where an editor too near the left edge goes when the list opens,
        // and how much of it the list then covers.
        const int roomLeft = std::min(333, screen.width - 961);
        const int covered = 333 - roomLeft;
        // The list at the left edge, the editor moved right: beside it, or
        // under the list's right part only.
        const QRect docked(0, start.top(), 333, 294);
        const QRect moved = start.translated(roomLeft - start.left(), 0);
        const QRect desktop(0, 0, screen.width, screen.height);
        CHILD_CHECK(desktop.contains(docked) && desktop.contains(moved));
        CHILD_CHECK(screen.roomForBoth == !docked.intersects(moved));
        CHILD_CHECK(docked.intersected(moved).width() == (screen.roomForBoth ? 0 : covered));

        OpenList();
        StandAt(docked, moved);
        // The list does not follow when the user moves the editor (here
        // away from it, so that its close button stays in view).
        DragEditorTo(393);
        StandAt(docked, moved.translated(393 - moved.left(), 0));
        // Opened again, it docks to where the editor is now; an editor
        // that leaves room for it keeps its place.
        CloseList();
        OpenList();
        StandAt(QRect(60, start.top(), 333, 294), moved.translated(393 - moved.left(), 0));
        // An editor moved too near the left edge moves right again, as far
        // as it did at first.
        CloseList();
        DragEditorTo(93);
        StandAt({}, moved.translated(93 - moved.left(), 0));
        OpenList();
        StandAt(docked, moved);
        CloseList();
      }),
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, SkillListOnTheDesktop,
                         ::testing::Values(Screen{1366, 768, true}, Screen{1280, 768, false},
                                           Screen{1280, 1024, false}),
                         [](const auto& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

}  // namespace
