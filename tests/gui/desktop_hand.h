// The user's hand on the real editor on a desktop of the test's own (Xvfb
// with openbox, desktop_session.h): a thread of the editor's process that
// moves the pointer and presses keys with xdotool, as the user does, while
// the editor's loop runs freely, and asks the editor what it shows on its
// GUI thread. The hand never waits a fixed time: it waits for the state
// that it looks at next, with a deadline that only a fault reaches (a
// loaded machine takes its time, a passing run never waits it out), and it
// stops at its first failed check, telling what the desktop showed then.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_program.h"
#include "desktop_session.h"
#include "framework/runtime.h"

namespace gui_test {

// How long the hand waits for a state before it calls it a fault.
constexpr int kHandDeadlineMs = 30000;

// ---- The editor, with the hand on it -----------------------------------------

// Runs `f` on the editor's GUI thread (at its loop's next turn, also inside
// a modal loop) and returns what it returns.
template <class F>
auto OnGui(F f) -> decltype(f()) {
  std::promise<decltype(f())> result;
  fw::PostToGui([&] { result.set_value(f()); });
  return result.get_future().get();
}

// Whether `done` (run on the GUI thread) comes to hold within `ms`.
inline bool WaitOnGui(const std::function<bool()>& done, int ms = kHandDeadlineMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!OnGui(done)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Whether `done` comes to hold and then keeps holding for `steadyMs`: the
// window manager's focus changes arrive late, so a state that holds once
// may still be taken back by one on its way.
inline bool WaitOnGuiSteady(const std::function<bool()>& done, int steadyMs = 300) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandDeadlineMs);
  while (std::chrono::steady_clock::now() < end) {
    if (!WaitOnGui(done)) return false;
    const auto steadyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(steadyMs);
    bool held = true;
    while (held && std::chrono::steady_clock::now() < steadyUntil) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      held = OnGui(done);
    }
    if (held) return true;
  }
  return false;
}

// Whether `done` (asked on the hand's thread, of the X server or of
// another program) comes to hold within the deadline.
inline bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandDeadlineMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

inline std::string UnitText(const char* window, const char* unit) {
  return OnGui([=] { return fw::GetControl(window, unit).Text(); });
}

// The GUI thread's own connection to the X server, for what the hand asks
// of it there.
inline XServer& GuiXServer() {
  static XServer x;
  return x;
}

// The native window of a loaded top-level window of the editor (GUI
// thread); XCB_WINDOW_NONE when it is not loaded.
inline xcb_window_t NativeOf(std::string_view window) {
  QWidget* w = fw::GetWindow(window).IsLoaded() ? Win(window) : nullptr;
  return w != nullptr ? static_cast<xcb_window_t>(w->winId()) : xcb_window_t{XCB_WINDOW_NONE};
}

// Where the X server shows a top-level window of the editor: its place on
// the screen, in the screen's own pixels, whatever frame the window
// manager put around it (GUI thread).
inline QRect OnTheScreen(std::string_view window) {
  const xcb_window_t native = NativeOf(window);
  return native == XCB_WINDOW_NONE ? QRect() : GuiXServer().Place(native);
}

// Whether a top-level window of the editor stands on the screen where the
// program put it: loaded, shown and drawn, and where the X server has it is
// where Qt has it, so that a click aimed by Qt's idea of it lands on it. A
// new window, or one the program has just moved, is still on its way there
// while the window manager deals with it (GUI thread).
inline bool Stands(std::string_view window) {
  QWidget* w = fw::GetWindow(window).IsLoaded() ? Win(window) : nullptr;
  if (w == nullptr || !w->isVisible() || w->windowHandle() == nullptr ||
      !w->windowHandle()->isExposed())
    return false;
  const qreal scale = w->devicePixelRatioF();
  const QRect qt = w->geometry();
  const auto native = static_cast<xcb_window_t>(w->winId());
  return GuiXServer().Viewable(native) &&
         GuiXServer().Place(native) == QRect(qt.topLeft() * scale, qt.size() * scale);
}

// Whether the window has the keyboard, as Qt heard it from the X server
// (GUI thread).
inline bool HasTheKeyboard(std::string_view window) {
  QWidget* w = fw::GetWindow(window).IsLoaded() ? Win(window) : nullptr;
  return w != nullptr && QGuiApplication::focusWindow() == w->windowHandle();
}

// Whether the editor's main window stands on the screen as a user finds
// it: where the program put it, with the keyboard, which the window manager
// gives a new window (GUI thread).
inline bool TheEditorStandsOnTheDesktop() {
  return Stands("MainWindow") && HasTheKeyboard("MainWindow");
}

// A window that has just opened stands where the program put it and has
// the keyboard, as the window manager gives it to a new window.
inline void ItStandsWithTheKeyboard(const char* window) {
  CHILD_CHECK(WaitOnGuiSteady([=] { return Stands(window) && HasTheKeyboard(window); }));
}

// A left click at the centre of a unit of a top-level window, once the
// window stands where the program put it.
inline void ClickAtCentre(const char* window, const char* unit) {
  QPoint centre;
  CHILD_CHECK(WaitOnGui([&] {
    QWidget* w = Stands(window) ? W(window, unit) : nullptr;
    if (w == nullptr || !w->isVisible()) return false;
    QWidget* top = Win(window);
    centre = OnTheScreen(window).topLeft() +
             w->mapTo(top, w->rect().center()) * top->devicePixelRatioF();
    return true;
  }));
  ClickAt(centre.x(), centre.y());
}

// ---- What the desktop shows, for the message of a failed check ----------------

// The editor's windows as Qt and the X server have them, where the
// keyboard is, and what the window manager calls active.
inline std::string DesktopState() {
  struct Seen {
    std::string name;
    xcb_window_t native = XCB_WINDOW_NONE;
    QRect qt;
  };
  auto seen = std::make_shared<std::promise<std::pair<std::vector<Seen>, std::string>>>();
  fw::PostToGui([seen] {
    std::vector<Seen> windows;
    for (const char* name :
         {"MainWindow", "PromptWindow", "PromptBackdropWindow", "SkillListWindow", "HelpWindow"}) {
      const xcb_window_t native = NativeOf(name);
      if (native != XCB_WINDOW_NONE) windows.push_back({name, native, Win(name)->geometry()});
    }
    const QWindow* focus = QGuiApplication::focusWindow();
    std::string qt = "Qt's keyboard in " +
                     (focus != nullptr ? focus->objectName().toStdString() : std::string("none"));
    if (QApplication::activePopupWidget() != nullptr) qt += ", a popup open";
    seen->set_value({windows, qt});
  });
  auto answer = seen->get_future();
  if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    return "the editor's loop does not answer\n";
  const auto [windows, qt] = answer.get();
  XServer x;
  std::string state = qt + "; X input focus " + std::to_string(x.InputFocus()) +
                      ", the window manager's active window " + std::to_string(x.ActiveWindow()) +
                      "\n";
  auto text = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  };
  for (const Seen& w : windows) {
    state += w.name + " " + std::to_string(w.native) + ": Qt " + text(w.qt) + ", X " +
             (x.Viewable(w.native) ? "viewable " : "not viewable ") + text(x.Place(w.native)) +
             "\n";
  }
  return state;
}

// Runs the editor in this (child) process with `hand` acting on it from a
// thread of its own, once the editor stands on the screen (or once
// `standing`, asked on the GUI thread, holds steadily); once the hand is
// done the editor is closed as CloseTheEditor does (code 0 when every check
// held).
[[noreturn]] inline void RunEditorWithHand(
    std::function<void()> hand, std::function<bool()> standing = TheEditorStandsOnTheDesktop) {
  // A hand that waits for good ends the child, and the test fails (within
  // ctest's own limit of five minutes).
  ::alarm(240);
  std::thread user;
  RunEditorFrom([&] {
    user = std::thread([&] {
      // The hand stops at its first failed check: what follows builds on it.
      const std::thread::id handThread = std::this_thread::get_id();
      AfterAFailedCheck() = [handThread] {
        if (std::this_thread::get_id() != handThread) return;
        for (const std::string& f : Failures())
          std::fprintf(stderr, "check failed: %s\n", f.c_str());
        std::fprintf(stderr, "%s", DesktopState().c_str());
        std::fflush(stderr);
        std::_Exit(3);
      };
      // The loop runs before the window manager has mapped the window; a
      // click sent then lands on the desktop below it.
      CHILD_CHECK(WaitOnGuiSteady(standing));
      hand();
      fw::PostToGui([&] {
        user.join();
        CloseTheEditor();
      });
    });
  });
}

// The desktop of each test: an X server with openbox; the editor runs on it
// in a forked child, on the X11 platform.
class Desktop : public ::testing::Test {
 protected:
  explicit Desktop(int width = 1366, int height = 768) : server_(width, height) {}
  void SetUp() override {
    if (server_.display().empty()) GTEST_SKIP() << "no Xvfb here";
    ASSERT_TRUE(wm_.Running()) << "openbox did not start";
    ::setenv("DISPLAY", server_.display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    GTEST_FLAG_SET(death_test_style, "fast");
  }

  OwnXServer server_;
  WindowManager wm_{server_.display()};
};

}  // namespace gui_test
