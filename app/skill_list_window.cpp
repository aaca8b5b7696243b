#include "app/skill_list_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/delay.h"
#include "app/editor_state.h"
#include "app/globals.h"
#include "app/look.h"
#include "app/pictures.h"
#include "app/prompt.h"
#include "app/skill_files.h"
#include "app/skill_pick.h"
#include "engine/text.h"
#include "framework/runtime.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/thread.h"
#include "resources/embedded.h"

namespace app {

namespace {

using platform::Gbk;
namespace list = skill_list_window;

// The latest load; pairs that a loader of an earlier load posted are not
// appended. It only grows, so no earlier load matches: a restart need not
// reset it.
int latestLoad = 0;

// Appends one listed skill, on the GUI thread: the combo item and its path
// together, so that item k and path k always name the same file.
void AppendListedSkill(const ClassFolder& c, int load, const std::string& name, std::string path) {
  if (load != latestLoad) return;
  c.combo->AddItem(name);
  c.paths->Append(std::move(path));
}

// Every page of a group shows one class: the pages of each are 0, 1, ...
consteval bool EachPageShowsOneClass() {
  for (const ClassFolder& c : kClassFolders) {
    int onPage = 0;
    int inGroup = 0;
    for (const ClassFolder& other : kClassFolders) {
      if (other.tabs.unit != c.tabs.unit) continue;
      ++inGroup;
      if (other.page == c.page) ++onPage;
    }
    if (onPage != 1 || c.page < 0 || c.page >= inGroup) return false;
  }
  return true;
}
static_assert(EachPageShowsOneClass());

// The captions of the pages of `tabs`, in page order.
std::vector<std::string_view> PageCaptions(fw::Ref<fw::Tabs> tabs) {
  std::vector<std::string_view> captions;
  for (int page = 0; const ClassFolder* c = ClassOnPage(tabs, page); ++page) {
    captions.push_back(c->caption);
  }
  return captions;
}

// `units` with the list of each class after the tabs that show it, in page
// order, disabled until a load finds the class's folder.
std::vector<fw::UnitDef> WithClassLists(std::vector<fw::UnitDef> units) {
  constexpr fw::Rect kListRect{13, 27, 278, 24};  // on its page
  std::vector<fw::UnitDef> all;
  for (fw::UnitDef& unit : units) {
    const bool tabs = unit.kind == fw::Kind::Tabs;
    const fw::Ref<fw::Tabs> ref{kSkillListWindow, unit.name};
    all.push_back(std::move(unit));
    if (!tabs) continue;
    for (int page = 0; const ClassFolder* c = ClassOnPage(ref, page); ++page) {
      all.push_back(fw::ComboBox(c->combo.unit, kListRect).OnPage(ref.unit, page).Disabled());
    }
  }
  return all;
}

fw::WindowDef BuildSkillListWindowForm() {
  using fw::Event;
  return fw::WindowDef("SkillListWindow", "技能列表", 333, 294)
      .Centred()
      .Draggable()
      .UserMayClose()
      .KeyboardStartsIn("加载技能按钮")
      .Units(WithClassLists({
          // Caption bar and borders, drawn by the window itself.
          CaptionTitle("标签1", {0, 0, 408, 24}, " 技能列表"),
          BorderStrip("标签2", {0, 0, 3, 369}),
          BorderStrip("标签3", {330, 8, 3, 369}),
          BorderStrip("标签4", {-15, 291, 370, 3}),
          fw::PictureButtonUnit("关闭按钮", {302, 0, 24, 24}, CloseButtonImages()),

          fw::ButtonUnit("加载技能按钮", {14, 27, 83, 24}, "加载技能"),
          fw::LabelUnit("标签5", {105, 30, 82, 16}).Hidden(),

          fw::GroupBoxUnit("分组框1", {8, 56, 320, 112}),
          fw::LabelUnit("标签6", {8, -2, 50, 20}, "♂♂♂").In("分组框1"),
          fw::TabsUnit("选择夹男", {8, 18, 304, 56}, PageCaptions(list::选择夹男)).In("分组框1"),
          fw::LabelUnit("标签7", {8, 81, 48, 24}, "技能名").In("分组框1"),
          fw::EditBox("搜索框男", {64, 80, 190, 26}).In("分组框1").EnterPresses("搜索按钮男"),
          fw::ButtonUnit("搜索按钮男", {264, 80, 48, 24}, "搜索").In("分组框1"),

          fw::GroupBoxUnit("分组框2", {8, 175, 320, 112}),
          fw::LabelUnit("标签8", {8, -2, 50, 20}, "♀♀♀").In("分组框2"),
          fw::TabsUnit("选择夹女", {8, 18, 304, 56}, PageCaptions(list::选择夹女)).In("分组框2"),
          fw::LabelUnit("标签9", {8, 81, 48, 24}, "技能名").In("分组框2"),
          fw::EditBox("搜索框女", {64, 80, 190, 26}).In("分组框2").EnterPresses("搜索按钮女"),
          fw::ButtonUnit("搜索按钮女", {264, 80, 48, 24}, "搜索").In("分组框2"),
      }))
      .Bind({
          {"", Event::Created, &OnSkillListWindowCreated},
          {"", Event::Destroying, &OnSkillListWindowDestroying},
          {"", Event::CloseRequested, &OnSkillListCloseButtonClicked},
          {"关闭按钮", Event::Clicked, &OnSkillListCloseButtonClicked},
          {"加载技能按钮", Event::Clicked, &OnLoadSkillsButtonClicked},
          {"鬼剑士组合框", Event::SelectionChanged, &OnSwordmanComboSelectionChanged},
          {"黑武士组合框", Event::SelectionChanged, &OnDemonicswordmanComboSelectionChanged},
          {"男格斗组合框", Event::SelectionChanged, &OnAtfighterComboSelectionChanged},
          {"男枪手组合框", Event::SelectionChanged, &OnGunnerComboSelectionChanged},
          {"男法师组合框", Event::SelectionChanged, &OnAtmageComboSelectionChanged},
          {"圣职者组合框", Event::SelectionChanged, &OnPriestComboSelectionChanged},
          {"女法师组合框", Event::SelectionChanged, &OnMageComboSelectionChanged},
          {"女格斗组合框", Event::SelectionChanged, &OnFighterComboSelectionChanged},
          {"女枪手组合框", Event::SelectionChanged, &OnAtgunnerComboSelectionChanged},
          {"暗夜使组合框", Event::SelectionChanged, &OnThiefComboSelectionChanged},
          {"缔造者组合框", Event::SelectionChanged, &OnCreatormageComboSelectionChanged},
          {"选择夹男", Event::TabChanged, &OnMaleTabsTabChanged},
          {"搜索框男", Event::TextChanged, &OnMaleSearchEditTextChanged},
          {"搜索按钮男", Event::Clicked, &OnMaleSearchButtonClicked},
          {"选择夹女", Event::TabChanged, &OnFemaleTabsTabChanged},
          {"搜索框女", Event::TextChanged, &OnFemaleSearchEditTextChanged},
          {"搜索按钮女", Event::Clicked, &OnFemaleSearchButtonClicked},
      });
}

}  // namespace

const ClassFolder* ClassOnPage(fw::Ref<fw::Tabs> tabs, int page) {
  for (const ClassFolder& c : kClassFolders) {
    if (c.tabs.unit == tabs.unit && c.page == page) return &c;
  }
  return nullptr;
}

const fw::WindowDef& SkillListWindowForm() {
  static const fw::WindowDef form = BuildSkillListWindowForm();
  return form;
}

void OnLoadButtonClicked() {
  fw::Window& list = *skill_list_window::window;
  if (list.IsLoaded()) {
    list.BringToFront();
    return;
  }
  // Owned by the main editor, the list is part of it on the desktop: it
  // goes and comes with it when the editor is minimised and restored, and
  // is listed beside it nowhere. Opened, it comes to the front with the
  // keyboard, as the user asked for it.
  fw::LoadOptions options;
  options.owner = &*main_window::window;
  if (list.Load(options)) list.BringToFront();
}

void OnSkillListWindowCreated() {
  // The editor makes room rather than have the list over its name and
  // script box; on a narrow screen the list covers as little as it must.
  fw::Window& self = *list::window;
  fw::Window& editor = *main_window::window;
  if (editor.Left() < self.Width()) {
    const int roomRight = fw::ScreenWidth() - editor.Width();
    editor.SetLeft(std::max(editor.Left(), std::min(self.Width(), roomRight)));
  }
  const int right = std::max(0, fw::ScreenWidth() - self.Width());
  const int bottom = std::max(0, fw::ScreenHeight() - self.Height());
  self.SetGeometry({std::clamp(editor.Left() - self.Width(), 0, right),
                    std::clamp(editor.Top(), 0, bottom), self.Width(), self.Height()});

  g_skillNameTable = fw::TextArray(SplitText(EmbeddedSkillNameTable(), "\r\n"));
  g_skillNameIndex = std::make_shared<const SkillNameIndex>(g_skillNameTable.Items());
  g_skillListReady = true;
  if (SkillHeld()) DisableSkillListControls();
}

void OnLoadSkillsButtonClicked() {
  if (!g_skillListReady) return;  // a load runs
  list::加载技能按钮->Disable();
  g_skillListReady = false;

  // Handlers run inside every wait below; should this window be destroyed
  // meanwhile (its loaders are then stopped), the load ends quietly and
  // touches nothing of a later instance.
  const std::uint64_t instance = list::window->Generation();
  const auto windowGone = [instance] { return list::window->Generation() != instance; };

  const std::string skillFolder = fw::ProgramFolder() + platform::kPathSeparator + "skill";
  if (!platform::IsDirectory(skillFolder) || platform::IsDirectoryEmpty(skillFolder)) {
    ShowPromptBox({}, Gbk("请先将skill文件夹从PVF里面提取出来，放到"),
                  Gbk("与本工具同一目录下面！"), false);
  } else {
    StartClassLoaders(skillFolder);
    list::标签5->SetVisible(true);
    while (AnyLoaderRunning()) {
      for (std::string_view frame : kBusyFrames) {
        list::标签5->SetText(frame);
        DelayWithMessages(kBusyFrameMs);
        if (windowGone()) return;
      }
    }
    // The pairs that the last loaders posted before they returned.
    fw::ProcessPending();
    if (windowGone()) return;
    list::标签5->SetVisible(false);
    for (const ClassFolder& c : kClassFolders) c.combo->SelectPrefix(Gbk(kPickPlaceholder));
  }
  if (windowGone()) return;
  // A skill read meanwhile keeps the lists locked until it is released.
  if (!SkillHeld()) list::加载技能按钮->Enable();
  g_skillListReady = true;
}

void OnSkillListCloseButtonClicked() {
  if (g_skillListReady) list::window->Destroy();
}

void OnSkillListWindowDestroying() {
  StopLoaderThreads();
}

void StartClassLoaders(const std::string& skillFolder) {
  for (const ClassFolder& c : kClassFolders) {
    c.combo->RemoveAll();
    c.paths->Clear();
  }
  g_maleSearchResume = 0;
  g_femaleSearchResume = 0;
  const int load = ++latestLoad;
  if (!g_skillNameIndex) {
    g_skillNameIndex = std::make_shared<const SkillNameIndex>(g_skillNameTable.Items());
  }
  for (const ClassFolder& c : kClassFolders) {
    const std::string folder = skillFolder + platform::kPathSeparator + c.folder;
    if (platform::IsDirectory(folder) && !platform::IsDirectoryEmpty(folder)) {
      c.combo->Enable();
      c.combo->AddItem(Gbk(kPickPlaceholder));
      StartLoaderThread(c, folder, g_skillNameIndex, load);
    } else {
      c.combo->Disable();
    }
  }
}

bool StartLoaderThread(const ClassFolder& c, std::string folder,
                       std::shared_ptr<const SkillNameIndex> names, int load) {
  c.loader->Join();  // the loader of an earlier load has returned
  return c.loader->Start(
      [c = &c, folder = std::move(folder), names = std::move(names), load](std::stop_token stop) {
        RunClassLoader(*c, folder, *names, load, std::move(stop));
      });
}

int GetThreadRunState(const platform::Thread& loader) {
  return loader.Running() ? 1 : 0;
}

bool AnyLoaderRunning() {
  return std::any_of(std::begin(kClassFolders), std::end(kClassFolders),
                     [](const ClassFolder& c) { return GetThreadRunState(*c.loader) == 1; });
}

void RunClassLoader(const ClassFolder& c, std::string folder, const SkillNameIndex& names, int load,
                    std::stop_token stop) {
  EnumerateFiles(folder, "skl", false, [&](const std::string&, const std::string& path) {
    if (stop.stop_requested()) return false;
    fw::PostToWindow(kSkillListWindow,
                     [c = &c, load, name = ReadSkillDisplayName(path, names), path]() mutable {
                       AppendListedSkill(*c, load, name, std::move(path));
                     });
    return true;
  });
}

}  // namespace app
