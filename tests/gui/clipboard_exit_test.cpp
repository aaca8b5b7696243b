// The clipboard at the end of the program: a text the editor put on the
// clipboard must reach the desktop's clipboard manager before the process
// ends, or it is gone with the process. The test runs its own X server
// (Xvfb) and a small clipboard manager on it, and the real editor in a
// child process on that server.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/script_box.h"
#include "app/units.h"
#include "child_program.h"
#include "desktop_session.h"
#include "framework/qt/x11.h"
#include "framework/runtime.h"
#include "gui_fixture.h"
#include "platform/codepage.h"

namespace {

using namespace gui_test;

using fw::qt::CreateSelectionWindow;
using fw::qt::InternAtom;

// The part of a clipboard manager that matters here: it owns
// CLIPBOARD_MANAGER and, asked to SAVE_TARGETS, copies the clipboard's text
// and then answers.
class ClipboardManager {
 public:
  explicit ClipboardManager(const std::string& display) {
    c_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c_) != 0) return;
    window_ = CreateSelectionWindow(c_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    manager_ = InternAtom(c_, "CLIPBOARD_MANAGER");
    saveTargets_ = InternAtom(c_, "SAVE_TARGETS");
    clipboard_ = InternAtom(c_, "CLIPBOARD");
    utf8_ = InternAtom(c_, "UTF8_STRING");
    property_ = InternAtom(c_, "SAVED_TEXT");
    xcb_set_selection_owner(c_, window_, manager_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ClipboardManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(c_);
  }
  bool Running() const { return thread_.joinable(); }
  std::string Saved() {
    std::lock_guard<std::mutex> lock(mutex_);
    return saved_;
  }

 private:
  void Serve() {
    xcb_selection_request_event_t pending{};
    bool saving = false;
    while (!stop_) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (e == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      const int type = e->response_type & 0x7F;
      if (type == XCB_SELECTION_REQUEST) {
        const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(e);
        if (request->selection == manager_ && request->target == saveTargets_ && !saving) {
          pending = *request;
          saving = true;
          xcb_convert_selection(c_, window_, clipboard_, utf8_, property_, XCB_CURRENT_TIME);
          xcb_flush(c_);
        }
      } else if (type == XCB_SELECTION_NOTIFY && saving) {
        const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(e);
        if (notify->requestor == window_) {
          if (notify->property != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c_,
                xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr);
            if (reply != nullptr) {
              std::lock_guard<std::mutex> lock(mutex_);
              saved_.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
              std::free(reply);
            }
          }
          // Tell the program that its clipboard is saved.
          fw::qt::AnswerSelectionRequest(c_, pending, pending.property);
          xcb_flush(c_);
          saving = false;
        }
      }
      std::free(e);
    }
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t manager_ = 0, saveTargets_ = 0, clipboard_ = 0, utf8_ = 0, property_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::string saved_;
};

TEST(ClipboardAtExit, TextCopiedJustBeforeTheEditorEndsStaysWithTheClipboardManager) {
  OwnXServer server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb here";
  ClipboardManager manager(server.display());
  ASSERT_TRUE(manager.Running());

  // The editor runs in a forked child on the test's X server.
  GTEST_FLAG_SET(death_test_style, "fast");
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  EXPECT_EXIT(RunEditor([] {
                fw::SetClipboardText(Gbk("[name]\r\n技能数据"));
                CloseTheEditor();
              }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(manager.Saved(), "[name]\r\n技能数据");
}

// ---- Without a clipboard manager ------------------------------------------------
//
// The editor's own keeper serves what was copied once the editor has
// ended. The test process takes in the processes orphaned below it (a
// child subreaper), so that the keeper becomes its child: it can tell that
// one runs, and reap it when it ends.

// The keepers that run as children of this process.
std::vector<pid_t> Keepers() {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* e = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (comm) state ppid ..."
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || line.find("(se-clipboard)") == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
        parent == ::getpid()) {
      found.push_back(pid);
    }
  }
  ::closedir(proc);
  return found;
}

// Waits up to `ms` for the child `pid` to end; true when it ended by
// itself with code 0 (and is reaped: no zombie is left).
bool EndsWithin(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What a paste in another program gets: xclip's output of the clipboard.
std::string PastedElsewhere(const std::string& display) {
  const std::string command =
      "DISPLAY=" + display + " timeout 10 xclip -o -selection clipboard 2>/dev/null";
  std::FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return "(no xclip)";
  std::string text;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  ::pclose(out);
  return text;
}

// Another program takes the clipboard.
void TakeTheClipboard(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const xcb_window_t window = CreateSelectionWindow(c, XCB_EVENT_MASK_NO_EVENT);
  xcb_set_selection_owner(c, window, InternAtom(c, "CLIPBOARD"), XCB_CURRENT_TIME);
  xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  std::free(sync);
  xcb_disconnect(c);
}

class ClipboardWithoutManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::system("command -v xclip >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xclip here";
    server_.emplace();
    if (server_->display().empty()) GTEST_SKIP() << "no Xvfb here";
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    GTEST_FLAG_SET(death_test_style, "fast");
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  void TearDown() override {
    server_.reset();
    for (pid_t keeper : Keepers()) {
      ::kill(keeper, SIGKILL);
      ::waitpid(keeper, nullptr, 0);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  // The editor, in a child process, copies `utf8` with 复制按钮 (the text
  // pasted into its box first, when given) and is closed; closing asks
  // nothing, since the clipboard outlives it here.
  void CopyAndClose(const std::optional<std::string>& utf8) {
    EXPECT_EXIT(RunEditor([utf8] {
                  if (utf8) {
                    app::main_window::编辑框1->SetText(platform::Utf8ToGbk(*utf8));
                    const Answered copied = AnsweringPrompts([] { Press("复制按钮"); });
                    CHILD_CHECK(copied.Lines().value(1) == Q("技能数据已复制！"));
                  }
                  CHILD_CHECK(!app::ClosingWouldLoseWork());
                }),
                ::testing::ExitedWithCode(0), "");
  }
  std::optional<OwnXServer> server_;
};

// A paste in another program after the editor has ended gets the copied
// script, as often as it is pasted, a script too large for one request of
// the X protocol as well; the keeper ends once another program takes the
// clipboard.
TEST_F(ClipboardWithoutManager, ThePasteAfterTheEditorEndedGetsTheCopiedScript) {
  std::string large;
  while (large.size() < 400 * 1024)
    large += "[level info]\t技能数据\t" + std::to_string(large.size()) + "\r\n";
  for (const std::string& script : {std::string("[name]\r\n`崩嶽斩`\t\r\n"), large}) {
    SCOPED_TRACE(script.size());
    CopyAndClose(script);
    const std::vector<pid_t> keepers = Keepers();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(PastedElsewhere(server_->display()), script);
    EXPECT_EQ(PastedElsewhere(server_->display()), script);
    TakeTheClipboard(server_->display());
    EXPECT_TRUE(EndsWithin(keepers[0], 5000)) << "the keeper did not end";
  }
}

// A symbolic link's target ("" when it cannot be read).
std::string LinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// A field of a file of /proc/PID: of "status", "VmRSS" gives "1234 kB".
std::string ProcField(pid_t pid, const std::string& file, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) {
      const std::size_t value = line.find_first_not_of(" \t", field.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return {};
}

// The keeper is a program of its own, started afresh: nothing of the
// editor's image (none of Qt), one thread, and of what it holds open only
// its one connection to the X server (its standard descriptors lead
// nowhere). Its resident size is printed; the README quotes it.
TEST_F(ClipboardWithoutManager, TheKeeperHoldsOnlyTheTextAndOneConnection) {
  std::string large;
  while (large.size() < 400 * 1024) large += "[level info]\t技能数据\r\n";
  for (const std::string& script : {std::string("[name]\r\n`崩嶽斩`\t\r\n"), large}) {
    SCOPED_TRACE(script.size());
    CopyAndClose(script);
    const std::vector<pid_t> keepers = Keepers();
    ASSERT_EQ(keepers.size(), 1u);
    const std::string proc = "/proc/" + std::to_string(keepers[0]);
    const std::string program = LinkTarget(proc + "/exe");
    EXPECT_EQ(program.substr(program.rfind('/') + 1), "se-clipboard");
    EXPECT_NE(program, LinkTarget("/proc/self/exe"));
    std::ifstream maps(proc + "/maps");
    for (std::string line; std::getline(maps, line);) {
      EXPECT_EQ(line.find("libQt6"), std::string::npos) << line;
    }
    EXPECT_EQ(ProcField(keepers[0], "status", "Threads"), "1");
    int sockets = 0;
    DIR* fds = ::opendir((proc + "/fd").c_str());
    ASSERT_NE(fds, nullptr);
    while (const dirent* e = ::readdir(fds)) {
      if (e->d_name[0] == '.') continue;
      const std::string target = LinkTarget(proc + "/fd/" + e->d_name);
      if (target.starts_with("socket:")) {
        ++sockets;
      } else {
        EXPECT_EQ(target, "/dev/null") << "descriptor " << e->d_name;
      }
    }
    ::closedir(fds);
    EXPECT_EQ(sockets, 1);
    // Resident: its own pages, and those of the system's libraries that it
    // shares with every other program.
    const std::string resident = ProcField(keepers[0], "status", "VmRSS");
    const std::string own = ProcField(keepers[0], "smaps_rollup", "Private_Dirty");
    RecordProperty("keeper_resident_" + std::to_string(script.size()), resident);
    std::printf(
        "keeper with a text of %zu bytes: resident %s, its own written pages %s, mapped %s\n",
        script.size(), resident.c_str(), own.c_str(),
        ProcField(keepers[0], "status", "VmSize").c_str());
    EXPECT_EQ(PastedElsewhere(server_->display()), script);
    TakeTheClipboard(server_->display());
    EXPECT_TRUE(EndsWithin(keepers[0], 5000)) << "the keeper did not end";
  }
}

TEST_F(ClipboardWithoutManager, TheKeeperEndsWithTheXServer) {
  CopyAndClose("[name]\r\n技能数据");
  const std::vector<pid_t> keepers = Keepers();
  ASSERT_EQ(keepers.size(), 1u);
  server_.reset();
  EXPECT_TRUE(EndsWithin(keepers[0], 5000)) << "the keeper lingers without its X server";
}

TEST_F(ClipboardWithoutManager, NothingIsKeptWhenNothingWasCopied) {
  CopyAndClose(std::nullopt);
  EXPECT_TRUE(Keepers().empty());
  EXPECT_EQ(PastedElsewhere(server_->display()), "");
}

}  // namespace
