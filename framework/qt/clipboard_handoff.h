// Keeping the clipboard after the program ends. On X11 the text a program
// puts on the clipboard lives in that program: when it ends, the text goes
// with it, unless something takes it over. The desktop's clipboard manager
// does, when one runs; Qt asks it only when its application object is
// destroyed, which the exit road never does (it ends the process without
// unwinding), so the exit asks it here. Without a manager (or one that does
// not answer) the keeper, a small program of the program's own installed
// beside it, serves the text (clipboard_keeper.h).
#pragma once

namespace fw::qt {

// Whether a text put on the clipboard can be pasted after the program has
// ended: on X11, where the keeper is installed beside the program or a
// clipboard manager runs to take it over. Not on other platforms
// (offscreen, Wayland), where nothing is known to keep it.
bool ClipboardCanOutliveProgram();

// When this program holds the clipboard: asks a running clipboard manager
// to save it, serving its requests until it has, for at most `timeoutMs`;
// where no manager runs or it did not answer, starts the keeper. Does
// nothing when the program does not hold the clipboard, and off X11.
// Window events of the program are not delivered meanwhile (user input
// stays queued); call it on the exit road, after the windows are gone.
void KeepClipboardAfterExit(int timeoutMs);

}  // namespace fw::qt
