// Keeping the clipboard after the program ends where no clipboard manager
// takes it: a small process of the program's own, detached from it, owns
// the X11 CLIPBOARD selection and serves its text to every program that
// pastes, as xclip does, until another client takes the clipboard or the X
// server goes. It is made by fork alone (no program is started), uses only
// its own connection to the X server and no Qt, and keeps nothing of the
// program's but the text and that connection.
#pragma once

#include <string>

namespace fw::qt {

// Starts the keeper on the X display `display` (as DISPLAY names it) for
// the text `utf8`, and waits at most `timeoutMs` until it owns the
// clipboard. True when it does; false when it could not be started or
// could not take the clipboard (it then ends by itself). The keeper is
// nobody's child once started: the process that started it reaps the one
// in between, so no zombie is left behind.
bool StartClipboardKeeper(const std::string& display, const std::string& utf8, int timeoutMs);

}  // namespace fw::qt
