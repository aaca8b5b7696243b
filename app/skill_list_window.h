// SkillListWindow: lists the skill files of the eleven class folders under
// the `skill` folder beside the program, one combo box per class, by the
// display names of the skill-name table. Its load button runs the load
// driver, which starts one loader thread per class folder and animates a
// busy label until they have ended. Picking and searching are in
// skill_pick.h.
//
// Threads: a loader thread lists and reads the files of its folder and
// posts each (display name, path) pair to the GUI thread, where the combo
// item and the path are appended in one step, so that combo item k and
// path k always name the same file. It never touches a unit or a
// program-wide variable. A stop request is checked between two files;
// loaders are stopped and joined, never killed: by the window's Destroying
// handler and by the exit routine.
#pragma once

#include <array>
#include <iterator>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "app/units.h"
#include "framework/form.h"

namespace app {

class SkillNameIndex;

// What the busy label shows, one frame per 100 ms.
inline constexpr std::array<std::string_view, 12> kBusyFrames = {
    ">",       ">>",       ">>>",       " >>>",       "  >>>",      "   >>>",
    "    >>>", "     >>>", "      >>>", "       >>>", "        >>", "         >",
};
inline constexpr int kBusyFrameMs = 100;

// The placeholder that is item 0 of every listed class (UTF-8).
inline constexpr std::string_view kPickPlaceholder = "请选择一个技能";

// One class of the skill list: its folder under `skill`, the tab page that
// shows its list, the list itself, the path array beside the list (element
// k names the file of combo item k, as the system names it) and the loader
// thread that fills both.
struct ClassFolder {
  const char* folder;
  fw::Ref<fw::Tabs> tabs;    // 选择夹男 or 选择夹女
  int page;                  // from 0
  std::string_view caption;  // of the page (UTF-8)
  fw::Ref<fw::Combo> combo;
  fw::TextArray* paths;
  platform::Thread* loader;
};

// The eleven classes, in the order (by folder name) of every per-class
// step of a load. The window's pages and lists follow from it.
inline constexpr ClassFolder kClassFolders[] = {
    {"atfighter", skill_list_window::选择夹男, 2, "男格斗", skill_list_window::男格斗组合框,
     &g_atfighterPaths, &g_atfighterLoaderThread},
    {"atgunner", skill_list_window::选择夹女, 2, "女枪手", skill_list_window::女枪手组合框,
     &g_atgunnerPaths, &g_atgunnerLoaderThread},
    {"atmage", skill_list_window::选择夹男, 4, "男法师", skill_list_window::男法师组合框,
     &g_atmagePaths, &g_atmageLoaderThread},
    {"creatormage", skill_list_window::选择夹女, 4, "缔造者", skill_list_window::缔造者组合框,
     &g_creatormagePaths, &g_creatormageLoaderThread},
    {"demonicswordman", skill_list_window::选择夹男, 1, "黑武士", skill_list_window::黑武士组合框,
     &g_demonicswordmanPaths, &g_demonicswordmanLoaderThread},
    {"fighter", skill_list_window::选择夹女, 1, "女格斗", skill_list_window::女格斗组合框,
     &g_fighterPaths, &g_fighterLoaderThread},
    {"gunner", skill_list_window::选择夹男, 3, "男枪手", skill_list_window::男枪手组合框,
     &g_gunnerPaths, &g_gunnerLoaderThread},
    {"mage", skill_list_window::选择夹女, 0, "女法师", skill_list_window::女法师组合框,
     &g_magePaths, &g_mageLoaderThread},
    {"priest", skill_list_window::选择夹男, 5, "圣职者", skill_list_window::圣职者组合框,
     &g_priestPaths, &g_priestLoaderThread},
    {"swordman", skill_list_window::选择夹男, 0, "鬼剑士", skill_list_window::鬼剑士组合框,
     &g_swordmanPaths, &g_swordmanLoaderThread},
    {"thief", skill_list_window::选择夹女, 3, "暗夜使", skill_list_window::暗夜使组合框,
     &g_thiefPaths, &g_thiefLoaderThread},
};
inline constexpr int kClassFolderCount = static_cast<int>(std::size(kClassFolders));

// The class of `folder`; a folder that the table does not hold stops the
// build.
consteval const ClassFolder& ClassFolderNamed(std::string_view folder) {
  for (const ClassFolder& c : kClassFolders) {
    if (c.folder == folder) return c;
  }
  throw "no such class folder";
}

// The class whose list is on page `page` of `tabs`; nullptr for none.
const ClassFolder* ClassOnPage(fw::Ref<fw::Tabs> tabs, int page);

// The form; it lives for the whole process.
const fw::WindowDef& SkillListWindowForm();

// 加载按钮 of MainWindow: opens the skill-list window, or brings the open
// one to the front.
void OnLoadButtonClicked();

// Created: docks the window to the left of MainWindow, top edges level,
// the list kept on the screen: an editor nearer the left edge than the
// list is wide first moves right until the list stands beside it, or as
// far as the screen allows, never left. Then splits the skill-name table
// into g_skillNameTable, marks the window closable and, while the editor
// holds a skill, disables its controls.
void OnSkillListWindowCreated();
// 加载技能按钮: the load driver.
void OnLoadSkillsButtonClicked();
// 关闭按钮, and a close through the window manager: closes the window
// unless a load runs.
void OnSkillListCloseButtonClicked();
// Destroying: asks every loader thread to stop, then joins them.
void OnSkillListWindowDestroying();

// ---- The loader threads -----------------------------------------------

// Steps of the load driver between the folder check and the busy
// animation: empties the eleven lists and path lists, resets both search
// positions and starts a loader for each class folder under `skillFolder`
// that exists and holds an entry (its combo enabled with the placeholder
// as item 0); the combo of any other class is left empty and disabled.
void StartClassLoaders(const std::string& skillFolder);

// Starts the loader of class `c` over `folder` with the name table
// `names`; its pairs are appended only while `load` is still the current
// load of the current window instance. False when the thread could not be
// started.
bool StartLoaderThread(const ClassFolder& c, std::string folder,
                       std::shared_ptr<const SkillNameIndex> names, int load);
// 1 while the loader still runs, 0 when it has returned or never started.
int GetThreadRunState(const platform::Thread& loader);
// Whether any class's loader still runs, tested in class order.
bool AnyLoaderRunning();

// The body of every loader thread: walks `folder` and posts a pair per
// skill file until it is asked to stop. Runs on the calling thread.
void RunClassLoader(const ClassFolder& c, std::string folder, const SkillNameIndex& names, int load,
                    std::stop_token stop);

}  // namespace app
