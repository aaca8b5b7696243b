// Definitions for form.h.
#include "framework/form.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace fw {

namespace detail {

// Checks a WindowDef and returns one text line for each problem found. Every line is prefixed with
// the form's quoted name. KindName and EventName give readable names for the messages.
// WindowRaises and KindRaises say which events a window, or each kind of unit, can raise.
// ValidateForm first builds a map from name to unit, then uses it to check parents, cycles of
// parents, bindings and key units; it never stops early, so one call reports every problem. Units
// without a name are kept out of the map, so no later lookup by name finds them.
std::string KindName(Kind k) {
  switch (k) {
    case Kind::Label:
      return "label";
    case Kind::GroupBox:
      return "group box";
    case Kind::Edit:
      return "edit box";
    case Kind::Button:
      return "button";
    case Kind::PictureButton:
      return "picture button";
    case Kind::SuperButton:
      return "super button";
    case Kind::Radio:
      return "radio box";
    case Kind::Combo:
      return "combo box";
    case Kind::Tabs:
      return "tab control";
    case Kind::Timer:
      return "timer";
    case Kind::Grid:
      return "grid";
    case Kind::RichEdit:
      return "rich edit box";
    case Kind::DropTarget:
      return "drop target";
    case Kind::Picture:
      return "picture";
  }
  // Reached only for a Kind value outside the cases above, so a message then still reads "a unit".
  return "unit";
}

}  // namespace detail

namespace {

using detail::KindName;

std::string EventName(Event e) {
  switch (e) {
    case Event::Created:
      return "Created";
    case Event::Destroying:
      return "Destroying";
    case Event::Moved:
      return "Moved";
    case Event::CloseRequested:
      return "CloseRequested";
    case Event::Clicked:
      return "Clicked";
    case Event::TextChanged:
      return "TextChanged";
    case Event::LeftButtonDown:
      return "LeftButtonDown";
    case Event::RightButtonDown:
      return "RightButtonDown";
    case Event::LeftButtonUp:
      return "LeftButtonUp";
    case Event::SelectionChanged:
      return "SelectionChanged";
    case Event::TabChanged:
      return "TabChanged";
    case Event::Tick:
      return "Tick";
    case Event::CellEvent:
      return "CellEvent";
    case Event::FilesDropped:
      return "FilesDropped";
    case Event::KeyDown:
      return "KeyDown";
  }
  // Reached only for an Event value outside the cases above.
  return "event";
}

// Only these four events may be bound with an empty unit name; ValidateForm checks window bindings
// against this set.
bool WindowRaises(Event e) {
  return e == Event::Created || e == Event::Destroying || e == Event::Moved ||
         e == Event::CloseRequested;
}

// Each kind raises a fixed set of events, and Edit is the only kind with more than one. A group
// box raises none, so any binding to one is reported.
bool KindRaises(Kind k, Event e) {
  switch (k) {
    case Kind::Edit:
      return e == Event::TextChanged || e == Event::LeftButtonDown || e == Event::RightButtonDown ||
             e == Event::KeyDown;
    case Kind::Button:
    case Kind::PictureButton:
    case Kind::SuperButton:
    case Kind::Radio:
    case Kind::Label:
    case Kind::Picture:
      return e == Event::Clicked;
    case Kind::Combo:
      return e == Event::SelectionChanged;
    case Kind::Tabs:
      return e == Event::TabChanged;
    case Kind::Timer:
      return e == Event::Tick;
    case Kind::Grid:
      return e == Event::CellEvent;
    case Kind::RichEdit:
      return e == Event::LeftButtonUp;
    case Kind::DropTarget:
      return e == Event::FilesDropped;
    case Kind::GroupBox:
      return false;
  }
  return false;
}

// Adds the quotes without escaping anything, so a name that contains a quote is shown as it is.
std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

}  // namespace

std::vector<std::string> ValidateForm(const WindowDef& def) {
  std::vector<std::string> problems;
  const std::string where = "form " + Quoted(def.name) + ": ";
  // Every problem reads like: form "MainWindow": unit "x" defined twice.
  auto report = [&](std::string text) { problems.push_back(where + std::move(text)); };

  if (def.name.empty()) report("the window has no name");
  if (def.width < 0 || def.height < 0) report("negative window size");

  // Keys are views of the units' own names. On a duplicate name the first unit stays in the map,
  // so every later lookup resolves to it.
  std::map<std::string_view, const UnitDef*> units;
  for (const UnitDef& u : def.units) {
    if (u.name.empty()) {
      report("a " + KindName(u.kind) + " has no name");
      continue;
    }
    // emplace fails for the second and any later unit with the same name.
    if (!units.emplace(u.name, &u).second) report("unit " + Quoted(u.name) + " defined twice");
  }

  // Second pass: this needs the complete map, because a parent may be defined after its child.
  for (const UnitDef& u : def.units) {
    if (u.name.empty()) continue;
    const std::string unit = "unit " + Quoted(u.name) + ": ";
    if (u.kind == Kind::Grid && u.columns < 1) report(unit + "a grid needs at least one column");
    if (u.kind == Kind::Timer && u.period < 0) report(unit + "negative timer period");
    // Only a child of a tab control has a page, so a unit placed directly in the window must keep
    // page -1.
    if (u.parent.empty()) {
      if (u.page != -1) report(unit + "a tab page without a tab control");
      continue;
    }
    auto it = units.find(u.parent);
    if (it == units.end()) {
      report(unit + "parent " + Quoted(u.parent) + " does not exist");
      continue;
    }
    const UnitDef& parent = *it->second;
    if (parent.kind == Kind::Tabs) {
      // The page must index the parent's captions: with three captions, pages 0 to 2 pass, while 3
      // and -1 are reported.
      if (u.page < 0 || u.page >= static_cast<int>(parent.tabs.size()))
        report(unit + "page " + std::to_string(u.page) + " is not a page of " + Quoted(u.parent));
    } else if (parent.kind == Kind::GroupBox) {
      if (u.page != -1) report(unit + "a tab page inside group box " + Quoted(u.parent));
    } else {
      // Any parent kind other than a group box or a tab control is reported, including a parent
      // that names the unit itself.
      report(unit + "parent " + Quoted(u.parent) + " is a " + KindName(parent.kind) +
             ", not a group box or tab control");
    }
  }

  // A chain of parents that comes back to a unit would make every walk up
  // the chain endless. Each cycle is reported once.
  std::set<std::string_view> inReportedCycle;
  // Walks up from each unit, recording the names seen in chain. For A in B and B in A: starting
  // from A, the chain becomes [A, B], the walk reaches A again and reports A. Starting from B, it
  // reaches B, which is already marked, so nothing more is reported.
  for (const UnitDef& u : def.units) {
    std::vector<std::string_view> chain{u.name};
    const UnitDef* at = &u;
    while (!at->parent.empty()) {
      auto it = units.find(at->parent);
      // A missing parent was already reported in the second pass, so the walk just stops.
      if (it == units.end()) break;
      at = it->second;
      auto again = std::find(chain.begin(), chain.end(), at->name);
      if (again != chain.end()) {
        if (!inReportedCycle.count(at->name)) {
          report("unit " + Quoted(at->name) + ": its parents form a cycle");
          // Marks only the units from the repeated one to the end of the chain. A unit that merely
          // leads into the cycle stays unmarked and gets no cycle report of its own.
          inReportedCycle.insert(again, chain.end());
        }
        break;
      }
      chain.push_back(at->name);
    }
  }

  // Keyed by (unit, event). Window events use the empty unit name.
  std::set<std::pair<std::string_view, Event>> bound;
  for (const Binding& b : def.bindings) {
    const std::string what = "binding " + Quoted(b.unit) + " " + EventName(b.event) + ": ";
    if (b.unit.empty()) {
      if (!WindowRaises(b.event)) report(what + "a window does not raise this event");
    } else {
      auto it = units.find(b.unit);
      if (it == units.end()) {
        report(what + "no such unit");
        // A binding to an unknown unit skips the handler and duplicate checks, and it is not
        // recorded in bound.
        continue;
      }
      if (!KindRaises(it->second->kind, b.event))
        report(what + "a " + KindName(it->second->kind) + " does not raise this event");
    }
    // Messages tell a handler of the wrong type apart from a missing handler.
    if (b.event == Event::FilesDropped) {
      if (b.filesHandler == nullptr)
        report(what + (b.handler ? "needs a handler taking the paths" : "no handler"));
    } else if (b.handler == nullptr) {
      report(what + (b.filesHandler ? "takes a handler without arguments" : "no handler"));
    }
    // Recorded even when the event was reported above, so a second binding of the same pair is
    // also reported as bound twice.
    if (!bound.emplace(b.unit, b.event).second) report(what + "bound twice");
  }
  // The window's own CloseRequested is stored under an empty view, so the lookup uses one.
  if (def.flags.userMayClose && !bound.count({std::string_view(), Event::CloseRequested}))
    report("the user may close the window, but no handler is bound to CloseRequested");

  // Only buttons, picture buttons and super buttons pass.
  auto checkKeyUnit = [&](const std::string& what, std::string_view name) {
    auto it = units.find(name);
    if (it == units.end()) {
      report(what + "no such unit");
    } else if (it->second->kind != Kind::Button && it->second->kind != Kind::PictureButton &&
               it->second->kind != Kind::SuperButton) {
      report(what + "a " + KindName(it->second->kind) + " is not a button");
    }
  };
  // key is only the label used in messages; list points at the window's list for that key.
  for (const auto& [key, list] :
       {std::pair{"Enter", &def.enterUnits}, std::pair{"Escape", &def.escapeUnits}}) {
    for (std::string_view name : *list) {
      checkKeyUnit(std::string(key) + " key unit " + Quoted(name) + ": ", name);
    }
  }
  // An empty name is allowed and means the window's first unit.
  if (!def.keyboardStartsIn.empty() && !units.count(def.keyboardStartsIn))
    report("keyboard start unit " + Quoted(def.keyboardStartsIn) + ": no such unit");
  for (const UnitDef& u : def.units) {
    if (u.enterPresses.empty()) continue;
    const std::string what =
        "unit " + Quoted(u.name) + ": Enter unit " + Quoted(u.enterPresses) + ": ";
    if (u.kind != Kind::Edit) {
      // The named unit is not checked in this case; only the kind of the naming unit is reported.
      report(what + "only an edit box names a button for Enter");
    } else {
      checkKeyUnit(what, u.enterPresses);
    }
  }
  // An empty vector means the form passed every check.
  return problems;
}

}  // namespace fw
