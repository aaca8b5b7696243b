// A desktop of the test's own: an X server (Xvfb) on a display number it
// picks itself, optionally with a window manager (openbox) and a
// compositing manager (xcompmgr) on it, and the user's hands on it through
// xdotool. For the tests that offscreen rendering cannot answer: focus that
// a window manager moves, drags that cross windows, a compositor's alpha.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <QRect>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace gui_test {

// Starts `argv` with DISPLAY set to `display` (when not empty), standard
// output and error to /dev/null; -1 when it could not be started.
inline pid_t StartProcess(const std::vector<std::string>& argv, const std::string& display) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::_Exit(127);
  }
  return pid;
}

inline void StopProcess(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

// An X server of the test's own, `width` x `height` pixels at 24 bits.
class OwnXServer {
 public:
  explicit OwnXServer(int width = 1024, int height = 768) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      // The composite extension is on, so that a compositing manager can run.
      // No reset when the last client leaves: the checks that the window
      // manager is up connect and leave, and a program started during the
      // reset could not open the display.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "+extension", "Composite", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return;
    }
    pid_ = pid;
    char buffer[32] = {};
    std::size_t got = 0;
    while (got < sizeof buffer - 1) {
      const ssize_t n = ::read(fds[0], buffer + got, sizeof buffer - 1 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (std::strchr(buffer, '\n') != nullptr) break;
    }
    ::close(fds[0]);
    if (got > 0) display_ = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
  }
  ~OwnXServer() { StopProcess(pid_); }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  const std::string& display() const { return display_; }  // empty: no server

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// ---- What the X server holds ---------------------------------------------------

// A connection of the test's own to an X server (the one of DISPLAY when
// `display` is empty), asking what it holds of the windows on it.
class XServer {
 public:
  explicit XServer(const std::string& display = {})
      : c_(xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr)) {}
  ~XServer() { xcb_disconnect(c_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Connected() const { return xcb_connection_has_error(c_) == 0; }
  xcb_connection_t* Connection() const { return c_; }
  const xcb_screen_t* Screen() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data; }
  xcb_window_t Root() const { return Screen()->root; }

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }
  // The bytes of a window's property of type `type` (empty when it has none).
  std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, property, type, 0, 1024), nullptr);
    std::string bytes;
    if (reply != nullptr && reply->type == type) {
      bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return bytes;
  }
  // A property of type WINDOW (WM_TRANSIENT_FOR, _NET_ACTIVE_WINDOW on the
  // root); XCB_WINDOW_NONE when it has none.
  xcb_window_t WindowIn(xcb_window_t window, xcb_atom_t property) {
    const std::string bytes = Property(window, property, XCB_ATOM_WINDOW);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (bytes.size() >= sizeof found) std::memcpy(&found, bytes.data(), sizeof found);
    return found;
  }
  xcb_window_t TransientFor(xcb_window_t window) {
    return WindowIn(window, XCB_ATOM_WM_TRANSIENT_FOR);
  }
  xcb_window_t ActiveWindow() { return WindowIn(Root(), Atom("_NET_ACTIVE_WINDOW")); }
  // The names of the atoms that a property of type ATOM lists.
  std::vector<std::string> Atoms(xcb_window_t window, const char* property) {
    const std::string bytes = Property(window, Atom(property), XCB_ATOM_ATOM);
    std::vector<std::string> names;
    for (std::size_t at = 0; at + sizeof(xcb_atom_t) <= bytes.size(); at += sizeof(xcb_atom_t)) {
      xcb_atom_t atom = XCB_ATOM_NONE;
      std::memcpy(&atom, bytes.data() + at, sizeof atom);
      xcb_get_atom_name_reply_t* name =
          xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
      if (name != nullptr) {
        names.emplace_back(xcb_get_atom_name_name(name),
                           static_cast<std::size_t>(xcb_get_atom_name_name_length(name)));
      }
      std::free(name);
    }
    return names;
  }
  // The class of a window (the second part of WM_CLASS).
  std::string Class(xcb_window_t window) {
    const std::string both = Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const std::size_t first = both.find('\0');
    if (first == std::string::npos) return {};
    const std::string rest = both.substr(first + 1);
    return rest.substr(0, rest.find('\0'));
  }
  bool SelectionOwned(const char* selection) {
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, Atom(selection)), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
  }
  // Whether the window is on the screen (mapped, with its parents).
  bool Viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }
  // The window's place on the screen, in the screen's own pixels, whatever
  // frame the window manager put around it; empty when it is gone.
  QRect Place(xcb_window_t window) {
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, window, Root(), 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    QRect place;
    if (at != nullptr && size != nullptr)
      place = QRect(at->dst_x, at->dst_y, size->width, size->height);
    std::free(at);
    std::free(size);
    return place;
  }
  // The windows that stand on the screen now, in the root's stacking
  // order, bottom first.
  std::vector<xcb_window_t> ViewableTopLevels() {
    std::vector<xcb_window_t> found;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, Root()), nullptr);
    if (tree == nullptr) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      if (Viewable(children[i])) found.push_back(children[i]);
    }
    std::free(tree);
    return found;
  }
  // The windows of the program `pid` that stand on the screen (those whose
  // _NET_WM_PID it wrote), wherever the window manager put them.
  std::vector<xcb_window_t> ViewableWindowsOf(pid_t pid) {
    std::vector<xcb_window_t> found;
    const xcb_atom_t wmPid = Atom("_NET_WM_PID");
    std::vector<xcb_window_t> pending{Root()};
    while (!pending.empty()) {
      const xcb_window_t w = pending.back();
      pending.pop_back();
      const std::string bytes = Property(w, wmPid, XCB_ATOM_CARDINAL);
      std::uint32_t owner = 0;
      if (bytes.size() == sizeof owner) std::memcpy(&owner, bytes.data(), sizeof owner);
      if (owner == static_cast<std::uint32_t>(pid) && Viewable(w)) found.push_back(w);
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
      if (tree == nullptr) continue;
      const xcb_window_t* children = xcb_query_tree_children(tree);
      pending.insert(pending.end(), children, children + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
    return found;
  }
  // Whether the window manager's window switcher (openbox's, while Alt is
  // held after Alt+Tab) shows.
  bool SwitcherShows() {
    for (const xcb_window_t w : ViewableTopLevels()) {
      if (Class(w) == "OPENBOX_FOCUS_CYCLE_POPUP") return true;
    }
    return false;
  }
  // The window that has the keyboard, as the X server says.
  xcb_window_t InputFocus() {
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return focus;
  }

 private:
  xcb_connection_t* c_;
};

// Whether some client owns the selection `name` on the display, or (for an
// empty name) whether a window manager says it runs (_NET_SUPPORTING_WM_CHECK
// on the root window).
inline bool DisplayHas(const std::string& display, const char* selection) {
  XServer x(display);
  if (!x.Connected()) return false;
  if (selection != nullptr) return x.SelectionOwned(selection);
  return x.WindowIn(x.Root(), x.Atom("_NET_SUPPORTING_WM_CHECK")) != XCB_WINDOW_NONE;
}

// Whether a window manager takes new windows on the display: a window of
// this process's own, mapped, is managed (the manager writes its WM_STATE
// and maps it). openbox tells that it runs (_NET_SUPPORTING_WM_CHECK)
// before it has started reading events: a window mapped in that time stays
// unmapped until the manager hears from the display again, which nothing
// may do. So the map is asked again at each turn; once this window is
// managed, every window mapped after it is too. Within `ms`.
inline bool ManagesWindows(const std::string& display, int ms) {
  XServer x(display);
  if (!x.Connected()) return false;
  xcb_connection_t* c = x.Connection();
  const xcb_window_t probe = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, x.Root(), 0, 0, 16, 16, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, x.Screen()->root_visual, 0, nullptr);
  const xcb_atom_t wmState = x.Atom("WM_STATE");
  bool managed = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!managed && std::chrono::steady_clock::now() < end) {
    xcb_map_window(c, probe);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    managed = x.Viewable(probe) && !x.Property(probe, wmState, wmState).empty();
  }
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  return managed;
}

// Runs xdotool with `args` on `display` and waits for it; its exit code.
inline int Xdotool(const std::string& display, std::initializer_list<std::string> args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args);
  pid_t pid = StartProcess(argv, display);
  if (pid <= 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program that serves the display (a window manager, a compositor) for
// as long as this object lives; Running() once `ready` said that it serves,
// within half a minute (a loaded machine starts it slowly; a program that
// ends or never serves is reported at once or then).
class DesktopProgram {
 public:
  DesktopProgram(const std::string& display, std::initializer_list<std::string> argv,
                 const std::function<bool()>& ready) {
    if (display.empty()) return;
    pid_ = StartProcess(argv, display);
    if (pid_ <= 0) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      if (ready()) {
        running_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~DesktopProgram() { StopProcess(pid_); }
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  bool Running() const { return running_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};

// openbox, click to focus as it comes; running once it manages windows.
// The first key that xdotool presses on a new X server switches the
// keyboard to xdotool's own device, and the X server tells every client
// that the keyboard map changed: openbox then takes its key bindings anew,
// and a binding pressed meanwhile (Alt+Tab, Alt+F4) reaches the window
// with the focus instead. So a key that no binding uses is pressed first;
// a window mapped after it is managed once openbox has dealt with the
// change, as it deals with what it hears in order.
class WindowManager : public DesktopProgram {
 public:
  explicit WindowManager(const std::string& display)
      : DesktopProgram(display, {"openbox", "--sm-disable"}, [display] {
          return DisplayHas(display, nullptr) && Xdotool(display, {"key", "shift"}) == 0 &&
                 ManagesWindows(display, 2000);
        }) {}
};

// xcompmgr: windows drawn with their alpha over what lies below them.
class Compositor : public DesktopProgram {
 public:
  explicit Compositor(const std::string& display)
      : DesktopProgram(display, {"xcompmgr"},
                       [display] { return DisplayHas(display, "_NET_WM_CM_S0"); }) {}
};

// ---- The user's hands on the X server of this process (DISPLAY) ----------
// Each runs xdotool and waits for it; whether it succeeded. posix_spawn, not
// fork, because the process that calls them runs threads (Qt's).
inline bool Xdo(std::initializer_list<std::string> args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args);
  std::vector<char*> raw;
  for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid <= 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
// The pointer moves to (x, y) on the screen; returns once it is there.
inline bool MoveTo(int x, int y) {
  return Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}
// A left click at (x, y).
inline bool ClickAt(int x, int y) {
  return Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}
// The left button pressed or released where the pointer is.
inline bool LeftButton(bool down) {
  return Xdo({down ? "mousedown" : "mouseup", "1"});
}
// Keys pressed and released, as xdotool names them ("Return", "alt+F4").
inline bool PressKeys(const std::string& keys) {
  return Xdo({"key", keys});
}

}  // namespace gui_test
