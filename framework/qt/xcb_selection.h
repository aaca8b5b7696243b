// The conversation of X11 selections over a plain XCB connection: atoms,
// owners, answers and the window that takes part. Free of Qt, so that the
// clipboard keeper, a program of its own, uses it as the backend does.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace fw::qt {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name);
xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection);
// Tells the client that asked for a selection (`request`) that it is in
// its `property`, or, with XCB_ATOM_NONE, that it cannot be had.
void AnswerSelectionRequest(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                            xcb_atom_t property);
// A window of the client's own that only takes part in the conversation of
// selections: 1 x 1, input-only, on the first screen, with the events
// `eventMask` selected; XCB_WINDOW_NONE when the connection has no screen.
xcb_window_t CreateSelectionWindow(xcb_connection_t* c, std::uint32_t eventMask);

}  // namespace fw::qt
