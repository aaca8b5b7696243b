// se-clipboard: the clipboard keeper (clipboard_keeper.h), a program of
// its own that the editor starts on its way out. It owns the X11 CLIPBOARD
// selection and serves its text as the ICCCM describes it: TARGETS,
// TIMESTAMP and the text as UTF8_STRING (also for TEXT and
// text/plain;charset=utf-8; STRING only for a text of ASCII alone), a text
// too large for one request in INCR steps, until another client takes the
// clipboard or the X server goes.
//
//   se-clipboard DISPLAY
//
// The text comes on descriptor 0, read from its start to its end; once the
// keeper owns the clipboard it writes "1" on descriptor 1. It keeps
// nothing but the text and its one connection to the X server.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/qt/xcb_selection.h"

namespace fw::qt {
namespace {

// The most bytes one property change carries; a larger text goes in INCR
// steps of this size.
constexpr std::size_t kChunkBytes = 256 * 1024;

// An INCR transfer under way: the requestor deletes the property to ask
// for the next piece.
struct Transfer {
  xcb_window_t requestor;
  xcb_atom_t property;
  xcb_atom_t type;
  std::size_t sent;
};

class Keeper {
 public:
  Keeper(xcb_connection_t* c, std::string_view text) : c_(c), text_(text) {
    clipboard_ = InternAtom(c, "CLIPBOARD");
    targets_ = InternAtom(c, "TARGETS");
    timestampAtom_ = InternAtom(c, "TIMESTAMP");
    utf8_ = InternAtom(c, "UTF8_STRING");
    textAtom_ = InternAtom(c, "TEXT");
    plainUtf8_ = InternAtom(c, "text/plain;charset=utf-8");
    incr_ = InternAtom(c, "INCR");
    ascii_ = std::all_of(text.begin(), text.end(),
                         [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    const std::size_t maxRequest = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    chunk_ = std::min(kChunkBytes, maxRequest > 1024 ? maxRequest - 1024 : maxRequest / 2);
  }

  // Makes the keeper's window and takes the clipboard with a time the X
  // server gave (a property change's), as the ICCCM asks. True when it
  // owns the clipboard.
  bool TakeClipboard() {
    window_ = CreateSelectionWindow(c_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    if (window_ == XCB_WINDOW_NONE) return false;
    // Who serves the clipboard, for whoever looks (a test, xprop).
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, InternAtom(c_, "_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    constexpr std::string_view kName = "skill editor clipboard";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(kName.size()), kName.data());
    xcb_flush(c_);
    // The last PropertyNotify of the two changes carries the server's time.
    for (int seen = 0; seen < 2;) {
      xcb_generic_event_t* e = xcb_wait_for_event(c_);
      if (e == nullptr) return false;
      if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        time_ = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
        ++seen;
      }
      std::free(e);
    }
    xcb_set_selection_owner(c_, window_, clipboard_, time_);
    return SelectionOwner(c_, clipboard_) == window_;
  }

  // Serves requests until another client takes the clipboard or the
  // connection to the X server ends.
  void Serve() {
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
      const int type = e->response_type & 0x7F;
      bool go = true;
      if (type == XCB_SELECTION_CLEAR) {
        go = reinterpret_cast<xcb_selection_clear_event_t*>(e)->selection != clipboard_;
      } else if (type == XCB_SELECTION_REQUEST) {
        Answer(*reinterpret_cast<xcb_selection_request_event_t*>(e));
      } else if (type == XCB_PROPERTY_NOTIFY) {
        Continue(*reinterpret_cast<xcb_property_notify_event_t*>(e));
      }
      std::free(e);
      xcb_flush(c_);
      if (!go) break;
    }
  }

 private:
  void Answer(const xcb_selection_request_event_t& request) {
    // An old client names no property: the target then serves as one.
    const xcb_atom_t property =
        request.property != XCB_ATOM_NONE ? request.property : request.target;
    const bool served =
        request.selection == clipboard_ && Put(request.requestor, request.target, property);
    AnswerSelectionRequest(c_, request, served ? property : xcb_atom_t{XCB_ATOM_NONE});
  }

  // Puts the clipboard in the form `target` into the requestor's property;
  // false for a form it does not offer.
  bool Put(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    if (target == targets_) {
      std::vector<xcb_atom_t> offered = {targets_, timestampAtom_, utf8_, plainUtf8_, textAtom_};
      if (ascii_) offered.push_back(XCB_ATOM_STRING);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                          static_cast<std::uint32_t>(offered.size()), offered.data());
      return true;
    }
    if (target == timestampAtom_) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                          &time_);
      return true;
    }
    if (target == utf8_ || target == textAtom_ || target == plainUtf8_ ||
        (ascii_ && target == XCB_ATOM_STRING)) {
      SendText(requestor, property, target == textAtom_ ? utf8_ : target);
      return true;
    }
    return false;
  }

  void SendText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type) {
    if (text_.size() <= chunk_) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                          static_cast<std::uint32_t>(text_.size()), text_.data());
      return;
    }
    // In steps: the requestor's deletions of the property ask for each.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &events);
    const std::uint32_t size = static_cast<std::uint32_t>(text_.size());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1, &size);
    transfers_.push_back({requestor, property, type, 0});
  }

  void Continue(const xcb_property_notify_event_t& event) {
    if (event.state != XCB_PROPERTY_DELETE) return;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->requestor != event.window || it->property != event.atom) continue;
      const std::size_t n = std::min(chunk_, text_.size() - it->sent);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                          static_cast<std::uint32_t>(n), text_.data() + it->sent);
      it->sent += n;
      // The empty piece ends the transfer.
      if (n == 0) transfers_.erase(it);
      return;
    }
  }

  xcb_connection_t* c_;
  std::string_view text_;
  std::size_t chunk_ = kChunkBytes;
  bool ascii_ = false;
  xcb_window_t window_ = 0;
  xcb_timestamp_t time_ = XCB_CURRENT_TIME;
  xcb_atom_t clipboard_ = 0, targets_ = 0, timestampAtom_ = 0, utf8_ = 0, textAtom_ = 0,
             plainUtf8_ = 0, incr_ = 0;
  std::vector<Transfer> transfers_;
};

// The whole of descriptor `fd` from its start (a file may have been
// written up to its end before it was handed over).
bool ReadAll(int fd, std::string& text) {
  (void)::lseek(fd, 0, SEEK_SET);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

int Run(const char* display) {
  // A session of its own, so that the end of the editor's terminal or
  // session leader does not end it, and nothing of the editor's signal
  // state.
  ::setsid();
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, SIG_DFL);
  ::signal(SIGPIPE, SIG_IGN);  // a server that goes ends the connection, not the keeper
  // Whatever else it was given is not the keeper's to hold.
  ::close_range(3, ~0U, 0);
  (void)!::chdir("/");

  std::string text;
  if (!ReadAll(0, text)) return 1;
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, 0);
    ::dup2(null, 2);
  }

  xcb_connection_t* c = xcb_connect(display, nullptr);
  if (xcb_connection_has_error(c) != 0) return 1;
  Keeper keeper(c, text);
  if (!keeper.TakeClipboard()) return 1;
  (void)!::write(1, "1", 1);
  if (null >= 0) {
    ::dup2(null, 1);  // the editor stops listening
    ::close(null);
  }
  keeper.Serve();
  xcb_disconnect(c);
  return 0;
}

}  // namespace
}  // namespace fw::qt

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return fw::qt::Run(argv[1]);
}
