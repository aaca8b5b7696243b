#include "app/program.h"

#include <cstdio>

#include "app/globals.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/prompt.h"
#include "app/script_box.h"
#include "app/side_windows.h"
#include "app/skill_list_window.h"
#include "app/typed_values.h"
#include "app/units.h"
#include "framework/runtime.h"
#include "platform/gbk.h"
#include "skin/module.h"

namespace app {

namespace {

// Said where there is no font for Chinese text, in Latin letters that need
// none: the Debian package named is the one with the font the editor's
// forms are drawn for.
constexpr const char* kNoChineseFontNote =
    "skill-editor: no font for Chinese text was found, so the editor's texts show as empty "
    "boxes. Install the Debian package fonts-wqy-zenhei (apt install fonts-wqy-zenhei) and start "
    "the editor again.\n";
constexpr const char* kNoChineseFontLines[] = {
    "No font for Chinese text was found:",
    "install the Debian package",
    "fonts-wqy-zenhei and start again.",
};

}  // namespace

void WarnOfMissingChineseFont() {
  if (fw::HasChineseFont()) return;
  std::fputs(kNoChineseFontNote, stderr);
  std::fflush(stderr);
  ShowPromptBox(kNoChineseFontLines[0], kNoChineseFontLines[1], kNoChineseFontLines[2], false);
}

const std::array<const fw::WindowDef*, 7>& ProgramForms() {
  static const std::array<const fw::WindowDef*, 7> forms = {
      &MainWindowForm(), &SkillParamWindowForm(), &MasteryLevelWindowForm(),  &PromptWindowForm(),
      &HelpWindowForm(), &SkillListWindowForm(),  &PromptBackdropWindowForm()};
  return forms;
}

void RegisterForms() {
  for (const fw::WindowDef* form : ProgramForms()) {
    if (fw::Runtime::Current().FindWindow(form->name) == nullptr) fw::RegisterForm(*form);
  }
}

int ProgramStart() {
  RegisterForms();
  InitProgramGlobals();
  fw::SetExitRoutine(&FreeProgramGlobals);
  skin::InitSkinModule();
  // The prompt's figure is decoded once, before the first prompt needs it.
  PromptDecorationPicture();
  if (!main_window::window->Load()) fw::Fatal(platform::Gbk("载入启动窗口失败"));
  WarnOfMissingChineseFont();
  fw::Run();
  return 0;
}

bool ClosingWouldLoseWork() {
  return ScriptBoxHoldsUnsavedChanges() || GridsHoldTypedValues() || CopiedScriptGoesWithProgram();
}

void OnCloseButtonClicked() {
  // A picture button takes no focus and the window system's close none
  // either: what a cell editor holds is taken in here.
  TakeInCellEdits();
  if (ClosingWouldLoseWork()) {
    const std::string note =
        CopiedScriptGoesWithProgram() ? platform::Gbk(kCopiedScriptGoesNote) : std::string();
    if (!MayDiscardWork(note)) return;
  }
  fw::Exit(0);
}

}  // namespace app
