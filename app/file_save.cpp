#include "app/file_save.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/editor_state.h"
#include "app/feedback.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/prompt.h"
#include "app/script_box.h"
#include "app/skill_files.h"
#include "app/units.h"
#include "engine/script_form.h"
#include "engine/skill_name.h"
#include "engine/text.h"
#include "platform/file_save.h"
#include "platform/files.h"
#include "platform/gbk.h"

namespace app {

namespace {

using platform::Gbk;

// The file a save writes to: `kept` (as the system names it) while the box
// shows it, else the file the box's text (GBK) names, if any.
std::optional<std::string> SaveTarget(std::string_view shown, const std::string& kept) {
  if (!kept.empty() && shown == platform::ShownPath(kept)) return kept;
  return platform::NativePath(shown);
}

// The file's name as the user is shown it, for the first line of a
// question.
std::string ShownName(const std::string& path) {
  return platform::ShownPath(path.substr(path.rfind(platform::kPathSeparator) + 1));
}

// A question about writing over (or creating) the file `path`: its name,
// what is the matter, and the question itself (UTF-8). True for OK.
bool Asked(const std::string& path, std::string_view matter, std::string_view question) {
  return ShowPromptBox(ShownName(path), Gbk(matter), Gbk(question), true) == 1;
}

// The key of a script's skill (its name link), read by the script's form;
// nullopt for a text of neither form or without the tag.
std::optional<std::string> SkillKeyOf(std::string_view script) {
  const std::optional<ScriptForm> form = DetectScriptFormat(script);
  if (!form) return std::nullopt;
  std::optional<std::string> key;
  switch (*form) {
    case ScriptForm::Sp:
      key = ReadSkillNameKeySp(script);
      break;
    case ScriptForm::Pt:
      key = ReadSkillNameKeyPt(script);
      break;
  }
  // Keys are looked up without regard to the case of their letters.
  if (key) {
    for (char& c : *key) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return key;
}

// Before the script is written over the file that stands at `path`: asks
// when another program changed the file since the editor last read or
// wrote it, and when the script is of another form or another skill than
// the file holds now. True when the save may go on.
bool MayWriteOver(const std::string& path, std::string_view script) {
  if (g_scriptFileSeen.path == path && !platform::FileStillAsSeen(path, g_scriptFileSeen) &&
      !Asked(path, "此文件已被其他程序修改过！", "确定用编辑框中的脚本覆盖它吗？")) {
    return false;
  }
  // A file that cannot be read as a script holds no form and no skill.
  const std::optional<SkillFileText> file = ReadSkillFile(path);
  const std::string_view fileText = file ? std::string_view(file->text) : std::string_view();
  if (DetectScriptFormat(fileText) != DetectScriptFormat(script)) {
    return Asked(path, "编辑框中的脚本与此文件的格式不同！", "确定用它覆盖此文件吗？");
  }
  if (SkillKeyOf(fileText) != SkillKeyOf(script)) {
    return Asked(path, "编辑框中的脚本是另一个技能！", "确定用它覆盖此文件吗？");
  }
  return true;
}

// The edge of the file that stands at `path` now, which the save keeps; a
// file that stands nowhere (or cannot be read) gets CR LF line ends.
FileEdge EdgeOfFileAt(const std::string& path) {
  return EdgeOfFileBytes(platform::ReadWholeFile(path).value_or(""));
}

// Records the file at `path` as the editor left it.
void SeeFileAsLeft(const std::string& path) {
  platform::FileSeen seen{path, {}, {}};
  std::optional<std::string> bytes =
      platform::ReadWholeFile(path, platform::kNoSizeLimit, seen.stamp);
  if (!bytes) {
    g_scriptFileSeen = platform::FileSeen();
    return;
  }
  seen.bytes = std::move(*bytes);
  g_scriptFileSeen = std::move(seen);
}

// A failed save: its cause, "保存失败！", and where the script is now.
void ShowSaveFailed(const platform::SaveOutcome& outcome) {
  std::string_view cause;
  switch (outcome.fault) {
    case platform::SaveFault::kDiskFull:
      cause = "磁盘空间不足！";
      break;
    case platform::SaveFault::kReadOnly:
      cause = "文件或它所在的文件夹是只读的！";
      break;
    case platform::SaveFault::kFolderMissing:
      cause = "文件所在的文件夹不存在！";
      break;
    case platform::SaveFault::kInvalidName:
      cause = "路径编辑框中不是有效的文件名！";
      break;
    case platform::SaveFault::kNone:
    case platform::SaveFault::kOther:
      cause = "写入文件时出错！";
      break;
  }
  ShowPromptBox(Gbk(cause), Gbk("保存失败！"),
                Gbk(outcome.fileChanged ? "文件已被部分改写！脚本仍在编辑框，请重新保存"
                                        : "文件未改动，脚本仍在编辑框，可重新保存或复制"),
                false);
}

}  // namespace

bool PathBoxNamesAFile() {
  const std::string& path = main_window::路径编辑框->TextRef();
  return !path.empty() && path != kNoFilePath;
}

void OnPathEditTextChanged() {
  main_window::保存文件按钮->SetDisabled(SkillHeld() || !PathBoxNamesAFile());
}

void OnSaveFileButtonClicked() {
  // A question lets other handlers run while it waits, so what it asked
  // about is looked at again before anything is written.
  std::string allowedToCreate;
  for (;;) {
    if (SkillHeld()) {
      ShowMessage(Gbk("技能修改状态下，无法保存！"));
      return;
    }
    const std::string script = main_window::编辑框1->TextRef();
    if (script.empty()) {
      ShowMessage(Gbk("脚本框是空的，请先放入技能数据再保存！"));
      return;
    }
    const std::optional<std::string> target =
        SaveTarget(main_window::路径编辑框->TextRef(), g_scriptFilePath);
    if (!target) {
      platform::SaveOutcome invalid;
      invalid.fault = platform::SaveFault::kInvalidName;
      ShowSaveFailed(invalid);
      return;
    }
    if (platform::IsRegularFile(*target) && !MayWriteOver(*target, script)) return;
    const auto unchanged = [&] {
      return !SkillHeld() && main_window::编辑框1->TextRef() == script &&
             SaveTarget(main_window::路径编辑框->TextRef(), g_scriptFilePath) == target;
    };
    if (!unchanged()) continue;

    const std::string bytes = SkillFileBytes(script, EdgeOfFileAt(*target));
    const platform::SaveOutcome outcome =
        platform::ReplaceFileContents(*target, bytes, allowedToCreate == *target);
    if (outcome.wouldCreate) {
      if (!Asked(*target, "此文件不存在，保存将新建这个文件！", "确定新建文件吗？")) return;
      allowedToCreate = *target;
      continue;
    }
    if (!outcome) {
      // What a failed save left in the file is the editor's own doing, not
      // another program's change to ask about at the next save.
      if (outcome.fileChanged) SeeFileAsLeft(*target);
      ShowSaveFailed(outcome);
      return;
    }
    g_scriptFileSeen = {*target, outcome.stamp, bytes};
    if (g_clipboardScript == script) g_clipboardScript.clear();  // now in a file as well
    KeepScriptBoxText();
    ShowWriteDone(main_window::保存文件按钮, "保存文件");
    return;
  }
}

}  // namespace app
