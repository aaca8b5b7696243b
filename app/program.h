// Program start and exit.
#pragma once

#include <array>

#include "framework/form.h"

namespace app {

// The forms of the program's seven windows, MainWindow first.
const std::array<const fw::WindowDef*, 7>& ProgramForms();

// Registers every window form of the program with the current runtime.
// Forms already registered with it are left as they are, so a test may
// register them before starting the program.
void RegisterForms();

// The program's start routine, run once on the GUI thread over a runtime
// that exists: starts the program with its program-wide state fresh and
// its exit routine in place, shows MainWindow and runs the message loop.
// A MainWindow that cannot be loaded is the fatal error "载入启动窗口失败".
// The program ends only through the exit road (fw::Exit), so this does not
// return in practice; the result would be 0.
int ProgramStart();

// Whether ending the program now would lose work the editor holds
// nowhere else: unsaved changes in the script box (script_box.h), values
// typed into the grids that no save has written (typed_values.h), or a
// copied script that the clipboard loses with the program (script_box.h).
bool ClosingWouldLoseWork();

// Run by ProgramStart once MainWindow stands: on a screen without a font
// for Chinese text, where every text of the editor is empty boxes, tells
// the user so once, on standard error and in the prompt box, in Latin
// letters, naming the Debian package that brings such a font.
void WarnOfMissingChineseFont();

// 关闭按钮 Clicked on MainWindow, and a system close of MainWindow: ends
// the program with exit code 0 through the exit road, which runs
// FreeProgramGlobals once, and does not return. When closing would lose
// work (ClosingWouldLoseWork, after the text of an open cell editor is
// taken in) it asks first; Cancel returns and the program runs on.
void OnCloseButtonClicked();

}  // namespace app
