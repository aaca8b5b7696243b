/*
 * Mirrors one unit's model into its Qt widget, decides which units only decorate, and builds the
 * right view for each unit kind. Refresh is the single entry for a changed Prop: it ignores a
 * killed view, handles geometry, visibility, enabled state and font here, and passes text, colours
 * and every other Prop to the virtual hooks of the kind's view. RefreshAll replays every Prop
 * through Refresh. The palette helpers copy the application palette for the widget and lay the
 * model's colours over it, and they touch the widget only when the palette really differs.
 */
#include "framework/qt/unit_view.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "framework/form.h"
#include "framework/qt/convert.h"
#include "framework/qt/view_kinds.h"
#include "framework/qt/view_util.h"

namespace fw::qt {

// ---- Helpers -----------------------------------------------------------

bool HasBinding(const Control& unit, Event event) {
  // A linear scan of the window's form: a binding counts only when both its event and its unit
  // name match this unit.
  for (const Binding& b : unit.window().definition().bindings) {
    if (b.event == event && b.unit == unit.name()) return true;
  }
  return false;
}

bool IsDecoration(const Control& unit) {
  switch (unit.kind()) {
    case Kind::GroupBox:
      return true;
    case Kind::Label:
    case Kind::Picture:
      // A label or picture with a Clicked handler is something the user works with, so it is not
      // sent below the others.
      return !HasBinding(unit, Event::Clicked);
    default:
      return false;
  }
}

// ---- UnitView ----------------------------------------------------------

UnitView::UnitView(ViewHost& backend, Control& unit, QWidget* widget)
    : backend_(backend), unit_(&unit), widget_(widget) {
  widget->setObjectName(Utf8Name(unit.name()));
}

UnitView::~UnitView() = default;

QWidget* UnitView::Container(int) {
  return nullptr;
}

void UnitView::Refresh(Prop what) {
  // After Kill the model may no longer be loaded, so nothing is read from it.
  if (dead_) return;
  switch (what) {
    case Prop::Geometry:
      RefreshGeometry();
      break;
    case Prop::Visible:
      // A layered window shows only its frame.
      widget_->setVisible(unit_->Visible() && !unit_->window().Layered());
      break;
    case Prop::Disabled:
      RefreshDisabled();
      break;
    case Prop::Text:
      RefreshText();
      break;
    case Prop::Font:
      RefreshFont();
      break;
    case Prop::Colours:
      RefreshColours();
      break;
    default:
      RefreshKind(what);
      break;
  }
}

void UnitView::RefreshAll() {
  // Visible comes last, so the widget's visibility is set only after geometry, font, colours and
  // contents have been applied.
  for (Prop p : {Prop::Geometry, Prop::Disabled, Prop::Font, Prop::Colours, Prop::Images,
                 Prop::Checked, Prop::Items, Prop::Current, Prop::Cells, Prop::Text, Prop::Format,
                 Prop::Selection, Prop::Visible}) {
    Refresh(p);
  }
}

void UnitView::RefreshGeometry() {
  const Rect r = unit_->Geometry();
  // Negative sizes in the model are clamped to 0 for the widget; a width of -5 shows as 0 while
  // the model keeps -5.
  widget_->setGeometry(r.left, r.top, std::max(0, r.width), std::max(0, r.height));
}

void UnitView::RefreshDisabled() {
  const bool enabled = !unit_->Disabled();
  // WA_ForceDisabled is set only while the widget is explicitly disabled; enabling a disabled
  // widget, or disabling an enabled one, makes `changes` true.
  const bool changes = enabled == widget_->testAttribute(Qt::WA_ForceDisabled);
  // Qt passes the keyboard of a unit that it disables on to the next one;
  // the backend may give it back once the unit is enabled again.
  const QWidget* focus = widget_->window()->focusWidget();
  const bool passesKeyboard =
      changes && !enabled && focus != nullptr && (focus == widget_ || widget_->isAncestorOf(focus));
  // This runs before the backend is told, so Qt has already moved the focus away when
  // KeyboardPassedOn is called.
  widget_->setEnabled(enabled);
  if (passesKeyboard) backend_.KeyboardPassedOn(widget_);
  if (changes && enabled) backend_.KeyboardMayComeBack(widget_);
}

void UnitView::RefreshFont() {
  widget_->setFont(ToQFont(unit_->GetFont(), QApplication::font()));
}

QPalette UnitView::ColoursPalette(QPalette::ColorRole text, QPalette::ColorRole back) const {
  // Every role is set explicitly, so a unit never takes colours from the
  // group box it stands in: colours do not pass from unit to unit.
  const QPalette base = QApplication::palette(widget_);
  QPalette pal;
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    const auto group = static_cast<QPalette::ColorGroup>(g);
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto role = static_cast<QPalette::ColorRole>(r);
      pal.setBrush(group, role, base.brush(group, role));
    }
  }
  const QColor t = ToQColor(unit_->TextColour());
  if (t.isValid()) {
    // The text colour is set only for the Active and Inactive groups, so a disabled unit keeps the
    // style's greyed text.
    pal.setColor(QPalette::Active, text, t);
    pal.setColor(QPalette::Inactive, text, t);
  }
  const QColor b = ToQColor(unit_->BackColour());
  // The back colour is set for every colour group.
  if (b.isValid()) pal.setColor(back, b);
  return pal;
}

void UnitView::SetPalette(const QPalette& pal) {
  // Setting a palette makes the widget and its children polish and repaint
  // themselves: an unchanged one is left alone.
  if (widget_->testAttribute(Qt::WA_SetPalette) && widget_->palette() == pal) return;
  widget_->setPalette(pal);
}

void UnitView::ApplyColours(QPalette::ColorRole text, QPalette::ColorRole back, bool fill) {
  SetPalette(ColoursPalette(text, back));
  // The background is filled only when the model has a valid back colour, even if `fill` is asked
  // for.
  widget_->setAutoFillBackground(fill && ToQColor(unit_->BackColour()).isValid());
}

UnitView* CreateUnitView(ViewHost& backend, Control& unit, QWidget* parent) {
  switch (unit.kind()) {
    case Kind::Label:
    case Kind::GroupBox:
    case Kind::Button:
    case Kind::PictureButton:
    case Kind::SuperButton:
    case Kind::Radio:
    case Kind::Picture:
      return NewButtonView(backend, unit, parent);
    case Kind::Edit:
    case Kind::RichEdit:
      return NewEditView(backend, unit, parent);
    case Kind::Combo:
    case Kind::Tabs:
      return NewListView(backend, unit, parent);
    case Kind::Grid:
      return NewGridView(backend, unit, parent);
    case Kind::Timer:
    case Kind::DropTarget:
      return nullptr;
  }
  // Reached only for a kind value that no case above names.
  return nullptr;
}

}  // namespace fw::qt
