// The hand-over of the clipboard to the X11 clipboard manager, as the
// freedesktop.org clipboard manager convention describes it: convert the
// CLIPBOARD_MANAGER selection to the target SAVE_TARGETS; the manager then
// asks the clipboard's owner (Qt, in this process) for the data and answers
// with a SelectionNotify once it has saved it.
#include "framework/qt/clipboard_handoff.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include "framework/qt/clipboard_keeper.h"
#include "framework/qt/x11.h"

namespace fw::qt {

namespace {

// Sees the manager's answer among the events Qt reads from the X server.
class AnswerWatch final : public QAbstractNativeEventFilter {
 public:
  explicit AnswerWatch(xcb_window_t requestor) : requestor_(requestor) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor != requestor_) {
      return false;
    }
    answered = true;
    return true;
  }
  bool answered = false;

 private:
  xcb_window_t requestor_;
};

// How long the keeper may take to own the clipboard.
constexpr int kKeeperStartMs = 3000;

// Asks the clipboard manager to save the clipboard; true once it has.
bool HandClipboardToManager(xcb_connection_t* c, int timeoutMs) {
  const xcb_atom_t manager = InternAtom(c, "CLIPBOARD_MANAGER");
  if (manager == XCB_ATOM_NONE || SelectionOwner(c, manager) == XCB_WINDOW_NONE) return false;

  // A window of our own receives the answer.
  const xcb_window_t requestor = CreateSelectionWindow(c, XCB_EVENT_MASK_NO_EVENT);
  if (requestor == XCB_WINDOW_NONE) return false;
  AnswerWatch watch(requestor);
  QCoreApplication::instance()->installNativeEventFilter(&watch);
  xcb_convert_selection(c, requestor, manager, InternAtom(c, "SAVE_TARGETS"),
                        InternAtom(c, "_SE_CLIPBOARD_SAVED"), XCB_CURRENT_TIME);
  xcb_flush(c);

  // Qt serves the manager's requests for the clipboard's data while its
  // events are processed; the program's own input waits.
  QElapsedTimer waited;
  waited.start();
  while (!watch.answered && waited.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!watch.answered) QThread::msleep(2);
  }
  QCoreApplication::instance()->removeNativeEventFilter(&watch);
  xcb_destroy_window(c, requestor);
  xcb_flush(c);
  return watch.answered;
}

}  // namespace

bool ClipboardCanOutliveProgram() {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return false;
  if (ClipboardKeeperInstalled()) return true;
  const xcb_atom_t manager = InternAtom(c, "CLIPBOARD_MANAGER");
  return manager != XCB_ATOM_NONE && SelectionOwner(c, manager) != XCB_WINDOW_NONE;
}

void KeepClipboardAfterExit(int timeoutMs) {
  if (qGuiApp == nullptr) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->ownsClipboard()) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || HandClipboardToManager(c, timeoutMs)) return;
  StartClipboardKeeper(qEnvironmentVariable("DISPLAY").toStdString(),
                       clipboard->text().toUtf8().toStdString(), kKeeperStartMs);
}

}  // namespace fw::qt
