// Keeping the clipboard after the program ends where no clipboard manager
// takes it: the keeper, a small program of its own installed beside the
// program (se-clipboard, clipboard_keeper_program.cpp), owns the X11
// CLIPBOARD selection and serves its text to every program that pastes, as
// xclip does, until another client takes the clipboard or the X server
// goes. It is started as a fresh program, so that it holds nothing of the
// program's but the text, and its own connection to the X server.
#pragma once

#include <string>

namespace fw::qt {

// Where the keeper is: beside the running executable.
std::string ClipboardKeeperProgram();
// Whether the keeper is there and may be run.
bool ClipboardKeeperInstalled();

// Starts the keeper on the X display `display` (as DISPLAY names it) for
// the text `utf8`, and waits at most `timeoutMs` until it owns the
// clipboard. True when it does; false when it could not be started or
// could not take the clipboard (it then ends by itself). Called on the
// program's way out: the keeper is its child only until the program ends,
// and is then reaped by the system.
bool StartClipboardKeeper(const std::string& display, const std::string& utf8, int timeoutMs);

}  // namespace fw::qt
