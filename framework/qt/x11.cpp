// X11 services of the backend; see x11.h.
#include "framework/qt/x11.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fw::qt {

// Returns nullptr before a QGuiApplication exists and whenever the platform offers no
// QX11Application interface, so every caller below checks it before sending anything.
xcb_connection_t* X11Connection() {
  if (qGuiApp == nullptr) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

namespace {

// The atoms of a property of type ATOM (empty when it has none).
std::vector<xcb_atom_t> AtomList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  // Reads from offset 0 without deleting, up to 1024 four-byte units; a missing property, or one
  // of another type or format, gives the empty list.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
  std::vector<xcb_atom_t> atoms;
  if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The value length is in bytes, so 12 bytes of value give 3 atoms.
    atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return atoms;
}

// Replaces the whole property, and an empty list writes an empty property; it does not flush, so
// each caller flushes once its requests are queued.
void SetAtomList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                 const std::vector<xcb_atom_t>& atoms) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

}  // namespace

// Keeps every state the window already has and adds each skip atom only when it is absent, so a
// second call writes no duplicates; each InternAtom waits for the server's reply.
void KeepOutOfTaskbarAndSwitcher(xcb_window_t window, bool takesInput) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window == XCB_WINDOW_NONE) return;
  const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
  std::vector<xcb_atom_t> states = AtomList(c, window, state);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const xcb_atom_t skip = InternAtom(c, name);
    if (std::find(states.begin(), states.end(), skip) == states.end()) states.push_back(skip);
  }
  SetAtomList(c, window, state, states);
  if (!takesInput) {
    const xcb_atom_t protocols = InternAtom(c, "WM_PROTOCOLS");
    std::vector<xcb_atom_t> kept = AtomList(c, window, protocols);
    // Removes every copy of WM_TAKE_FOCUS and keeps the window's other protocols as they are.
    std::erase(kept, InternAtom(c, "WM_TAKE_FOCUS"));
    SetAtomList(c, window, protocols, kept);
  }
  xcb_flush(c);
}

void SetTransientFor(xcb_window_t window, xcb_window_t parent) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window == XCB_WINDOW_NONE) return;
  // Writes a single WINDOW value, replacing any owner set before.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                      32, 1, &parent);
  xcb_flush(c);
}

namespace {

// The screen number that the display name chooses (":0.1" is screen 1).
int DefaultScreen() {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  // With a null name the DISPLAY environment variable is parsed; the host string it allocates is
  // freed whether or not parsing succeeded, and a failure falls back to screen 0.
  const bool parsed = xcb_parse_display(nullptr, &host, &display, &screen) != 0;
  std::free(host);
  return parsed ? screen : 0;
}

// The first event code of the XFixes extension, or -1.
int XFixesFirstEvent(xcb_connection_t* c) {
  constexpr char kName[] = "XFIXES";
  xcb_query_extension_reply_t* reply =
      xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr);
  const int first = reply != nullptr && reply->present != 0 ? reply->first_event : -1;
  std::free(reply);
  return first;
}

}  // namespace

CompositorWatch::CompositorWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  if (qGuiApp != nullptr && QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
    // No connection is kept here, so Recheck does nothing later and Runs stays true.
    runs_ = true;
    return;
  }
  c_ = X11Connection();
  if (c_ == nullptr) return;
  // Screen 1 gives "_NET_WM_CM_S1".
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen());
  selection_ = InternAtom(c_, name.c_str());
  runs_ = selection_ != XCB_ATOM_NONE && SelectionOwner(c_, selection_) != XCB_WINDOW_NONE;
  selectionNotify_ = XFixesFirstEvent(c_);  // SelectionNotify is its event 0
  // Without XFixes no filter is installed, and Runs changes only through Recheck.
  if (selectionNotify_ >= 0) QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositorWatch::~CompositorWatch() {
  // The application may already be gone when the watch is destroyed.
  if (selectionNotify_ >= 0 && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void CompositorWatch::Recheck() {
  if (c_ == nullptr || selection_ == XCB_ATOM_NONE) return;
  Set(SelectionOwner(c_, selection_) != XCB_WINDOW_NONE);
}

void CompositorWatch::Set(bool runs) {
  if (runs == runs_) return;
  runs_ = runs;
  if (changed_) changed_();
}

bool CompositorWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const std::uint8_t*>(message);
  // The mask clears the bit that marks an event sent by another client, so sent copies match as
  // well.
  if ((event[0] & 0x7F) != selectionNotify_) return false;
  // XFixes SelectionNotify: the new owner at byte 8, the selection at 12.
  std::uint32_t owner = 0;
  std::uint32_t selection = 0;
  // Copied byte by byte, so the fields are read whatever the alignment of the event buffer.
  std::memcpy(&owner, event + 8, sizeof owner);
  std::memcpy(&selection, event + 12, sizeof selection);
  // The same event code also reports other selections, which are ignored here.
  if (selection == selection_) Set(owner != XCB_WINDOW_NONE);
  // Always false, so Qt still handles the event itself.
  return false;
}

}  // namespace fw::qt
