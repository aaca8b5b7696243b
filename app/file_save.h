// Saving the script to its file: 保存文件按钮 of MainWindow (caption
// "保存文件"). The text of 编辑框1 is written as UTF-8 (no byte-order mark)
// to the file that 路径编辑框 names, with the line ends and the zero bytes
// after the text that the file has there (skill_files.h: FileEdge), so
// that a save of an unchanged script writes the bytes the file holds. The
// file is replaced in one step where its folder allows and the new file
// can keep the old one's owner, group, mode and names, else written over
// in place (platform/file_save.h); a failed save leaves the old file
// whole. Refused while a skill is held (编辑框1 locked), and for an empty
// script box.
//
// A save asks first (确定 writes, 取消 writes nothing) when another program
// changed the bytes of the file since the editor last read or wrote it (a
// file only touched, or put back as it was, is no change; what a failed
// save of the editor's own left there is none either), when the box
// holds a script of another form or another skill (name key) than the file
// holds now, and when no file stands there, so that the save would create
// one. A failed save names its cause above "保存失败！" and says whether the
// file was changed; the script stays in the box.
//
// The file written is the one a pick or a drop put into the path box while
// the box still shows it, for the text shown may stand for another name (a
// folder "jörg" is shown as "j?rg"); else the file the box's text names.
#pragma once

namespace app {

// Whether 路径编辑框 names a file that a save could go to: not while it
// shows "*" (nothing picked or dropped yet, or the script box emptied
// since) or nothing at all. 保存文件按钮 is enabled only while it does and
// no skill is held: a release enables it only then, and the path box
// enables or disables it as the user types.
bool PathBoxNamesAFile();

// 保存文件按钮 of MainWindow.
void OnSaveFileButtonClicked();
// TextChanged of 路径编辑框: 保存文件按钮 follows the path box, enabled
// while it names a file and the script box is unlocked, so that a pasted
// script can be saved where the user types.
void OnPathEditTextChanged();

}  // namespace app
