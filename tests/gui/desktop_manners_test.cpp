// What a user of a desktop program expects of the editor on a desktop of
// the test's own (Xvfb with openbox), used by the hand of desktop_hand.h:
// a screen smaller than the window.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "child_program.h"
#include "desktop_hand.h"
#include "desktop_session.h"
#include "framework/runtime.h"
#include "screen_place.h"

namespace {

using namespace gui_test;

// The whole screen as the X server shows it.
QImage WholeScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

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
          Pause(100);
          for (int step = 1; step <= 4; ++step) {
            MoveTo(start.left() + 600, start.top() + 24 + 25 * step);
            Pause(50);
          }
          LeftButton(false);
          CHILD_CHECK(WaitOnGuiSteady([] {
            const fw::Window& main = fw::GetWindow("MainWindow");
            return main.Left() == 0 && main.Top() == 50;
          }));
          if (!Failures().empty()) return;
          // The close button (929, 0, 24 x 24) ends the program.
          const QRect moved = OnGui([] { return OnTheScreen("MainWindow"); });
          ClickAt(moved.left() + 2 * 941, moved.top() + 24);
          CHILD_CHECK(WaitOnGui([] { return false; }, 5000));
        });
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
