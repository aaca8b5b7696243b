// Definitions for input.h: user actions on the models.
#include "framework/input.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/detail.h"
#include "framework/runtime.h"
#include "platform/codepage.h"

namespace fw::input {

namespace {

// Whether files can be dropped on `unit`: as Control::Reachable, but a
// disabled unit (or group box) still takes them.
bool DropReachable(const Control& unit) {
  if (!unit.Loaded() || unit.window().Blocked()) return false;
  // Walks out through each window that the unit's window is embedded in, so a form embedded in a
  // hidden, minimised or unloaded host refuses drops too.
  for (const Window* w = &unit.window(); w != nullptr; w = w->EmbeddedIn()) {
    if (!w->IsLoaded() || !w->Visible() || w->Minimised()) return false;
  }
  // Walks up the unit's parents: any hidden ancestor refuses the drop, and so does a unit lying on
  // a tab page that is not the current one. Enabled is never checked on this walk.
  for (const Control* c = &unit; c != nullptr; c = c->parent()) {
    if (!c->Visible()) return false;
    if (c->parent() != nullptr && c->parent()->kind() == Kind::Tabs &&
        static_cast<const Tabs*>(c->parent())->Current() != c->page())
      return false;
  }
  return true;
}

// Input that belongs to a whole window rather than a unit checks only this: neither visibility nor
// enabled state matters.
bool WindowTakesInput(const Window& w) {
  return w.IsLoaded() && !w.Blocked();
}

// Packs row, column and action into EventArgs and raises CellEvent on the grid's window, with the
// grid as sender.
void RaiseCellEvent(Grid& grid, int row, int col, CellAction action) {
  EventArgs args;
  args.row = row;
  args.col = col;
  args.cellAction = action;
  detail::Raise(grid.window(), &grid, Event::CellEvent, args);
}

}  // namespace

bool Click(Control& unit) {
  detail::RequireGui();
  if (!unit.Reachable()) return false;
  EventArgs args;
  switch (unit.kind()) {
    case Kind::Radio: {
      auto& radio = static_cast<Radio&>(unit);
      // When this radio was already checked it names itself as previousChecked; otherwise the
      // first checked sibling found in the window's unit list is named below.
      if (radio.Checked()) args.previousChecked = &unit;
      radio.SetChecked(true);
      // A sibling is any other radio with the same parent unit; each is unchecked, whether or not
      // it was checked.
      for (const auto& other : detail::Access::Of(unit.window()).units) {
        if (other.get() == &unit || other->kind() != Kind::Radio ||
            other->parent() != unit.parent())
          continue;
        auto& sibling = static_cast<Radio&>(*other);
        if (sibling.Checked() && args.previousChecked == nullptr)
          args.previousChecked = other.get();
        sibling.SetChecked(false);
      }
      break;
    }
    case Kind::Button:
    case Kind::PictureButton:
    case Kind::SuperButton:
    case Kind::Label:
    case Kind::Picture:
      break;
    // Other kinds, such as edits, combos and grids, take no click here: nothing is raised and the
    // click is refused.
    default:
      return false;
  }
  detail::Raise(unit.window(), &unit, Event::Clicked, args);
  return true;
}

bool KeyDown(Edit& edit) {
  detail::RequireGui();
  // Unlike MouseDown, a key is refused on a read-only edit.
  if (!edit.Reachable() || edit.ReadOnly()) return false;
  detail::Raise(edit.window(), &edit, Event::KeyDown, {});
  return true;
}

bool MouseDown(Edit& edit, MouseButton button, int x, int y) {
  detail::RequireGui();
  if (!edit.Reachable()) return false;
  EventArgs args;
  args.x = x;
  args.y = y;
  args.button = button;
  detail::Raise(edit.window(), &edit,
                button == MouseButton::Left ? Event::LeftButtonDown : Event::RightButtonDown, args);
  return true;
}

bool EditText(Edit& edit, std::string_view gbk, bool replaced) {
  detail::RequireGui();
  if (!edit.Reachable() || edit.ReadOnly()) return false;
  // Takes the text and raises TextChanged by the rule of a program write.
  if (detail::Access::Def(edit).crlfLines) {
    detail::Access::WriteByUser(edit, platform::WithCrLfLineBreaks(gbk), replaced);
  } else {
    detail::Access::WriteByUser(edit, gbk, replaced);
  }
  return true;
}

bool ReplaceText(Edit& edit, std::size_t offset, std::size_t removed, std::string_view gbk,
                 bool replaced) {
  detail::RequireGui();
  if (!edit.Reachable() || edit.ReadOnly()) return false;
  return detail::Access::ReplaceByUser(edit, offset, removed, gbk, replaced);
}

bool ChooseItem(Combo& combo, int index) {
  detail::RequireGui();
  if (!combo.Reachable() || index < 0 || index >= combo.Count()) return false;
  EventArgs args;
  // Read before SetCurrent, so choosing the item already current reports that same index as
  // previous.
  args.previousItem = combo.Current();
  combo.SetCurrent(index);
  detail::Raise(combo.window(), &combo, Event::SelectionChanged, args);
  return true;
}

bool ChooseTab(Tabs& tabs, int index) {
  detail::RequireGui();
  if (!tabs.Reachable() || index < 0 || index >= tabs.Count()) return false;
  // Choosing the current tab again is accepted, but raises no TabChanged.
  if (index == tabs.Current()) return true;
  tabs.SetCurrent(index);
  detail::Raise(tabs.window(), &tabs, Event::TabChanged, {});
  return true;
}

bool ClickCell(Grid& grid, int row, int col) {
  detail::RequireGui();
  if (!grid.Reachable() || row < 0 || row >= grid.RowCount() || col < 0 || col >= grid.ColCount())
    return false;
  RaiseCellEvent(grid, row, col, CellAction::Clicked);
  return true;
}

bool EditCell(Grid& grid, int row, int col, std::string_view gbk) {
  detail::RequireGui();
  // Only EditCell asks for a reachable grid; CommitCellEditor needs the grid only loaded, so an
  // editor opened earlier can still commit.
  return grid.Reachable() && CommitCellEditor(grid, row, col, gbk);
}

bool CommitCellEditor(Grid& grid, int row, int col, std::string_view gbk) {
  detail::RequireGui();
  // Row 0 is the header row, so editable rows start at 1: with RowCount 5, only rows 1 to 4 are
  // taken.
  if (!grid.Loaded() || row < 1 || row >= grid.RowCount() || col < 0 || col >= grid.ColCount() ||
      grid.CellReadOnly(row, col))
    return false;
  grid.SetTypedCellText(row, col, gbk);
  RaiseCellEvent(grid, row, col, CellAction::Edited);
  return true;
}

bool ClickRichEdit(RichEdit& box, int pos) {
  detail::RequireGui();
  if (!box.Reachable()) return false;
  // The caret is clamped to the text: pos 50 in a box of length 10 puts it at 10, and -3 puts it
  // at 0.
  box.SetSelection(std::clamp(pos, 0, box.Length()), 0);
  detail::Raise(box.window(), &box, Event::LeftButtonUp, {});
  return true;
}

bool SelectRichEdit(RichEdit& box, int start, int length) {
  detail::RequireGui();
  if (!box.Reachable()) return false;
  box.SetSelection(start, length);
  detail::Raise(box.window(), &box, Event::LeftButtonUp, {});
  return true;
}

bool DropFiles(Control& target, const std::vector<std::string>& pathsGbk) {
  detail::RequireGui();
  if (pathsGbk.empty() || !DropReachable(target)) return false;
  DropTarget* receiver = nullptr;
  for (const auto& unit : detail::Access::Of(target.window()).units) {
    // The receiver is the first DropTarget unit of the window whose Target is this very unit.
    if (unit->kind() == Kind::DropTarget && static_cast<DropTarget&>(*unit).Target() == &target) {
      receiver = static_cast<DropTarget*>(unit.get());
      break;
    }
  }
  if (receiver == nullptr) return false;
  std::string paths;
  // A single path is delivered as it is; with several, each is followed by "\r\n", so "a" and "b"
  // give "a\r\nb\r\n".
  if (pathsGbk.size() == 1) {
    paths = pathsGbk.front();
  } else {
    for (const std::string& p : pathsGbk) paths += p + "\r\n";
  }
  detail::RaiseFiles(*receiver, paths);
  return true;
}

bool MoveWindow(Window& window, int left, int top) {
  detail::RequireGui();
  // The window system may move any loaded window; the model follows the
  // view so that the two never disagree.
  if (!window.IsLoaded()) return false;
  // Only the position changes; the current width and height are kept.
  window.SetGeometry({left, top, window.Width(), window.Height()});
  return true;
}

bool PlaceWindow(Window& window, const Rect& geometry) {
  detail::RequireGui();
  if (!window.IsLoaded()) return false;
  window.SetGeometry(geometry);
  return true;
}

bool RawWindowInput(Window& window, const RawInput& input) {
  detail::RequireGui();
  if (!WindowTakesInput(window) || !window.HasRawInputHook()) return false;
  // The hook may replace itself or destroy the window while it runs.
  const RawInputHook hook = detail::Access::Of(window).rawInput;
  hook(input);
  return true;
}

bool PressKey(Window& window, Key key) {
  detail::RequireGui();
  if (!WindowTakesInput(window)) return false;
  const WindowDef& def = window.definition();
  // The form's names for that key are tried in order. The first one that exists and is reachable
  // is clicked, and Click's result is returned; names with no unit, or with an unreachable one,
  // are skipped.
  for (std::string_view name : key == Key::Enter ? def.enterUnits : def.escapeUnits) {
    Control* unit = window.Find(name);
    if (unit != nullptr && unit->Reachable()) return Click(*unit);
  }
  return false;
}

bool PressEnter(Edit& edit) {
  detail::RequireGui();
  if (!edit.Reachable()) return false;
  const std::string_view name = detail::Access::Def(edit).enterPresses;
  // An empty enterPresses, or a name the window cannot find, refuses the key.
  Control* button = name.empty() ? nullptr : edit.window().Find(name);
  return button != nullptr && Click(*button);
}

bool RequestClose(Window& window) {
  detail::RequireGui();
  if (!WindowTakesInput(window)) return false;
  // A window closes only by the program's own road (its close button's
  // handler, bound to CloseRequested), which may refuse; a window the user
  // may not close stays, as it would have no caption button to close it.
  if (!window.definition().flags.userMayClose) return false;
  detail::Raise(window, nullptr, Event::CloseRequested, {});
  return true;
}

bool SetMinimised(Window& window, bool minimised) {
  detail::RequireGui();
  // An embedded window is never minimised or restored on its own, so the request is refused.
  if (!window.IsLoaded() || window.EmbeddedIn() != nullptr) return false;
  if (minimised) return window.Minimise();
  // Restoring clears the flag directly and tells the backend; a window that was not minimised
  // returns true with nothing changed.
  if (window.Minimised()) {
    detail::Access::Of(window).minimised = false;
    detail::CurrentBackend().WindowChanged(window, Prop::Minimised);
  }
  return true;
}

}  // namespace fw::input
