// The user's hand on the real editor on a desktop of the test's own (Xvfb
// with openbox, desktop_session.h): a thread of the editor's process that
// moves the pointer and presses keys with xdotool, as the user does, while
// the editor's loop runs freely, and asks the editor what it shows on its
// GUI thread.
#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "child_program.h"
#include "desktop_session.h"
#include "framework/runtime.h"

namespace gui_test {

inline void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- The editor, with the hand on it -----------------------------------------

// Runs `f` on the editor's GUI thread (at its loop's next turn, also inside
// a modal loop) and returns what it returns.
template <class F>
auto OnGui(F f) -> decltype(f()) {
  std::promise<decltype(f())> result;
  fw::PostToGui([&] { result.set_value(f()); });
  return result.get_future().get();
}

// Whether `done` (run on the GUI thread) comes to hold within `ms` (long:
// a loaded machine may take its time, a passing run never waits it out).
inline bool WaitOnGui(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!OnGui(done)) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pause(10);
  }
  return true;
}

// Whether `done` comes to hold and then keeps holding for `steadyMs`: the
// window manager's focus changes arrive late, so a state that holds once
// may still be taken back by one on its way.
inline bool WaitOnGuiSteady(const std::function<bool()>& done, int steadyMs = 300) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10000);
  while (std::chrono::steady_clock::now() < end) {
    if (!WaitOnGui(done)) return false;
    const auto steadyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(steadyMs);
    bool held = true;
    while (held && std::chrono::steady_clock::now() < steadyUntil) {
      Pause(10);
      held = OnGui(done);
    }
    if (held) return true;
  }
  return false;
}

inline std::string UnitText(const char* window, const char* unit) {
  return OnGui([=] { return fw::GetControl(window, unit).Text(); });
}

// Whether the editor's main window stands on the screen as a user finds
// it: mapped and drawn (exposed), with the focus the window manager gives a
// new window (GUI thread only).
inline bool TheEditorStandsOnTheDesktop() {
  QWidget* main = Win("MainWindow");
  QWindow* handle = main != nullptr ? main->windowHandle() : nullptr;
  return handle != nullptr && handle->isExposed() && QGuiApplication::focusWindow() == handle;
}

// Runs the editor in this (child) process with `hand` acting on it from a
// thread of its own, once the editor stands on the screen (or once
// `standing`, asked on the GUI thread, holds steadily); once the hand is
// done the editor is closed as CloseTheEditor does (code 0 when every check
// held).
[[noreturn]] inline void RunEditorWithHand(
    std::function<void()> hand, std::function<bool()> standing = TheEditorStandsOnTheDesktop) {
  // A hand that waits for good ends the child, and the test fails.
  ::alarm(90);
  std::thread user;
  RunEditorFrom([&] {
    user = std::thread([&] {
      // The loop runs before the window manager has mapped the window; a
      // click sent then lands on the desktop below it, which a loaded
      // machine showed now and then.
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

// A left click at the centre of a unit's widget on the screen.
inline void ClickAtCentre(const char* window, const char* unit) {
  const QPoint centre = OnGui([=] {
    QWidget* w = W(window, unit);
    return w->mapToGlobal(w->rect().center());
  });
  ClickAt(centre.x(), centre.y());
}

}  // namespace gui_test
