// Where the X server shows a window of the editor that runs in this
// process on a desktop of the test's own.
#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <QWidget>

#include <cstdlib>
#include <string_view>

#include "child_program.h"

namespace gui_test {

// Where the X server shows a top-level window of the editor: its place on
// the screen, in the screen's own pixels, whatever frame the window
// manager put around it.
inline QRect OnTheScreen(std::string_view window) {
  QWidget* w = Win(window);
  if (w == nullptr) return {};
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  QRect place;
  if (xcb_connection_has_error(c) == 0) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto id = static_cast<xcb_window_t>(w->winId());
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (at != nullptr && size != nullptr)
      place = QRect(at->dst_x, at->dst_y, size->width, size->height);
    std::free(at);
    std::free(size);
  }
  xcb_disconnect(c);
  return place;
}

}  // namespace gui_test
