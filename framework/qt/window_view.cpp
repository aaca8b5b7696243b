#include "framework/qt/window_view.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>

#include "framework/form.h"
#include "framework/input.h"
#include "framework/qt/convert.h"
#include "framework/qt/unit_view.h"
#include "framework/qt/view_util.h"
#include "framework/qt/x11.h"

namespace fw::qt {

bool IsInputTransparent(const Window& window) {
  const WindowDef& def = window.definition();
  if (def.flags.inputTransparent) return true;
  bool pictures = def.flags.translucent || !def.backImage.Empty();
  for (const UnitDef& u : def.units) {
    if (u.kind == Kind::Picture) {
      pictures = true;
    } else if (u.kind != Kind::Timer) {
      return false;
    }
  }
  for (const Binding& b : def.bindings) {
    if (!b.unit.empty() && b.event == Event::Clicked) return false;
  }
  return pictures;
}

// ---- WindowView --------------------------------------------------------

namespace {

// Whether a top-level window is part of the window that owns it: no window
// of its own for the desktop (ApplyVisible), and minimised and restored
// with its owner by the window manager (KeepAboveOwner).
bool PartOfItsOwner(const Window& window) {
  return window.Owner() != nullptr && !window.definition().flags.inTaskbar;
}

Qt::WindowFlags TopLevelFlags(const Window& window) {
  const WindowFlags& f = window.definition().flags;
  // Qt::Tool windows get no taskbar button; a window that is part of its
  // owner is of the normal type, which window switchers leave out once it
  // skips the taskbar, as they do not all leave out a tool window.
  Qt::WindowFlags flags = f.inTaskbar || PartOfItsOwner(window) ? Qt::Window : Qt::Tool;
  if (f.frameless) flags |= Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
  if (f.onTop) flags |= Qt::WindowStaysOnTopHint;
  // Neither the mouse nor the keyboard: such a window never takes the focus
  // from the window the user works with.
  if (IsInputTransparent(window))
    flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
  return flags;
}

bool HasDropTarget(const Window& window) {
  for (const UnitDef& u : window.definition().units) {
    if (u.kind == Kind::DropTarget) return true;
  }
  return false;
}

// The Windows ground colour of dialogs.
const QColor kWindowGround(0xF0, 0xF0, 0xF0);

}  // namespace

WindowView::WindowView(ViewHost& backend, Window& window)
    : QWidget(nullptr, TopLevelFlags(window)), backend_(backend), window_(&window) {
  setObjectName(Utf8Name(window.name()));
  const WindowFlags& f = window.definition().flags;
  if (f.translucent) setAttribute(Qt::WA_TranslucentBackground);
  if (IsInputTransparent(window)) setAttribute(Qt::WA_TransparentForMouseEvents);
  setAcceptDrops(HasDropTarget(window));
  // A window whose form gives Enter or Escape a button takes the keys.
  const WindowDef& def = window.definition();
  if (!def.enterUnits.empty() || !def.escapeUnits.empty()) setFocusPolicy(Qt::StrongFocus);
}

WindowView::~WindowView() = default;

void WindowView::Kill() {
  dead_ = true;
  dragging_ = false;
  hide();
}

void WindowView::RefreshAll() {
  for (Prop p :
       {Prop::Text, Prop::Colours, Prop::Images, Prop::Parent, Prop::Geometry, Prop::Visible}) {
    Refresh(p);
  }
}

void WindowView::Refresh(Prop what) {
  if (dead_) return;
  switch (what) {
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Visible:
      ApplyVisible();
      break;
    case Prop::Text:
      setWindowTitle(FromGbk(window_->Caption()));
      break;
    case Prop::Colours:
      update();
      break;
    case Prop::Images:
      ApplyBackImage();
      break;
    case Prop::Parent:
      ApplyParent();
      break;
    case Prop::Minimised:
      if (!embedded_ && window_->Visible()) {
        if (window_->Minimised()) {
          showMinimized();
        } else if (isMinimized()) {
          showNormal();
        }
      }
      break;
    case Prop::ZOrder:
      if (!embedded_) KeepAboveOwner();
      raise();
      if (!embedded_ && !IsInputTransparent(*window_)) activateWindow();
      break;
    case Prop::Frame:
      ApplyFrame();
      break;
    case Prop::SystemMove:
      if (!embedded_ && windowHandle() != nullptr) windowHandle()->startSystemMove();
      break;
    default:
      break;
  }
}

void WindowView::ApplyGeometry() {
  const Rect r = window_->Geometry();
  if (embedded_) {
    setGeometry(r.left, r.top, std::max(0, r.width), std::max(0, r.height));
    return;
  }
  // A top-level window cannot be empty; the model keeps what was written.
  const QRect want(r.left, r.top, std::max(1, r.width), std::max(1, r.height));
  // Only the program sizes its windows: the size is fixed for the window
  // system, so the user can neither resize nor maximise them.
  applying_ = true;
  setMinimumSize(1, 1);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setGeometry(want);
  setFixedSize(want.size());
  applying_ = false;
  if (requested_.empty() || requested_.back() != want) requested_.push_back(want);
  constexpr std::size_t kRemembered = 64;
  if (requested_.size() > kRemembered) requested_.pop_front();
}

void WindowView::SystemGeometryChanged() {
  if (dead_ || embedded_ || applying_ || !window_->IsLoaded()) return;
  const QRect now = geometry();
  const Rect m = window_->Geometry();
  if (now == QRect(m.left, m.top, std::max(1, m.width), std::max(1, m.height))) {
    requested_.clear();
    return;
  }
  // A late report of a geometry the program applied before its latest one.
  if (auto it = std::find(requested_.begin(), requested_.end(), now); it != requested_.end()) {
    requested_.erase(requested_.begin(), it + 1);
    return;
  }
  requested_.clear();
  input::PlaceWindow(*window_, {now.x(), now.y(), now.width(), now.height()});
}

void WindowView::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  SystemGeometryChanged();
}

void WindowView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SystemGeometryChanged();
}

bool WindowView::TakesRawInput() const {
  return !dead_ && layered_ && window_->HasRawInputHook();
}

bool WindowView::ForwardPointer(RawInput::Kind kind, const QMouseEvent* e) {
  if (!TakesRawInput()) return false;
  RawInput in;
  in.kind = kind;
  in.x = EventPos(e).x();
  in.y = EventPos(e).y();
  input::RawWindowInput(*window_, in);
  return true;
}

namespace {

// Keys without a character, as their Windows key codes.
int WindowsKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

// The widget that takes the focus for `w` (a tab control's tab bar).
QWidget* FocusTarget(QWidget* w) {
  while (w->focusProxy() != nullptr) w = w->focusProxy();
  return w;
}

// Whether the keyboard may stop at `w` now.
bool TakesTabFocus(QWidget* w) {
  const QWidget* target = FocusTarget(w);
  return target->isEnabled() && target->isVisible() &&
         (target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

}  // namespace

void WindowView::CollectStops(std::vector<Stop>& stops) const {
  if (dead_) return;
  const std::vector<UnitDef>& units = window_->definition().units;
  std::vector<const Control*> groups;  // radio groups walked already
  for (const UnitDef& def : units) {
    const Control* unit = window_->Find(def.name);
    QWidget* w = unit == nullptr ? nullptr : backend_.UnitWidget(*unit);
    if (w == nullptr) continue;
    if (unit->kind() != Kind::Radio) {
      stops.push_back({TakesTabFocus(w) ? FocusTarget(w) : nullptr, {w}});
      continue;
    }
    // A group of radios (those of one parent unit) is reached at its
    // checked radio, else at its first one; the arrow keys walk it.
    if (std::find(groups.begin(), groups.end(), unit->parent()) != groups.end()) continue;
    groups.push_back(unit->parent());
    Stop group;
    QWidget* checked = nullptr;
    for (const UnitDef& other : units) {
      const Control* radio = window_->Find(other.name);
      if (radio == nullptr || radio->kind() != Kind::Radio || radio->parent() != unit->parent())
        continue;
      QWidget* rw = backend_.UnitWidget(*radio);
      if (rw == nullptr) continue;
      group.widgets.push_back(rw);
      if (!TakesTabFocus(rw)) continue;
      if (group.target == nullptr) group.target = rw;
      if (checked == nullptr && static_cast<const Radio*>(radio)->Checked()) checked = rw;
    }
    if (checked != nullptr) group.target = checked;
    stops.push_back(std::move(group));
  }
  for (QObject* child : children()) {
    const auto* embedded = dynamic_cast<const WindowView*>(child);
    if (embedded != nullptr && embedded->embedded_) embedded->CollectStops(stops);
  }
}

bool WindowView::MoveFocus(bool forward) {
  if (embedded_) {
    auto* host = dynamic_cast<WindowView*>(parentWidget());
    return host != nullptr && host->MoveFocus(forward);
  }
  if (dead_) return false;
  std::vector<Stop> stops;
  CollectStops(stops);
  const int n = static_cast<int>(stops.size());
  // Where the keyboard is: the stop that holds the focus widget, also one
  // that can no longer take it (just hidden or disabled); of a unit inside
  // another (a radio in its group box), the inner one, which comes later.
  const QWidget* focus = focusWidget();
  int at = -1;
  for (int i = 0; focus != nullptr && i < n; ++i) {
    for (const QWidget* w : stops[static_cast<std::size_t>(i)].widgets) {
      if (w == focus || w->isAncestorOf(focus)) at = i;
    }
  }
  for (int step = 1; step <= n; ++step) {
    int i = 0;
    if (at < 0) {
      i = forward ? step - 1 : n - step;
    } else {
      i = ((at + (forward ? step : -step)) % n + n) % n;
    }
    QWidget* target = stops[static_cast<std::size_t>(i)].target;
    if (target == nullptr) continue;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

bool WindowView::focusNextPrevChild(bool next) {
  return MoveFocus(next);
}

void WindowView::keyPressEvent(QKeyEvent* e) {
  if (TakesRawInput()) {
    e->accept();
    RawInput in;
    if (e->key() == Qt::Key_Backspace) {
      in.kind = RawInput::Kind::Character;
      in.text = "\b";
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
      in.kind = RawInput::Kind::Character;
      for (const QChar c : e->text()) {
        in.text = ToGbk(QString(c));
        input::RawWindowInput(*window_, in);
        if (dead_) return;
      }
      return;
    } else if (const int key = WindowsKeyCode(e->key()); key != 0) {
      in.kind = RawInput::Kind::KeyDown;
      in.key = key;
    } else {
      return;
    }
    input::RawWindowInput(*window_, in);
    return;
  }
  // Ctrl+Tab leaves the units that take Tab themselves; it reaches the
  // window from any unit that does not use it.
  if (!dead_ && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
      (e->modifiers() & Qt::ControlModifier)) {
    e->accept();
    MoveFocus(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
    return;
  }
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const bool escape = e->key() == Qt::Key_Escape;
  if (dead_ || (!enter && !escape) || e->modifiers() != Qt::NoModifier) {
    QWidget::keyPressEvent(e);
    return;
  }
  e->accept();
  input::PressKey(*window_, enter ? input::Key::Enter : input::Key::Escape);
}

void WindowView::ApplyVisible() {
  if (!window_->Visible()) {
    hide();
    return;
  }
  if (!embedded_) KeepAboveOwner();
  // A window that takes no input (a picture beside another window), or that
  // is part of its owner (a list beside the editor, the prompt box), is no
  // window of its own: the desktop lists it in no taskbar and no switcher.
  const bool takesInput = !IsInputTransparent(*window_);
  if (!embedded_ && !isVisible() && (!takesInput || PartOfItsOwner(*window_))) {
    KeepOutOfTaskbarAndSwitcher(static_cast<xcb_window_t>(winId()), takesInput);
  }
  const bool shown = isVisible();
  if (!embedded_ && window_->Minimised()) {
    showMinimized();
  } else {
    show();
  }
  // Qt has just told the window system that a window of the normal type
  // belongs to no other: an owned window tells it again.
  if (!embedded_) KeepAboveOwner();
  if (!shown) KeyboardToStart();
  if (!embedded_ && window_->definition().flags.onTop) raise();
  // A window that takes Enter and Escape gets the keyboard when it shows.
  if (!embedded_ && focusPolicy() == Qt::StrongFocus && !IsInputTransparent(*window_)) {
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
  }
}

void WindowView::KeyboardToStart() {
  const std::string_view name = window_->definition().keyboardStartsIn;
  const Control* unit = name.empty() ? nullptr : window_->Find(name);
  QWidget* w = unit == nullptr ? nullptr : backend_.UnitWidget(*unit);
  // The window's focus widget, which gets the keyboard once the window is
  // active.
  if (w != nullptr && TakesTabFocus(w)) FocusTarget(w)->setFocus(Qt::ActiveWindowFocusReason);
}

void WindowView::KeepAboveOwner() {
  Window* owner = window_->Owner();
  WindowView* ownerView = owner == nullptr ? nullptr : backend_.ViewOf(*owner);
  if (ownerView == nullptr) return;
  QWidget* top = ownerView->window();
  top->winId();  // the native windows must exist to be related
  winId();
  QWindow* parent = top->windowHandle();
  if (windowHandle() == nullptr) return;
  if (windowHandle()->transientParent() != parent) windowHandle()->setTransientParent(parent);
  // Qt tells the window system (WM_TRANSIENT_FOR) only of a tool window, as
  // it maps it, and takes it away from a window of the normal type, which an
  // owned window is (TopLevelFlags): the window tells it itself once it
  // shows, also when its owner was loaded anew meanwhile.
  if (isVisible()) {
    SetTransientFor(static_cast<xcb_window_t>(winId()), static_cast<xcb_window_t>(top->winId()));
  }
}

void WindowView::ApplyParent() {
  Window* host = window_->EmbeddedIn();
  if (host == nullptr) return;
  WindowView* hostView = backend_.ViewOf(*host);
  if (hostView == nullptr || parentWidget() == hostView) return;
  embedded_ = true;
  dragging_ = false;
  requested_.clear();
  // An embedded window takes any size its parent's program gives it.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  clearMask();
  setParent(hostView, Qt::Widget);
  ApplyGeometry();
  raise();
  ApplyVisible();
}

void WindowView::ApplyBackImage() {
  back_ = backend_.Picture(window_->BackImage());
  ApplyShape();
  update();
}

namespace {

// A layered window's frame as an image over the frame's pixels (0xAARRGGBB
// per pixel is QImage's ARGB32); null for an empty frame.
QImage FrameImage(const Frame& f) {
  if (f.Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(f.pixels->data()), f.width, f.height,
                static_cast<qsizetype>(f.width) * 4, QImage::Format_ARGB32);
}

}  // namespace

void WindowView::ApplyShape() {
  if (dead_) return;
  QImage shown;
  if (layered_) {
    // An empty frame shows nothing new: the window keeps its shape.
    if (window_->LayeredFrame().Empty()) return;
    shown = FrameImage(window_->LayeredFrame());
  } else if (window_->definition().flags.translucent && back_.hasAlphaChannel()) {
    shown = back_.toImage();
  }
  if (embedded_ || shown.isNull() || backend_.CompositorRuns()) {
    clearMask();
  } else {
    setMask(QBitmap::fromImage(shown.createAlphaMask(Qt::ThresholdAlphaDither)));
  }
}

void WindowView::BecomeLayered() {
  layered_ = true;
  for (const UnitDef& def : window_->definition().units) {
    const Control* unit = window_->Find(def.name);
    if (QWidget* w = unit == nullptr ? nullptr : backend_.UnitWidget(*unit)) w->hide();
  }
  if (embedded_) return;
  // Translucency is fixed when the native window is made: a window that
  // has one gets a new one.
  const bool remake = testAttribute(Qt::WA_WState_Created);
  const bool shown = isVisible();
  if (remake) {
    hide();
    destroy();
  }
  setAttribute(Qt::WA_TranslucentBackground);
  // Whether a compositing manager shows the alpha, asked anew for each
  // window that turns layered (the figure beside every prompt).
  backend_.RecheckCompositor();
  // The program may draw units into the frame and take the mouse and keys
  // itself (a raw input hook); it then wants every move.
  setMouseTracking(true);
  if (!IsInputTransparent(*window_)) setFocusPolicy(Qt::StrongFocus);
  if (remake && shown) ApplyVisible();
}

void WindowView::ApplyFrame() {
  if (!layered_) BecomeLayered();
  // The image is copied before the frame's pixels could go.
  const QImage image = FrameImage(window_->LayeredFrame());
  frame_ = image.isNull() ? QPixmap() : QPixmap::fromImage(image.copy());
  ApplyShape();
  update();
}

void WindowView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (layered_) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!frame_.isNull()) p.drawPixmap(0, 0, frame_);
    return;
  }
  if (window_->definition().flags.translucent) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else if (!dead_) {
    const QColor back = ToQColor(window_->BackColour());
    p.fillRect(rect(), back.isValid() ? back : kWindowGround);
  }
  if (!back_.isNull()) p.drawPixmap(0, 0, back_);
}

void WindowView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && ForwardPointer(RawInput::Kind::LeftDown, e)) {
    e->accept();
    return;
  }
  if (!dead_ && e->button() == Qt::LeftButton && window_->definition().flags.draggable) {
    dragging_ = true;
    pressGlobal_ = e->globalPosition().toPoint();
    pressOrigin_ = QPoint(window_->Left(), window_->Top());
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void WindowView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && ForwardPointer(RawInput::Kind::LeftDouble, e)) {
    e->accept();
    return;
  }
  QWidget::mouseDoubleClickEvent(e);
}

void WindowView::leaveEvent(QEvent* e) {
  if (TakesRawInput()) {
    RawInput in;
    in.kind = RawInput::Kind::PointerLeave;
    input::RawWindowInput(*window_, in);
  }
  QWidget::leaveEvent(e);
}

void WindowView::mouseMoveEvent(QMouseEvent* e) {
  if (ForwardPointer(RawInput::Kind::PointerMove, e)) {
    e->accept();
    return;
  }
  if (!dragging_ || dead_ || !(e->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(e);
    return;
  }
  e->accept();
  const QPoint to = pressOrigin_ + (e->globalPosition().toPoint() - pressGlobal_);
  if (to.x() != window_->Left() || to.y() != window_->Top()) {
    input::MoveWindow(*window_, to.x(), to.y());
  }
  if (!dead_) ApplyGeometry();
}

void WindowView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && ForwardPointer(RawInput::Kind::LeftUp, e)) {
    e->accept();
    return;
  }
  if (dragging_ && e->button() == Qt::LeftButton) {
    dragging_ = false;
    e->accept();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void WindowView::closeEvent(QCloseEvent* e) {
  // Qt never closes a window by itself: the request goes to the program,
  // which destroys the window or not.
  e->ignore();
  if (!dead_) input::RequestClose(*window_);
}

void WindowView::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && !dead_ && !embedded_ &&
      (isMaximized() || isFullScreen())) {
    // The program's windows keep the size it gives them.
    showNormal();
  }
  if (e->type() == QEvent::WindowStateChange && !dead_ && !embedded_) {
    const bool minimised = isMinimized();
    if (minimised != window_->Minimised()) input::SetMinimised(*window_, minimised);
  }
  QWidget::changeEvent(e);
}

}  // namespace fw::qt
