// The help window and the caption buttons of the main editor.
#include "app/help_window.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/units.h"
#include "framework/input.h"
#include "framework/runtime.h"
#include "platform/gbk.h"
#include "read_session.h"

namespace app_test {
namespace {

using namespace app;
using platform::Gbk;

// Reuses ReadSession's Run and harness h unchanged.
class HelpWindowTest : public read_test::ReadSession {};

TEST_F(HelpWindowTest, OpensOnceAboveTheEditorAndClosesByButtonWindowManagerOrEscape) {
  // The three ways the help window is closed; the loop opens it again after each one, so its load
  // count rises by one per road.
  enum class Road { Button, WindowManager, EscapeKey };
  Run([&] {
    fw::Window& help = *help_window::window;
    int loads = 0;
    for (Road road : {Road::Button, Road::WindowManager, Road::EscapeKey}) {
      ASSERT_TRUE(h.Click(kMainWindow, "帮助按钮"));
      ASSERT_TRUE(help.IsLoaded());
      EXPECT_EQ(help.Owner(), &*main_window::window);  // stays above the editor
      EXPECT_EQ(help_window::超级编辑框1->Text(), Gbk(kHelpText));
      EXPECT_TRUE(h.Click(kMainWindow, "帮助按钮"));  // no second window
      // The extra click does not load the window a second time, so the count stays at one load per
      // opening.
      EXPECT_EQ(h.LoadCount(kHelpWindow), ++loads);
      // The editor stays usable meanwhile.
      EXPECT_TRUE(h.Type(kMainWindow, "编辑框1", "text"));
      // Changed here so that the next opening, checked against kHelpText above, proves each load
      // resets the text.
      help_window::超级编辑框1->SetText("changed");
      switch (road) {
        case Road::Button:
          EXPECT_TRUE(h.Click(kHelpWindow, "关闭按钮"));
          break;
        case Road::WindowManager:
          EXPECT_TRUE(h.Close(kHelpWindow));
          break;
        case Road::EscapeKey:
          // Escape, pressed inside the help window, must close it the same way the other two roads
          // do.
          EXPECT_TRUE(h.PressKey(kHelpWindow, fw::input::Key::Escape));
          break;
      }
      EXPECT_FALSE(help.IsLoaded());
    }
  });
}

TEST_F(HelpWindowTest, TheMinimiseButtonMinimisesTheEditorWithItsSideWindows) {
  Run([&] {
    ASSERT_TRUE(h.Click(kMainWindow, "最小化按钮"));
    EXPECT_TRUE(main_window::window->Minimised());
    // The restore goes through fw::input, as a user would, rather than through any button.
    ASSERT_TRUE(fw::input::SetMinimised(*main_window::window, false));  // the user restores it
    EXPECT_FALSE(main_window::window->Minimised());
    // After the minimise and restore, both side windows are still embedded in the main window.
    EXPECT_EQ(param_window::window->EmbeddedIn(), &*main_window::window);
    EXPECT_EQ(mastery_window::window->EmbeddedIn(), &*main_window::window);
    // MinimizeWindow returns false for a window that is not loaded.
    EXPECT_FALSE(MinimizeWindow(*help_window::window));  // not loaded
  });
}

}  // namespace
}  // namespace app_test
