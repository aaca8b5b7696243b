// Definitions for headless.h.
#include "framework/headless.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "framework/input.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace fw {

// Serves as the runtime's backend without a screen, so a program can run under a scripted user.
// Headless owns this State and a Runtime built over itself. Test code queues steps with Then and
// OnNextModal. The runtime's Wait serves them one at a time and moves a simulated clock instead of
// sleeping; it ends the program as stalled when real time passes with nothing to do. Loads, shows,
// sounds and fatal messages are written to a text log for checks. Wake may be called from other
// threads; only the woken flag is guarded by a mutex.
struct Headless::State {
  // Real time without a step or a post after which Wait ends the program as stalled.
  std::chrono::steady_clock::duration stallAfter = std::chrono::seconds(5);
  int screenWidth = 1920;
  int screenHeight = 1080;
  // When unset, WorkArea is the whole screen.
  std::optional<Rect> workArea;
  bool chineseFont = true;
  std::optional<std::string> programFolder;
  // Count of upcoming CreateView calls to fail, per window name. std::less<> allows lookup by
  // string_view.
  std::map<std::string, int, std::less<>> failLoads;
  std::map<std::string, int, std::less<>> loads;
  std::vector<std::string> log;
  // Each span keeps only the address and size of a wave that was played.
  std::vector<std::span<const std::uint8_t>> sounds;
  std::string clipboard;
  bool clipboardOutlives = true;

  // The cell editor the user left open: its grid, its window's instance,
  // the cell and what it holds.
  struct CellEditor {
    // Compared with the window's Generation at commit, so an editor opened on an earlier load of
    // the same window is dropped.
    Grid* grid;
    std::uint64_t generation;
    int row, col;
    std::string text;
  };
  std::optional<CellEditor> cellEditor;

  // Simulated milliseconds. It starts at 0 and only Wait moves it.
  std::int64_t now = 0;

  struct Step {
    std::function<void()> run;
    std::int64_t afterMs = 0;
    // For Then(a, 0) followed by Then(b, 100): a is due at once, and b becomes due 100 ms after a
    // returns.
    std::optional<std::int64_t> due;  // set once the step before it has returned
  };
  std::deque<Step> steps;
  struct ModalStep {
    std::function<void()> run;
    Window* window;
    // The generation that the modal window's instance will have; a step for any other instance is
    // dropped.
    std::uint64_t generation;
  };
  std::deque<ModalStep> modalSteps;  // armed steps whose modal window is up
  // Steps waiting for the next modal load of the named window, in order.
  std::map<std::string, std::deque<std::function<void()>>, std::less<>> arms;

  std::mutex wakeMutex;
  std::condition_variable wakeCv;
  // Set by Wake under wakeMutex, read and cleared by Wait.
  bool woken = false;
  // Moved by Touch on every run step, post and Run start; the stall timer counts from here.
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();

  void Touch() { lastActivity = std::chrono::steady_clock::now(); }
  bool TakeWake() {
    std::lock_guard<std::mutex> lock(wakeMutex);
    return std::exchange(woken, false);
  }
  // The step behind one that returned becomes due `afterMs` later.
  void StepReturned() {
    // Only the front step gets a due time, and only if it has none yet.
    if (!steps.empty() && !steps.front().due) steps.front().due = now + steps.front().afterMs;
  }
};

// state_ is initialised first, so it exists before the Runtime is built over this object.
Headless::Headless() : state_(std::make_unique<State>()) {
  runtime_ = std::make_unique<Runtime>(*this);
}

Headless::~Headless() {
  // Destroys the runtime explicitly while state_ still exists.
  runtime_.reset();
}

// ---- Set-up -----------------------------------------------------------------

void Headless::SetScreenSize(int width, int height) {
  state_->screenWidth = width;
  state_->screenHeight = height;
}
void Headless::SetWorkArea(const Rect& area) {
  state_->workArea = area;
}
void Headless::SetChineseFont(bool present) {
  state_->chineseFont = present;
}
void Headless::SetProgramFolder(std::string path) {
  state_->programFolder = std::move(path);
}
void Headless::FailNextLoad(std::string_view window) {
  // Each call adds one more failing load. operator[] creates the entry at 0.
  ++state_->failLoads[std::string(window)];
}
void Headless::SetStallAfter(std::int64_t realMs) {
  state_->stallAfter = std::chrono::milliseconds(realMs);
}

// ---- Running ----------------------------------------------------------------

ProgramEnded Headless::Run(const std::function<int()>& body) {
  state_->Touch();
  // A ProgramEnded thrown by EndProcess is caught here. Either the thrown value or the body's
  // return code is returned.
  try {
    ProgramEnded end;
    end.code = body();
    return end;
  } catch (const ProgramEnded& end) {
    return end;
  }
}

int Headless::ExitRoutineRuns() const {
  return runtime_->ExitRoutineRuns();
}

// ---- Scripted user ----------------------------------------------------------

void Headless::Then(std::function<void()> step, std::int64_t afterMs) {
  State& s = *state_;
  State::Step st{std::move(step), afterMs, std::nullopt};
  // Only a step added to an empty queue is due at once; any other waits for StepReturned.
  if (s.steps.empty()) st.due = s.now + afterMs;
  s.steps.push_back(std::move(st));
}

void Headless::OnNextModal(std::string_view window, std::function<void()> step) {
  state_->arms[std::string(window)].push_back(std::move(step));
}

std::size_t Headless::PendingSteps() const {
  // Counts queued steps, armed modal steps, and steps still waiting for their modal window.
  std::size_t n = state_->steps.size() + state_->modalSteps.size();
  for (const auto& [name, arms] : state_->arms) n += arms.size();
  return n;
}

// ---- User actions by name ---------------------------------------------------

namespace {

Window* FindWindowOrSay(std::string_view window) {
  Window* w = Runtime::Current().FindWindow(window);
  // Says what is missing on stderr; the caller's action then returns false.
  if (w == nullptr)
    std::fprintf(stderr, "headless: no window \"%.*s\"\n", static_cast<int>(window.size()),
                 window.data());
  return w;
}

template <class T>
T* FindUnitOrSay(std::string_view window, std::string_view unit) {
  Window* w = FindWindowOrSay(window);
  if (w == nullptr) return nullptr;
  Control* c = w->Find(unit);
  if (c == nullptr) {
    std::fprintf(stderr, "headless: no unit \"%.*s\" in window \"%.*s\"\n",
                 static_cast<int>(unit.size()), unit.data(), static_cast<int>(window.size()),
                 window.data());
    return nullptr;
  }
  // Asking for Control accepts a unit of any kind.
  if constexpr (std::is_same_v<T, Control>) {
    return c;
  } else {
    if (c->kind() != detail::KindOf<T>()) {
      std::fprintf(stderr, "headless: unit \"%.*s\" of window \"%.*s\" is of another kind\n",
                   static_cast<int>(unit.size()), unit.data(), static_cast<int>(window.size()),
                   window.data());
      return nullptr;
    }
    return static_cast<T*>(c);
  }
}

}  // namespace

bool Headless::Click(std::string_view window, std::string_view unit) {
  Control* c = FindUnitOrSay<Control>(window, unit);
  return c != nullptr && input::Click(*c);
}
bool Headless::MouseDown(std::string_view window, std::string_view unit, MouseButton b, int x,
                         int y) {
  Edit* e = FindUnitOrSay<Edit>(window, unit);
  return e != nullptr && input::MouseDown(*e, b, x, y);
}
bool Headless::KeyDown(std::string_view window, std::string_view unit) {
  Edit* e = FindUnitOrSay<Edit>(window, unit);
  return e != nullptr && input::KeyDown(*e);
}
bool Headless::Type(std::string_view window, std::string_view unit, std::string_view gbk) {
  Edit* e = FindUnitOrSay<Edit>(window, unit);
  return e != nullptr && input::EditText(*e, gbk);
}
bool Headless::TypeUnicode(std::string_view window, std::string_view unit,
                           std::u16string_view text) {
  Edit* e = FindUnitOrSay<Edit>(window, unit);
  bool replaced = false;
  // Converts even when the edit is missing. replaced reports whether some characters had no GBK
  // form.
  const std::string gbk = platform::Utf16ToGbk(text, &replaced);
  return e != nullptr && input::EditText(*e, gbk, replaced);
}
bool Headless::Choose(std::string_view window, std::string_view combo, int index) {
  Combo* c = FindUnitOrSay<Combo>(window, combo);
  return c != nullptr && input::ChooseItem(*c, index);
}
bool Headless::ChooseTab(std::string_view window, std::string_view tabs, int index) {
  Tabs* t = FindUnitOrSay<Tabs>(window, tabs);
  return t != nullptr && input::ChooseTab(*t, index);
}
bool Headless::ClickCell(std::string_view window, std::string_view grid, int row, int col) {
  Grid* g = FindUnitOrSay<Grid>(window, grid);
  return g != nullptr && input::ClickCell(*g, row, col);
}
bool Headless::EditCell(std::string_view window, std::string_view grid, int row, int col,
                        std::string_view gbk) {
  Grid* g = FindUnitOrSay<Grid>(window, grid);
  return g != nullptr && input::EditCell(*g, row, col, gbk);
}
bool Headless::OpenCellEditor(std::string_view window, std::string_view grid, int row, int col,
                              std::string_view gbk) {
  Grid* g = FindUnitOrSay<Grid>(window, grid);
  // Refuses unreachable grids, the header row 0, cells out of range and read-only cells, leaving
  // the open editor as it is.
  if (g == nullptr || !g->Reachable() || row < 1 || row >= g->RowCount() || col < 0 ||
      col >= g->ColCount() || g->CellReadOnly(row, col))
    return false;
  // Commits any open editor first, so at most one is open.
  CommitCellEdits();
  state_->cellEditor = State::CellEditor{g, g->window().Generation(), row, col, std::string(gbk)};
  return true;
}
bool Headless::CellEditorOpen() const {
  return state_->cellEditor.has_value();
}
bool Headless::ClickRichEdit(std::string_view window, std::string_view box, int pos) {
  RichEdit* r = FindUnitOrSay<RichEdit>(window, box);
  return r != nullptr && input::ClickRichEdit(*r, pos);
}
bool Headless::Drop(std::string_view window, std::string_view unit,
                    std::vector<std::string> paths) {
  Control* c = FindUnitOrSay<Control>(window, unit);
  return c != nullptr && input::DropFiles(*c, paths);
}
bool Headless::Close(std::string_view window) {
  Window* w = FindWindowOrSay(window);
  return w != nullptr && input::RequestClose(*w);
}
bool Headless::Drag(std::string_view window, int left, int top) {
  Window* w = FindWindowOrSay(window);
  return w != nullptr && input::MoveWindow(*w, left, top);
}

bool Headless::Place(std::string_view window, const Rect& geometry) {
  Window* w = FindWindowOrSay(window);
  return w != nullptr && input::PlaceWindow(*w, geometry);
}
bool Headless::PressKey(std::string_view window, input::Key key) {
  Window* w = FindWindowOrSay(window);
  return w != nullptr && input::PressKey(*w, key);
}
bool Headless::PressEnter(std::string_view window, std::string_view edit) {
  Edit* e = FindUnitOrSay<Edit>(window, edit);
  return e != nullptr && input::PressEnter(*e);
}
bool Headless::Raw(std::string_view window, const RawInput& input) {
  Window* w = FindWindowOrSay(window);
  return w != nullptr && input::RawWindowInput(*w, input);
}

void Headless::Advance(std::int64_t ms) {
  DelayWithMessages(ms);
}

// ---- Record -----------------------------------------------------------------

const std::vector<std::string>& Headless::Log() const {
  return state_->log;
}
void Headless::ClearLog() {
  state_->log.clear();
}
const std::vector<std::span<const std::uint8_t>>& Headless::Sounds() const {
  return state_->sounds;
}
int Headless::LoadCount(std::string_view window) const {
  // A window that was never loaded counts 0.
  auto it = state_->loads.find(window);
  return it == state_->loads.end() ? 0 : it->second;
}

// ---- Backend ----------------------------------------------------------------

bool Headless::CreateView(Window& window) {
  State& s = *state_;
  if (auto it = s.failLoads.find(window.name()); it != s.failLoads.end() && it->second > 0) {
    // A failed load uses up one count and is neither counted nor logged.
    --it->second;
    return false;
  }
  ++s.loads[window.name()];
  // For example: load Dialog modal owner=MainWindow.
  std::string line = "load " + window.name();
  if (window.Modal()) line += " modal";
  if (window.Owner() != nullptr) line += " owner=" + window.Owner()->name();
  s.log.push_back(std::move(line));
  if (window.Modal()) {
    // Hands the window's oldest armed step to this modal load.
    if (auto it = s.arms.find(window.name()); it != s.arms.end() && !it->second.empty()) {
      // The instance being built gets the next generation once the view stands.
      s.modalSteps.push_back({std::move(it->second.front()), &window, window.Generation() + 1});
      it->second.pop_front();
    }
  }
  return true;
}

void Headless::DestroyView(Window& window) {
  state_->log.push_back("destroy " + window.name());
}

// Changes to control properties are not recorded.
void Headless::Changed(Control&, Prop) {}

void Headless::GridChanged(Grid& grid, const GridChange& change) {
  State& s = *state_;
  // Any removal of rows in the editor's grid drops it without committing, whatever rows were
  // removed.
  if (s.cellEditor && s.cellEditor->grid == &grid && change.kind == GridChange::Kind::RowsRemoved)
    s.cellEditor.reset();
  Backend::GridChanged(grid, change);
}

void Headless::CommitCellEdits() {
  // The editor is taken out before the checks, so it is closed in every case.
  std::optional<State::CellEditor> editor = std::exchange(state_->cellEditor, std::nullopt);
  // As a screen commits it: only what differs from the cell is an edit.
  if (!editor || !editor->grid->window().IsLoaded() ||
      editor->grid->window().Generation() != editor->generation ||
      editor->text == editor->grid->CellText(editor->row, editor->col))
    return;
  input::CommitCellEditor(*editor->grid, editor->row, editor->col, editor->text);
}

void Headless::WindowChanged(Window& window, Prop what) {
  State& s = *state_;
  switch (what) {
    case Prop::Visible:
      s.log.push_back((window.Visible() ? "show " : "hide ") + window.name());
      break;
    case Prop::Minimised:
      s.log.push_back((window.Minimised() ? "minimise " : "restore ") + window.name());
      break;
    case Prop::Frame: {
      const Frame& f = window.LayeredFrame();
      // For example: present Tip 200x80.
      s.log.push_back("present " + window.name() + " " + std::to_string(f.width) + "x" +
                      std::to_string(f.height));
      break;
    }
    case Prop::SystemMove:
      s.log.push_back("system move " + window.name());
      break;
    case Prop::Parent:
      // Logged only when the window is embedded in another.
      if (const Window* parent = window.EmbeddedIn()) {
        s.log.push_back("embed " + window.name() + " in " + parent->name() + " at " +
                        std::to_string(window.Left()) + "," + std::to_string(window.Top()));
      }
      break;
    default:
      break;
  }
}

void Headless::OwnerBlocked(Window&, bool) {}
int Headless::ScreenWidth() {
  return state_->screenWidth;
}
int Headless::ScreenHeight() {
  return state_->screenHeight;
}
Rect Headless::WorkArea() {
  // With no work area set and a 1920x1080 screen, this gives {0, 0, 1920, 1080}.
  return state_->workArea.value_or(Rect{0, 0, state_->screenWidth, state_->screenHeight});
}
bool Headless::HasChineseFont() {
  return state_->chineseFont;
}
std::int64_t Headless::NowMs() {
  // The clock does not follow real time; it moves only when Wait moves it.
  return state_->now;
}
void Headless::PumpInput() {}

// Order: a wake, then steps of loaded modal windows, then a due step, then moving the clock, and
// last the stall check.
void Headless::Wait(std::optional<std::int64_t> deadline) {
  State& s = *state_;
  // Work posted since the runtime looked at its queue is served first.
  if (s.TakeWake()) {
    s.Touch();
    return;
  }
  while (!s.modalSteps.empty()) {
    State::ModalStep step = std::move(s.modalSteps.front());
    s.modalSteps.pop_front();
    // Skips steps whose window closed or was loaded again since the step was armed.
    if (!step.window->IsLoaded() || step.window->Generation() != step.generation) continue;
    s.Touch();
    step.run();
    return;
  }
  std::optional<std::int64_t> stepDue;
  if (!s.steps.empty()) stepDue = s.steps.front().due;
  if (stepDue && *stepDue <= s.now) {
    std::function<void()> run = std::move(s.steps.front().run);
    s.steps.pop_front();
    s.Touch();
    run();
    // The next step becomes due counting from the clock after this one returned.
    s.StepReturned();
    return;
  }
  // For now 0, a step due at 100 and a deadline of 500: now becomes 100 and the call returns.
  if (stepDue && (!deadline || *stepDue < *deadline)) {
    s.now = *stepDue;  // the next Wait performs the step
    return;
  }
  // Nothing scripted is due before the deadline, or nothing at all. A
  // program left running with nothing scripted (timers ticking, or no
  // deadline at all) stalls once 5 s of real time pass without a step or
  // a post.
  const auto idle = std::chrono::steady_clock::now() - s.lastActivity;
  if (deadline) {
    // Stalls here only when no step is queued at all.
    if (!stepDue && idle > s.stallAfter) Fatal("headless: stalled");
    // Never moves the clock backwards.
    if (*deadline > s.now) s.now = *deadline;
    if (!stepDue) std::this_thread::yield();  // let workers that are due to post run
    return;
  }
  std::unique_lock<std::mutex> lock(s.wakeMutex);
  // Waits out what remains of stallAfter: with 5 s allowed and 2 s already idle, it waits at most
  // 3 s. min keeps the wait from going negative.
  if (s.wakeCv.wait_for(
          lock, s.stallAfter - std::min<std::chrono::steady_clock::duration>(idle, s.stallAfter),
          [&] { return s.woken; })) {
    // Clears the flag while still holding the lock, as TakeWake does.
    s.woken = false;
    lock.unlock();
    s.Touch();
    return;
  }
  lock.unlock();
  Fatal("headless: stalled");
}

void Headless::Wake() {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.wakeMutex);
    s.woken = true;
  }
  // Notifies after releasing the lock.
  s.wakeCv.notify_all();
}

void Headless::SetClipboardText(std::string_view gbk) {
  state_->clipboard.assign(gbk);
}
std::string Headless::ClipboardText() {
  return state_->clipboard;
}
void Headless::SetClipboardOutlivesProgram(bool outlives) {
  state_->clipboardOutlives = outlives;
}
bool Headless::ClipboardOutlivesProgram() {
  return state_->clipboardOutlives;
}

bool Headless::PlaySound(std::span<const std::uint8_t> wave) {
  state_->sounds.push_back(wave);
  state_->log.push_back("sound " + std::to_string(wave.size()) + " bytes");
  // Records even a wave that does not load, and returns whether platform::Wave::Load accepts it.
  return platform::Wave::Load(wave).has_value();
}

std::string Headless::ProgramFolder() {
  // Asked of the platform once, then kept.
  if (!state_->programFolder) state_->programFolder = platform::ExecutableFolder();
  return *state_->programFolder;
}

void Headless::ShowFatal(std::string_view gbk) {
  // Logged in UTF-8.
  state_->log.push_back("fatal " + platform::GbkToUtf8(gbk));
}

void Headless::EndProcess(const ProgramEnded& how) {
  // Run catches this and returns it as the program's end.
  throw how;
}

}  // namespace fw
