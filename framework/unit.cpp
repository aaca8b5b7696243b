// Definitions for unit.h: the common unit model and the window model.
#include "framework/unit.h"

#include <algorithm>
#include <utility>

#include "framework/detail.h"
#include "framework/form.h"
#include "framework/units.h"

namespace fw {

using detail::Access;

// ---- PropertyBag -----------------------------------------------------------

void PropertyBag::Set(std::string_view name, std::any value) {
  // Looks up with the string_view directly, because the map's std::less<> comparator compares a
  // std::string against a string_view. A std::string is built only when a new name is inserted.
  auto it = values_.find(name);
  if (it == values_.end()) {
    values_.emplace(std::string(name), std::move(value));
  } else {
    // The old value is released after the new one is in place, so that a
    // value whose release looks at the bag finds it consistent.
    std::any old = std::exchange(it->second, std::move(value));
  }
}

// The pointer points into the map node. It stays valid across a later Set of the same name, which
// replaces the value in place. Remove of that name or Clear leaves it dangling.
const std::any* PropertyBag::Get(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

// An absent name does nothing. The value is moved out before the entry is erased, so it is
// released at the end of this function. By then the bag no longer holds the name.
void PropertyBag::Remove(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return;
  std::any old = std::move(it->second);
  values_.erase(it);
}

// ---- Control ---------------------------------------------------------------

Control::Control(Window& window, const UnitDef& def)
    : kind_(def.kind), name_(def.name), window_(&window), page_(def.page), def_(&def) {}

Control::~Control() = default;

// A unit has no loaded flag of its own. It counts as loaded exactly while its window is, so every
// setter below falls silent together when the window is destroyed.
bool Control::Loaded() const {
  return window_->IsLoaded();
}

int Control::Left() const {
  return rect_.left;
}
int Control::Top() const {
  return rect_.top;
}
int Control::Width() const {
  return rect_.width;
}
int Control::Height() const {
  return rect_.height;
}
Rect Control::Geometry() const {
  return rect_;
}

// Every geometry write ends here. It is ignored while not loaded and when the rect is unchanged,
// so Notify runs only on a real change. The single-side setters below rebuild a full rect from the
// current one: SetWidth(120) on {10, 20, 80, 30} writes {10, 20, 120, 30}.
void Control::SetGeometry(const Rect& r) {
  detail::RequireGui();
  if (!Loaded() || r == rect_) return;
  rect_ = r;
  Notify(Prop::Geometry);
}
void Control::SetLeft(int v) {
  SetGeometry({v, rect_.top, rect_.width, rect_.height});
}
void Control::SetTop(int v) {
  SetGeometry({rect_.left, v, rect_.width, rect_.height});
}
void Control::SetWidth(int v) {
  SetGeometry({rect_.left, rect_.top, v, rect_.height});
}
void Control::SetHeight(int v) {
  SetGeometry({rect_.left, rect_.top, rect_.width, v});
}

bool Control::Visible() const {
  return visible_;
}
void Control::SetVisible(bool v) {
  detail::RequireGui();
  if (!Loaded() || v == visible_) return;
  visible_ = v;
  Notify(Prop::Visible);
}
bool Control::Disabled() const {
  return disabled_;
}
void Control::SetDisabled(bool v) {
  detail::RequireGui();
  if (!Loaded() || v == disabled_) return;
  disabled_ = v;
  Notify(Prop::Disabled);
}

std::string Control::Text() const {
  detail::RequireGui();
  return text_;
}
// The comparison is byte for byte on the GBK text, so writing the same bytes again notifies
// nothing. The method is virtual, so a kind may override it with its own rule.
void Control::SetText(std::string_view gbk) {
  detail::RequireGui();
  if (!Loaded() || gbk == text_) return;
  text_.assign(gbk);
  Notify(Prop::Text);
}

const Font& Control::GetFont() const {
  return font_;
}
void Control::SetFont(const Font& f) {
  detail::RequireGui();
  if (!Loaded() || f == font_) return;
  font_ = f;
  Notify(Prop::Font);
}
Colour Control::TextColour() const {
  return textColour_;
}
Colour Control::BackColour() const {
  return backColour_;
}
// Both colour setters send the same Prop::Colours. The backend reads both colours from the model,
// whichever one changed.
void Control::SetTextColour(Colour c) {
  detail::RequireGui();
  if (!Loaded() || c == textColour_) return;
  textColour_ = c;
  Notify(Prop::Colours);
}
void Control::SetBackColour(Colour c) {
  detail::RequireGui();
  if (!Loaded() || c == backColour_) return;
  backColour_ = c;
  Notify(Prop::Colours);
}

// Three chains must all pass. First, this window and every window it is embedded in must be
// loaded, visible and not minimised. Second, the own window must not be blocked. Third, this unit
// and each enclosing unit must be visible and enabled. A unit whose parent is a tab control must
// also lie on the current page. For example, a unit with page 2 under a Tabs whose Current() is 0
// is unreachable, even with all its flags set.
bool Control::Reachable() const {
  if (!Loaded()) return false;
  for (const Window* w = window_; w != nullptr; w = w->EmbeddedIn()) {
    if (!w->IsLoaded() || !w->Visible() || w->Minimised()) return false;
  }
  if (window_->Blocked()) return false;
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_ || c->disabled_) return false;
    if (c->parent_ != nullptr && c->parent_->kind_ == Kind::Tabs &&
        static_cast<const Tabs*>(c->parent_)->Current() != c->page_)
      return false;
  }
  return true;
}

// Copies the form's values only. The property bag is left alone; Load empties it through Clear
// just before calling this.
void Control::ResetFromDefinition() {
  rect_ = def_->rect;
  visible_ = def_->visible;
  disabled_ = def_->disabled;
  text_.assign(def_->text);
  font_ = def_->font;
  textColour_ = def_->textColour;
  backColour_ = def_->backColour;
}

// Restores the not-loaded values the header promises: empty text, zero rect, false flags and
// default colours. It also drops every named property.
void Control::Clear() {
  properties_.Clear();
  rect_ = {};
  visible_ = false;
  disabled_ = false;
  text_.clear();
  font_ = {};
  textColour_ = kDefaultColour;
  backColour_ = kDefaultColour;
}

// Writes are dropped while the window is not loaded. RemoveProperty below has no such check, so
// removing works in either state.
void Control::SetProperty(std::string_view name, std::any value) {
  detail::RequireGui();
  if (Loaded()) properties_.Set(name, std::move(value));
}
const std::any* Control::Property(std::string_view name) const {
  return properties_.Get(name);
}
void Control::RemoveProperty(std::string_view name) {
  detail::RequireGui();
  properties_.Remove(name);
}

// Order matters. The backend is told first, then the window's change hook, matching the header's
// "after the backend was told". A window that is not loaded tells no one.
void Control::Notify(Prop p) {
  if (!Loaded()) return;
  Access::RuntimeOf(*window_).backend().Changed(*this, p);
  const UnitChangeHook& watch = Access::Of(*window_).unitChange;
  if (!watch) return;
  // A copy: the hook may replace itself while it runs.
  const UnitChangeHook hook = watch;
  hook(*this, p);
}

// ---- Window ----------------------------------------------------------------

namespace {

// Maps each Kind to its model class, one unit per UnitDef.
std::unique_ptr<Control> MakeControl(Window& w, const UnitDef& u) {
  switch (u.kind) {
    case Kind::Label:
      return std::make_unique<Label>(w, u);
    case Kind::GroupBox:
      return std::make_unique<GroupBox>(w, u);
    case Kind::Edit:
      return std::make_unique<Edit>(w, u);
    case Kind::Button:
      return std::make_unique<Button>(w, u);
    case Kind::PictureButton:
      return std::make_unique<PictureButton>(w, u);
    case Kind::SuperButton:
      return std::make_unique<SuperButton>(w, u);
    case Kind::Radio:
      return std::make_unique<Radio>(w, u);
    case Kind::Combo:
      return std::make_unique<Combo>(w, u);
    case Kind::Tabs:
      return std::make_unique<Tabs>(w, u);
    case Kind::Timer:
      return std::make_unique<Timer>(w, u);
    case Kind::Grid:
      return std::make_unique<Grid>(w, u);
    case Kind::RichEdit:
      return std::make_unique<RichEdit>(w, u);
    case Kind::DropTarget:
      return std::make_unique<DropTarget>(w, u);
    case Kind::Picture:
      return std::make_unique<Picture>(w, u);
  }
  // A kind value outside the listed cases still yields a unit, built as a Label.
  return std::make_unique<Label>(w, u);
}

// Clears the window's own state to the not-loaded values.
void ClearWindowState(detail::WindowState& s) {
  // Leaves loaded, destroying, generation, movedDepth and the unit, timer and binding tables
  // alone. Load and TearDown manage those themselves.
  s.rect = {};
  s.visible = false;
  s.caption.clear();
  s.backColour = kDefaultColour;
  s.backImage = {};
  s.minimised = false;
  s.embeddedIn = nullptr;
  s.owner = nullptr;
  s.modal = false;
  s.applicationModal = false;
  s.layered = false;
  s.frame = {};
  s.programTimers.clear();
  s.properties.Clear();
  s.rawInput = nullptr;
  s.unitChange = nullptr;
}

// Where a centred window begins along one axis: centred on the screen, but
// never beyond the part of it that windows may cover (the screen less the
// desktop's panels). A window larger than that part begins at its start,
// so that its caption bar, by which it is moved and closed, is on it.
int WithinWorkArea(int centred, int size, int areaStart, int areaSize) {
  // For example, take a screen height of 1080, a work area with top 300 and height 700, and a
  // window 600 high. The centred start is (1080 − 600) / 2 = 240. Clamping to [300, 400] gives
  // 300. A window 700 or more high gets 300 straight away.
  if (size >= areaSize) return areaStart;
  return std::clamp(centred, areaStart, areaStart + areaSize - size);
}

}  // namespace

// Runs in two passes. All units must exist before parents are linked by name, since a group box or
// tab control may come after its children in the form. Each parent or binding name must name a
// unit of this form, because the lookups dereference the find result. Units are then cleared, so
// they read empty until the first Load.
Window::Window(Runtime& runtime, const WindowDef& def)
    : runtime_(&runtime), def_(&def), name_(def.name), state_(std::make_unique<State>()) {
  State& s = *state_;
  for (const UnitDef& u : def.units) {
    std::unique_ptr<Control> c = MakeControl(*this, u);
    s.indexOf.emplace(c.get(), static_cast<int>(s.units.size()));
    s.byName.emplace(c->name(), c.get());
    if (c->kind() == Kind::Timer) s.timers.push_back(static_cast<Timer*>(c.get()));
    s.units.push_back(std::move(c));
  }
  for (const auto& c : s.units) {
    const UnitDef& u = Access::Def(*c);
    if (!u.parent.empty()) Access::SetParent(*c, s.byName.find(u.parent)->second);
    c->Clear();
  }
  for (const Binding& b : def.bindings) {
    // Bindings are keyed by the unit's position in the form, with −1 for an event of the window
    // itself (empty unit name), paired with the event.
    const int index = b.unit.empty() ? -1 : s.indexOf.at(s.byName.find(b.unit)->second);
    s.bindings.emplace(std::make_pair(index, b.event), b);
  }
}

Window::~Window() = default;

// Refuses a second instance, and any load once the runtime is ending.
bool Window::Load(const LoadOptions& options) {
  detail::RequireGui();
  State& s = *state_;
  detail::RuntimeState& rs = Access::Of(*runtime_);
  if (s.loaded || rs.ending) return false;
  Backend& backend = runtime_->backend();
  // A modal window takes the keyboard, and with it what the user left in
  // an open cell editor: that goes into its grid before the grid is held.
  if (options.modal) backend.CommitCellEdits();

  for (const auto& c : s.units) {
    c->Clear();
    c->ResetFromDefinition();
  }
  // The window state is cleared only after the units are reset. Then the fields are set in order
  // from the form and the options.
  ClearWindowState(s);
  s.rect = {def_->left, def_->top, def_->width, def_->height};
  if (def_->flags.centred) {
    const Rect area = backend.WorkArea();
    s.rect.left = WithinWorkArea((backend.ScreenWidth() - def_->width) / 2, def_->width, area.left,
                                 area.width);
    s.rect.top = WithinWorkArea((backend.ScreenHeight() - def_->height) / 2, def_->height, area.top,
                                area.height);
  }
  s.caption.assign(def_->caption);
  s.backColour = def_->backColour;
  s.backImage = def_->backImage;
  // An owner that is not loaded has no view to stay above or to block.
  s.owner = options.owner == this || options.owner == nullptr || !options.owner->IsLoaded()
                ? nullptr
                : options.owner;
  s.modal = options.modal;
  s.applicationModal = options.modal && options.applicationModal;
  s.destroying = false;
  // Loaded is set before CreateView, so the model counts as loaded while the view is built. If
  // CreateView fails, everything is put back to the not-loaded state and Load returns false.
  s.loaded = true;
  if (!backend.CreateView(*this)) {
    s.loaded = false;
    for (const auto& c : s.units) c->Clear();
    ClearWindowState(s);
    return false;
  }
  // fetch_add returns the old value, so this is the new generation. With a count of 0 after
  // construction, a load makes it 1 and TearDown makes it 2, which keeps it odd while loaded.
  const std::uint64_t generation = s.generation.fetch_add(1) + 1;
  if (s.modal) detail::ModalStarted(*this);

  // The check fails once this instance is torn down, even if a handler has loaded the window
  // again, because the reload changes the generation. So the Created handler may destroy or reload
  // the window without this load then showing the new instance.
  auto sameInstance = [&] { return s.loaded && s.generation.load() == generation; };
  detail::Raise(*this, nullptr, Event::Created, {});
  if (sameInstance() && def_->flags.visibleWhenLoaded) SetVisible(true);
  // The nested loop keeps serving until this very instance is gone. Only then does a modal Load
  // return true.
  if (s.modal) detail::Loop([&] { return !sameInstance(); }, std::nullopt, true);
  return true;
}

// Destroying guards against re-entry, since a Destroying handler or an embedded window's teardown
// may call Destroy again. Own Destroying is raised before the embedded windows are destroyed, and
// the view goes last.
void Window::Destroy() {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || s.destroying) return;
  s.destroying = true;
  detail::Raise(*this, nullptr, Event::Destroying, {});
  // Windows embedded in this one go first, each with its own Destroying.
  for (const auto& w : Access::Of(*runtime_).windows) {
    if (w->IsLoaded() && w->EmbeddedIn() == this) w->Destroy();
  }
  if (!s.loaded) return;  // torn down meanwhile (exit road)
  detail::TearDown(*this);
}

bool Window::IsLoaded() const {
  return state_->loaded;
}
std::uint64_t Window::Generation() const {
  return state_->generation.load();
}

int Window::Left() const {
  return state_->rect.left;
}
int Window::Top() const {
  return state_->rect.top;
}
int Window::Width() const {
  return state_->rect.width;
}
int Window::Height() const {
  return state_->rect.height;
}
Rect Window::Geometry() const {
  return state_->rect;
}

// Moved is raised only when left or top change; a size-only change tells the backend but raises
// nothing. The Guard's destructor lowers movedDepth even if the handler throws, so later moves
// still raise Moved.
void Window::SetGeometry(const Rect& r) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || r == s.rect) return;
  const bool moved = r.left != s.rect.left || r.top != s.rect.top;
  s.rect = r;
  runtime_->backend().WindowChanged(*this, Prop::Geometry);
  // A Moved handler that moves its own window is not told about that again.
  if (moved && s.movedDepth == 0) {
    ++s.movedDepth;
    struct Guard {
      int& depth;
      ~Guard() { --depth; }
    } guard{s.movedDepth};
    detail::Raise(*this, nullptr, Event::Moved, {});
  }
}
void Window::SetLeft(int v) {
  SetGeometry({v, Top(), Width(), Height()});
}
void Window::SetTop(int v) {
  SetGeometry({Left(), v, Width(), Height()});
}
void Window::SetWidth(int v) {
  SetGeometry({Left(), Top(), v, Height()});
}
void Window::SetHeight(int v) {
  SetGeometry({Left(), Top(), Width(), v});
}

bool Window::Visible() const {
  return state_->visible;
}
void Window::SetVisible(bool v) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || v == s.visible) return;
  s.visible = v;
  runtime_->backend().WindowChanged(*this, Prop::Visible);
}

std::string Window::Caption() const {
  return state_->caption;
}
void Window::SetCaption(std::string_view gbk) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || gbk == s.caption) return;
  s.caption.assign(gbk);
  runtime_->backend().WindowChanged(*this, Prop::Text);
}

Colour Window::BackColour() const {
  return state_->backColour;
}
void Window::SetBackColour(Colour c) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || c == s.backColour) return;
  s.backColour = c;
  runtime_->backend().WindowChanged(*this, Prop::Colours);
}

const Image& Window::BackImage() const {
  return state_->backImage;
}
void Window::SetBackImage(const Image& image) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || image == s.backImage) return;
  s.backImage = image;
  runtime_->backend().WindowChanged(*this, Prop::Images);
}

// Unlike the other setters, there is no equality check: every call replaces the frame and tells
// the backend. Layered stays true until teardown clears the window state.
void Window::PresentLayered(const Frame& frame) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded) return;
  s.layered = true;
  s.frame = frame;
  runtime_->backend().WindowChanged(*this, Prop::Frame);
}
bool Window::Layered() const {
  return state_->layered;
}
const Frame& Window::LayeredFrame() const {
  return state_->frame;
}

void Window::SetProperty(std::string_view name, std::any value) {
  detail::RequireGui();
  if (state_->loaded) state_->properties.Set(name, std::move(value));
}
const std::any* Window::Property(std::string_view name) const {
  return state_->properties.Get(name);
}
void Window::RemoveProperty(std::string_view name) {
  detail::RequireGui();
  state_->properties.Remove(name);
}

// A period of 0 or less, or an empty callback, stops the id instead. Assigning through operator[]
// replaces any running entry wholesale. At NowMs 5000 with a period of 250, the first tick is due
// at 5250.
void Window::StartTimer(int id, int periodMs, std::function<void()> tick) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded) return;
  if (periodMs <= 0 || !tick) {
    StopTimer(id);
    return;
  }
  // A restarted timer is a new one, also when its old tick is running.
  s.programTimers[id] = {periodMs, runtime_->backend().NowMs() + periodMs, false,
                         std::make_shared<std::function<void()>>(std::move(tick))};
}
// This works even while not loaded; an id that is not running is ignored.
void Window::StopTimer(int id) {
  detail::RequireGui();
  state_->programTimers.erase(id);
}
bool Window::TimerRunning(int id) const {
  return state_->programTimers.count(id) != 0;
}

// Embedded windows move with their parent, so only a loaded top-level window can start a user
// drag.
void Window::BeginUserMove() {
  detail::RequireGui();
  if (state_->loaded && state_->embeddedIn == nullptr)
    runtime_->backend().WindowChanged(*this, Prop::SystemMove);
}

void Window::SetRawInputHook(RawInputHook hook) {
  detail::RequireGui();
  if (state_->loaded) state_->rawInput = std::move(hook);
}
bool Window::HasRawInputHook() const {
  return static_cast<bool>(state_->rawInput);
}

void Window::SetUnitChangeHook(UnitChangeHook hook) {
  detail::RequireGui();
  if (state_->loaded) state_->unitChange = std::move(hook);
}

// Already minimised still returns true but does not tell the backend again.
bool Window::Minimise() {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || s.embeddedIn != nullptr) return false;
  if (!s.minimised) {
    s.minimised = true;
    runtime_->backend().WindowChanged(*this, Prop::Minimised);
  }
  return true;
}
bool Window::Minimised() const {
  return state_->minimised;
}

void Window::BringToFront() {
  detail::RequireGui();
  if (state_->loaded) runtime_->backend().WindowChanged(*this, Prop::ZOrder);
}

// Walks up from parent through its embedding chain; meeting this window would make a ring. For
// example, if A is embedded in B, then B.EmbedIn(A) visits A, then B, and returns false. The same
// walk rejects parent == this. Minimised is reset because an embedded window follows its parent.
bool Window::EmbedIn(Window& parent, int left, int top, std::optional<int> width,
                     std::optional<int> height) {
  detail::RequireGui();
  State& s = *state_;
  if (!s.loaded || !parent.IsLoaded()) return false;
  for (const Window* p = &parent; p != nullptr; p = p->EmbeddedIn()) {
    if (p == this) return false;
  }
  s.embeddedIn = &parent;
  s.rect = {left, top, width.value_or(s.rect.width), height.value_or(s.rect.height)};
  s.minimised = false;
  runtime_->backend().WindowChanged(*this, Prop::Parent);
  return true;
}
Window* Window::EmbeddedIn() const {
  return state_->embeddedIn;
}

Control* Window::Find(std::string_view unitName) const {
  auto it = state_->byName.find(unitName);
  return it == state_->byName.end() ? nullptr : it->second;
}

// Any running input hold blocks every window, whatever the modal windows are.
bool Window::Blocked() const {
  return Access::Of(*runtime_).inputHolds > 0 || BlockedBy() != nullptr;
}

namespace {

// Whether `window` is `modal` or lies in it: embedded in it, or owned by
// it, or by a window embedded in or owned by it. (Owners are followed a
// bounded number of steps: a window reloaded with an owner that is owned
// by it would make a ring.)
bool BelongsTo(const Window& window, const Window& modal, std::size_t windows) {
  // At each step the embedding parent is followed before the owner. The loop makes at most windows
  // + 1 steps, so an ownership ring ends in false instead of looping.
  const Window* w = &window;
  for (std::size_t step = 0; w != nullptr && step <= windows; ++step) {
    if (w == &modal) return true;
    w = w->EmbeddedIn() != nullptr ? w->EmbeddedIn() : w->Owner();
  }
  return false;
}

}  // namespace

// Modal windows are checked newest first. Belonging to a newer modal window frees this window from
// every older one, hence nullptr. For example, take modals [M1 owned by A, M2 application-modal].
// For A, M2 comes first: A does not belong to it, and M2 is application-modal, so M2 is returned.
// For a window owned by M2, the result is nullptr.
Window* Window::BlockedBy() const {
  const detail::RuntimeState& rs = Access::Of(*runtime_);
  const std::vector<Window*>& modals = rs.modals;
  for (auto modal = modals.rbegin(); modal != modals.rend(); ++modal) {
    // A modal window, and what belongs to it, takes input over the modal
    // windows loaded before it.
    if (BelongsTo(*this, **modal, rs.windows.size())) return nullptr;
    if (Access::Of(**modal).applicationModal) return *modal;
    for (const Window* w = this; w != nullptr; w = w->EmbeddedIn()) {
      if (w == (*modal)->Owner()) return *modal;
    }
  }
  return nullptr;
}

Window* Window::Owner() const {
  return state_->owner;
}
bool Window::Modal() const {
  return state_->modal;
}

namespace detail {

// Loaded is cleared and the generation bumped before anything else. That way modal loops and
// sameInstance checks see the instance gone even while the backend destroys the view. The modal
// end is recorded before the view is removed.
void TearDown(Window& window) {
  detail::WindowState& s = Access::Of(window);
  if (!s.loaded) return;
  s.loaded = false;
  s.generation.fetch_add(1);
  if (s.modal) ModalEnded(window);
  Access::RuntimeOf(window).backend().DestroyView(window);
  for (const auto& c : s.units) c->Clear();
  ClearWindowState(s);
  s.destroying = false;
}

}  // namespace detail

}  // namespace fw
