// Selections over XCB; see xcb_selection.h.
#include "framework/qt/xcb_selection.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fw::qt {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  // With only_if_exists 0 the server creates the atom when it is new; the reply is waited for
  // here.
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

void AnswerSelectionRequest(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                            xcb_atom_t property) {
  // Zero-initialised so that every field not copied from the request is 0 in the 32-byte event.
  xcb_selection_notify_event_t answer{};
  answer.response_type = XCB_SELECTION_NOTIFY;
  answer.time = request.time;
  answer.requestor = request.requestor;
  answer.selection = request.selection;
  answer.target = request.target;
  answer.property = property;
  // Goes to the requestor's window with no event mask and no propagation, so only the client that
  // made that window receives it; nothing is flushed here.
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&answer));
}

xcb_window_t CreateSelectionWindow(xcb_connection_t* c, std::uint32_t eventMask) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return XCB_WINDOW_NONE;
  // The id is only reserved here, and the window is created without being mapped.
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    &eventMask);
  return window;
}

xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  // Both a failed request and a selection without an owner give XCB_WINDOW_NONE.
  const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return owner;
}

}  // namespace fw::qt
