// The event rules: which program writes and user actions raise which
// events, and which user actions are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/input.h"
#include "test_forms.h"

namespace fwtest {
namespace {

namespace tw = test_window;

// Each CellEvent of 表格 logs its cell and the text the cell holds then.
void LogCellTexts() {
  // Any earlier hook for this key is replaced. In the cases that call this, each "CellEvent 表格"
  // entry is followed by this hook's entry, such as "1,1 7". The cell is read inside the handler,
  // so the log shows what the grid already holds when the event is raised.
  Hooks()["CellEvent 表格"] = [] {
    const fw::EventArgs& a = fw::CurrentEventArgs();
    Events().push_back(std::to_string(a.row) + "," + std::to_string(a.col) + " " +
                       tw::grid->CellText(a.row, a.col));
  };
}

// The name becomes the generated test name, so each name must be unique. The act runs inside
// Env::Run and gets the Headless driver that fakes user input. The events list must equal, in full
// and in order, everything logged while the act runs.
struct EventCase {
  const char* name;
  std::function<void(fw::Headless&)> act;
  std::vector<std::string> events;
};

// Each case runs on a freshly loaded TestWindow.
const std::vector<EventCase>& EventCases() {
  // This function-local static is built once, on the first call. The lambdas capture nothing, so
  // every run reads the tw pointers again when it executes.
  static const std::vector<EventCase> cases = {
      // Edit boxes.
      {"EditProgramWrite", [](fw::Headless&) { tw::edit->SetText("abc"); }, {"TextChanged 编辑框"}},
      {"EditIdenticalWriteCountsToo",
       [](fw::Headless&) { tw::edit->SetText(Gbk("初始")); },
       {"TextChanged 编辑框"}},
      {"EditWriteWhileDisabled",
       [](fw::Headless&) {
         // Disabling refuses user input only, so this program write still raises TextChanged.
         tw::edit->Disable();
         tw::edit->SetText("x");
       },
       {"TextChanged 编辑框"}},
      {"EditUserTyping",
       [](fw::Headless& h) { EXPECT_TRUE(h.Type("TestWindow", "编辑框", "t")); },
       {"TextChanged 编辑框"}},
      {"EditWriteInsideOwnHandlerNotReported",
       [](fw::Headless&) {
         // The hook writes to its own edit while that edit's handler is running. That inner write
         // takes effect, so the text ends as "inner", but no second TextChanged is logged.
         Hooks()["TextChanged 编辑框"] = [] { tw::edit->SetText("inner"); };
         tw::edit->SetText("outer");
         EXPECT_EQ(tw::edit->Text(), "inner");
       },
       {"TextChanged 编辑框"}},
      {"EditWriteToAnotherEditInsideHandlerIsReported",
       [](fw::Headless&) {
         // A write to a different edit inside the handler is reported. The silencing belongs to
         // the edit whose handler is running, not to every edit.
         Hooks()["TextChanged 编辑框"] = [] { tw::readOnly->SetText("other"); };
         tw::edit->SetText("outer");
       },
       {"TextChanged 编辑框", "TextChanged 只读框"}},
      {"EditWriteInsideDelayOfOwnHandlerNotReportedLater",
       [](fw::Headless& h) {
         // The handler pumps messages for 50 ms. The Then callback, due after 10 ms, runs inside
         // that pump while the handler is still active. Its write therefore counts as nested: it
         // is not reported then, nor during the later 100 ms delay.
         Hooks()["TextChanged 编辑框"] = [] { fw::DelayWithMessages(50); };
         h.Then([] { tw::edit->SetText("during"); }, 10);
         tw::edit->SetText("outer");
         fw::DelayWithMessages(100);
         EXPECT_EQ(tw::edit->Text(), "during");
       },
       {"TextChanged 编辑框"}},
      // What GBK cannot hold of the user's text becomes "?", and the
      // handler is told; text GBK holds, and program writes, tell nothing.
      {"EditUserTypingTellsOfCharactersGbkCannotHold",
       [](fw::Headless& h) {
         Hooks()["TextChanged 编辑框"] = [] {
           Events().push_back(fw::CurrentEventArgs().textReplaced ? "replaced" : "kept");
         };
         EXPECT_TRUE(h.TypeUnicode("TestWindow", "编辑框", u"技a"));
         EXPECT_TRUE(h.TypeUnicode("TestWindow", "编辑框", u"a스😀"));
         EXPECT_EQ(tw::edit->Text(), "a??");
         tw::edit->SetText("?");
         EXPECT_TRUE(fw::input::ReplaceText(*tw::edit, 1, 0, "?", true));
         EXPECT_EQ(tw::edit->Text(), "??");
       },
       {"TextChanged 编辑框", "kept", "TextChanged 编辑框", "replaced", "TextChanged 编辑框",
        "kept", "TextChanged 编辑框", "replaced"}},
      {"EditReadOnlyRefusesTypingButNotProgram",
       [](fw::Headless& h) {
         // Type returns false and raises nothing on the read-only box. The program write that
         // follows still raises TextChanged.
         EXPECT_FALSE(h.Type("TestWindow", "只读框", "t"));
         tw::readOnly->SetText("p");
       },
       {"TextChanged 只读框"}},
      {"EditMouseDownBothButtons",
       [](fw::Headless& h) {
         // The hook checks the coordinates passed to MouseDown. The right-button call leaves them
         // out, and both buttons raise their own event.
         Hooks()["LeftButtonDown 编辑框"] = [] {
           EXPECT_EQ(fw::CurrentEventArgs().x, 5);
           EXPECT_EQ(fw::CurrentEventArgs().y, 7);
         };
         EXPECT_TRUE(h.MouseDown("TestWindow", "编辑框", fw::MouseButton::Left, 5, 7));
         EXPECT_TRUE(h.MouseDown("TestWindow", "编辑框", fw::MouseButton::Right));
       },
       {"LeftButtonDown 编辑框", "RightButtonDown 编辑框"}},
      {"EditMouseDownRefusedWhenDisabled",
       [](fw::Headless& h) {
         // A refused press returns false and logs nothing at all.
         tw::edit->Disable();
         EXPECT_FALSE(h.MouseDown("TestWindow", "编辑框", fw::MouseButton::Left));
       },
       {}},
      // Radios.
      {"RadioProgramWritesRaiseNothingAndTouchOneRadio",
       [](fw::Headless&) {
         // Program writes touch only the radio they name. Checking 单选2 leaves 单选1 checked, and
         // unchecking each one leaves both clear.
         tw::radio1->SetChecked(true);
         tw::radio2->SetChecked(true);
         EXPECT_TRUE(tw::radio1->Checked());
         tw::radio1->SetChecked(false);
         tw::radio2->SetChecked(false);
         EXPECT_FALSE(tw::radio1->Checked() || tw::radio2->Checked());
       },
       {}},
      {"RadioUserClickChecksAndUnchecksItsGroupOnly",
       [](fw::Headless& h) {
         // A user click unchecks the rest of the clicked radio's group. 单选3 stays checked because
         // it has a different parent.
         tw::radio1->SetChecked(true);
         tw::radio3->SetChecked(true);
         EXPECT_TRUE(h.Click("TestWindow", "单选2"));
         EXPECT_FALSE(tw::radio1->Checked());
         EXPECT_TRUE(tw::radio2->Checked());
         EXPECT_TRUE(tw::radio3->Checked());  // another parent, another group
       },
       {"Clicked 单选2"}},
      {"RadioClickOnCheckedRadioRaisesAgain",
       [](fw::Headless& h) {
         // A click on an already checked radio is not swallowed; Clicked is logged both times.
         EXPECT_TRUE(h.Click("TestWindow", "单选1"));
         EXPECT_TRUE(h.Click("TestWindow", "单选1"));
       },
       {"Clicked 单选1", "Clicked 单选1"}},
      {"RadioClickTellsTheRadioOfItsGroupCheckedBefore",
       [](fw::Headless& h) {
         // The chained assignment gives both keys the same hook. Trace: the first click logs
         // "none", because 单选3 belongs to another group. The second logs "单选1". The third logs
         // "单选2", the clicked radio itself.
         Hooks()["Clicked 单选1"] = Hooks()["Clicked 单选2"] = [] {
           const fw::Control* before = fw::CurrentEventArgs().previousChecked;
           Events().push_back(before == nullptr ? "none" : before->name());
         };
         tw::radio3->SetChecked(true);  // another group
         EXPECT_TRUE(h.Click("TestWindow", "单选1"));
         EXPECT_TRUE(h.Click("TestWindow", "单选2"));
         EXPECT_TRUE(h.Click("TestWindow", "单选2"));
       },
       {"Clicked 单选1", "none", "Clicked 单选2", "单选1", "Clicked 单选2", "单选2"}},
      {"RadioInDisabledGroupRefused",
       [](fw::Headless& h) {
         // Disabling the parent group refuses clicks on its radios and leaves them unchecked.
         tw::group->Disable();
         EXPECT_FALSE(h.Click("TestWindow", "单选1"));
         EXPECT_FALSE(tw::radio1->Checked());
       },
       {}},
      // Combo box.
      {"ComboProgramSelectionRaisesNothing",
       [](fw::Headless&) {
         // SetCurrent and SelectPrefix raise nothing. SelectPrefix("A") returns index 0, the item
         // "a", so here the prefix matches without regard to case.
         tw::combo->AddItem("a");
         tw::combo->AddItem("b");
         tw::combo->SetCurrent(1);
         EXPECT_EQ(tw::combo->SelectPrefix("A"), 0);
       },
       {}},
      {"ComboUserChoiceTellsTheItemCurrentBefore",
       [](fw::Headless& h) {
         tw::combo->AddItem("a");
         tw::combo->AddItem("b");
         // previousItem is -1 for the first choice, because AddItem made no item current. The
         // second choice logs "1 to 0".
         Hooks()["SelectionChanged 组合框"] = [] {
           Events().push_back(std::to_string(fw::CurrentEventArgs().previousItem) + " to " +
                              std::to_string(tw::combo->Current()));
         };
         EXPECT_TRUE(h.Choose("TestWindow", "组合框", 1));
         EXPECT_TRUE(h.Choose("TestWindow", "组合框", 0));
       },
       {"SelectionChanged 组合框", "-1 to 1", "SelectionChanged 组合框", "1 to 0"}},
      {"ComboUserChoiceRaisesAlsoForCurrentItem",
       [](fw::Headless& h) {
         // Choosing the item that is already current raises the event again. Index 1 does not
         // exist with one item, so it is refused with no event.
         tw::combo->AddItem("a");
         EXPECT_TRUE(h.Choose("TestWindow", "组合框", 0));
         EXPECT_TRUE(h.Choose("TestWindow", "组合框", 0));
         EXPECT_FALSE(h.Choose("TestWindow", "组合框", 1));
       },
       {"SelectionChanged 组合框", "SelectionChanged 组合框"}},
      // Tabs.
      {"TabsProgramSelectionRaisesNothing", [](fw::Headless&) { tw::tabs->SetCurrent(1); }, {}},
      {"TabsUserChoiceRaisesOnlyOnChange",
       [](fw::Headless& h) {
         // Choosing tab 0, which is current after load, returns true but raises nothing. Tab 1
         // raises TabChanged, and index 2 is refused.
         EXPECT_TRUE(h.ChooseTab("TestWindow", "选择夹", 0));
         EXPECT_TRUE(h.ChooseTab("TestWindow", "选择夹", 1));
         EXPECT_FALSE(h.ChooseTab("TestWindow", "选择夹", 2));
       },
       {"TabChanged 选择夹"}},
      {"UnitOnHiddenTabPageRefused",
       [](fw::Headless& h) {
         // 页按钮 sits on tab page 1, so it is refused until that page is current. SetCurrent is a
         // program write and raises nothing, so only the second click is logged.
         EXPECT_FALSE(h.Click("TestWindow", "页按钮"));
         tw::tabs->SetCurrent(1);
         EXPECT_TRUE(h.Click("TestWindow", "页按钮"));
       },
       {"Clicked 页按钮"}},
      // Grid.
      {"GridProgramWritesRaiseNothing",
       [](fw::Headless&) {
         // AppendRow returns the new row's index. None of these cell writes, nor DeleteRow, raises
         // a CellEvent.
         const int row = tw::grid->AppendRow("1");
         tw::grid->SetCellText(row, 1, "2");
         tw::grid->SetReadOnly(fw::CellRange::Cell(row, 0), true);
         tw::grid->SetBackColour(fw::CellRange::Cell(row, 0), fw::Rgb(1, 2, 3));
         tw::grid->DeleteRow(row);
       },
       {}},
      {"GridUserClickAndEdit",
       [](fw::Headless& h) {
         // Row 0 is the header (editing it is refused below), so the first appended row is row 1.
         // cellAction tells a click from an edit.
         tw::grid->AppendRow("1");
         Hooks()["CellEvent 表格"] = [] {
           const fw::EventArgs& a = fw::CurrentEventArgs();
           Events().push_back(std::to_string(a.row) + "," + std::to_string(a.col) +
                              (a.cellAction == fw::CellAction::Edited ? " edited" : " clicked"));
         };
         EXPECT_TRUE(h.ClickCell("TestWindow", "表格", 1, 0));
         EXPECT_TRUE(h.EditCell("TestWindow", "表格", 1, 1, "9"));
         EXPECT_EQ(tw::grid->CellText(1, 1), "9");
       },
       {"CellEvent 表格", "1,0 clicked", "CellEvent 表格", "1,1 edited"}},
      {"GridEditRefusedForHeaderAndReadOnlyCells",
       [](fw::Headless& h) {
         // The header cell and the read-only cell refuse edits. Row 2 does not exist after one
         // append, so clicking it is refused. The refused edit leaves the cell empty.
         tw::grid->AppendRow("1");
         tw::grid->SetReadOnly(fw::CellRange::Cell(1, 1), true);
         EXPECT_FALSE(h.EditCell("TestWindow", "表格", 0, 0, "x"));
         EXPECT_FALSE(h.EditCell("TestWindow", "表格", 1, 1, "x"));
         EXPECT_FALSE(h.ClickCell("TestWindow", "表格", 2, 0));
         EXPECT_EQ(tw::grid->CellText(1, 1), "");
       },
       {}},
      // A cell editor left open: the grid has its text only once the
      // program takes it in, as a committed edit; a second editor commits
      // the first, and removed rows close it without a commit.
      {"GridCellEditorLeftOpenIsTakenInOnRequest",
       [](fw::Headless& h) {
         tw::grid->AppendRow("1");
         tw::grid->AppendRow("2");
         LogCellTexts();
         // An open editor holding "7" does not write the grid yet. The cell stays empty and
         // untyped until CommitCellEdits takes the text in and raises the event.
         EXPECT_TRUE(h.OpenCellEditor("TestWindow", "表格", 1, 1, "7"));
         EXPECT_EQ(tw::grid->CellText(1, 1), "");
         EXPECT_FALSE(tw::grid->CellTyped(1, 1));
         fw::CommitCellEdits();
         EXPECT_TRUE(tw::grid->CellTyped(1, 1));
         EXPECT_FALSE(h.CellEditorOpen());
         fw::CommitCellEdits();  // nothing open: nothing happens
         EXPECT_TRUE(h.OpenCellEditor("TestWindow", "表格", 1, 1, "8"));
         // Opening a second editor commits the first. That is why "1,1 8" is logged here, before
         // any commit call.
         EXPECT_TRUE(h.OpenCellEditor("TestWindow", "表格", 2, 1, "9"));
         EXPECT_EQ(tw::grid->CellText(1, 1), "8");
         // Deleting row 1 moves old row 2 up and closes its editor without a commit. The "9" is
         // lost and the moved cell reads empty.
         tw::grid->DeleteRow(1);
         EXPECT_FALSE(h.CellEditorOpen());
         fw::CommitCellEdits();
         EXPECT_EQ(tw::grid->CellText(1, 1), "");
         // A read-only cell refuses to open an editor.
         tw::grid->SetReadOnly(fw::CellRange::Cell(1, 1), true);
         EXPECT_FALSE(h.OpenCellEditor("TestWindow", "表格", 1, 1, "x"));
       },
       {"CellEvent 表格", "1,1 7", "CellEvent 表格", "1,1 8"}},
      // The editor was opened while the grid could be reached: its text is
      // the user's also once the grid is hidden, and a modal window, which
      // takes the keyboard, takes it in before it holds the grid.
      {"GridCellEditorCommitsOverAHiddenOrHeldGrid",
       [](fw::Headless& h) {
         tw::grid->AppendRow("1");
         tw::grid->AppendRow("2");
         LogCellTexts();
         EXPECT_TRUE(h.OpenCellEditor("TestWindow", "表格", 1, 1, "7"));
         // Hiding the grid refuses new edits, but the editor already open is still committed by
         // the call below.
         tw::grid->SetVisible(false);
         EXPECT_FALSE(h.EditCell("TestWindow", "表格", 2, 1, "x"));
         fw::CommitCellEdits();
         EXPECT_TRUE(tw::grid->CellTyped(1, 1));
         tw::grid->SetVisible(true);
         EXPECT_TRUE(h.OpenCellEditor("TestWindow", "表格", 2, 1, "8"));
         // The callback runs once ModalWindow is shown modally. Its log comes after "2,1 8", so
         // loading the modal window committed the open editor before the window was created. The
         // callback sees "8" already in the grid.
         h.OnNextModal("ModalWindow", [] {
           Events().push_back("modal " + tw::grid->CellText(2, 1));
           fw::GetWindow("ModalWindow").Destroy();
         });
         fw::GetWindow("ModalWindow").Load(ModalLoad(&tw::window.get()));
         // Load returns only after the callback has destroyed the modal window. By then the editor
         // has been closed.
         EXPECT_FALSE(h.CellEditorOpen());
       },
       {"CellEvent 表格", "1,1 7", "CellEvent 表格", "2,1 8", "Created ModalWindow", "modal 8",
        "Destroying ModalWindow"}},
      // Rich edit.
      {"RichEditClickMovesCaretBeforeLeftButtonUp",
       [](fw::Headless& h) {
         // ClickRichEdit places the caret before LeftButtonUp is raised. An offset of 99 still
         // succeeds and leaves the caret at 5.
         Hooks()["LeftButtonUp 富文本"] = [] {
           Events().push_back("caret " + std::to_string(tw::rich->SelStart()));
         };
         EXPECT_TRUE(h.ClickRichEdit("TestWindow", "富文本", 3));
         EXPECT_TRUE(h.ClickRichEdit("TestWindow", "富文本", 99));
       },
       {"LeftButtonUp 富文本", "caret 3", "LeftButtonUp 富文本", "caret 5"}},
      // Buttons, labels, blocking.
      {"ClickKinds",
       [](fw::Headless& h) {
         // Buttons, labels and 超级按钮 all raise Clicked. The edit box and an unknown name both
         // return false.
         EXPECT_TRUE(h.Click("TestWindow", "按钮"));
         EXPECT_TRUE(h.Click("TestWindow", "标签"));
         EXPECT_TRUE(h.Click("TestWindow", "超级按钮"));
         EXPECT_FALSE(h.Click("TestWindow", "编辑框"));
         EXPECT_FALSE(h.Click("TestWindow", "没有"));
       },
       {"Clicked 按钮", "Clicked 标签", "Clicked 超级按钮"}},
      {"DisabledOrHiddenButtonRefused",
       [](fw::Headless& h) {
         // Each of disabled, hidden, and window minimised refuses the click on its own. Each state
         // is set up after the previous one is undone.
         tw::button->Disable();
         EXPECT_FALSE(h.Click("TestWindow", "按钮"));
         tw::button->Enable();
         tw::button->SetVisible(false);
         EXPECT_FALSE(h.Click("TestWindow", "按钮"));
         tw::window->SetVisible(true);
         tw::button->SetVisible(true);
         tw::window->Minimise();
         EXPECT_FALSE(h.Click("TestWindow", "按钮"));
       },
       {}},
      {"OwnerBlockedByModalWindowWithOwner",
       [](fw::Headless& h) {
         // Inside the modal loop the owner is blocked. BlockedBy names the modal window, which is
         // not blocked itself, and both click and close are refused.
         h.OnNextModal("ModalWindow", [&h] {
           EXPECT_TRUE(tw::window->Blocked());
           // The window that answers for the blocked one.
           EXPECT_EQ(tw::window->BlockedBy(), &fw::GetWindow("ModalWindow"));
           EXPECT_EQ(fw::GetWindow("ModalWindow").BlockedBy(), nullptr);
           EXPECT_FALSE(h.Click("TestWindow", "按钮"));
           EXPECT_FALSE(h.Close("TestWindow"));
           fw::GetWindow("ModalWindow").Destroy();
         });
         // Load blocks until the modal window is destroyed. After it returns, the owner is
         // unblocked and accepts the click.
         fw::GetWindow("ModalWindow").Load(ModalLoad(&tw::window.get()));
         EXPECT_FALSE(tw::window->Blocked());
         EXPECT_EQ(tw::window->BlockedBy(), nullptr);
         EXPECT_TRUE(h.Click("TestWindow", "按钮"));
       },
       {"Created ModalWindow", "Destroying ModalWindow", "Clicked 按钮"}},
      {"ModalWithoutOwnerBlocksNothing",
       [](fw::Headless& h) {
         // With no owner, the click lands inside the modal loop. That is why it is logged between
         // Created and Destroying.
         h.OnNextModal("ModalWindow", [&h] {
           EXPECT_TRUE(h.Click("TestWindow", "按钮"));
           fw::GetWindow("ModalWindow").Destroy();
         });
         fw::GetWindow("ModalWindow").Load(ModalLoad());
       },
       {"Created ModalWindow", "Clicked 按钮", "Destroying ModalWindow"}},
      {"ModalWithOwnerThatIsNotLoadedBlocksNothing",
       [](fw::Headless& h) {
         h.OnNextModal("ModalWindow", [&h] {
           // An owner that is not loaded reads back as nullptr, so this modal window behaves as
           // one with no owner.
           EXPECT_EQ(fw::GetWindow("ModalWindow").Owner(), nullptr);
           EXPECT_TRUE(h.Click("TestWindow", "按钮"));
           fw::GetWindow("ModalWindow").Destroy();
         });
         fw::GetWindow("ModalWindow").Load(ModalLoad(&fw::GetWindow("ChildWindow")));
       },
       {"Created ModalWindow", "Clicked 按钮", "Destroying ModalWindow"}},
      // An application-modal window blocks every other window, its owner
      // or not (here it has none), for every kind of input.
      {"ApplicationModalBlocksEveryOtherWindow",
       [](fw::Headless& h) {
         fw::Window& modal = fw::GetWindow("ModalWindow");
         fw::Window& other = fw::GetWindow("ChildWindow");
         other.Load();  // a top-level window of its own
         // Registering the edit lets the Drop below be refused because of the modal window rather
         // than the missing registration. Adding the item does the same for Choose.
         ASSERT_TRUE(tw::drop->Register(*tw::edit));
         tw::combo->AddItem("a");
         h.OnNextModal("ModalWindow", [&] {
           EXPECT_EQ(tw::window->BlockedBy(), &modal);
           EXPECT_EQ(other.BlockedBy(), &modal);
           EXPECT_EQ(modal.BlockedBy(), nullptr);
           EXPECT_FALSE(h.Click("ChildWindow", "子按钮"));
           EXPECT_FALSE(h.Click("TestWindow", "按钮"));
           EXPECT_FALSE(h.Type("TestWindow", "编辑框", "t"));
           EXPECT_FALSE(h.Choose("TestWindow", "组合框", 0));
           EXPECT_FALSE(h.ChooseTab("TestWindow", "选择夹", 1));
           EXPECT_FALSE(h.Drop("TestWindow", "编辑框", {"/a"}));
           EXPECT_FALSE(h.Close("TestWindow"));
           EXPECT_TRUE(h.Click("ModalWindow", "确定"));
           modal.Destroy();
         });
         // The options are the plain modal ones with applicationModal added. They have no owner,
         // yet every other window is blocked.
         fw::LoadOptions options = ModalLoad();
         options.applicationModal = true;
         modal.Load(options);
         // Once Load returns, the separate window is unblocked and its click is logged last.
         EXPECT_EQ(other.BlockedBy(), nullptr);
         EXPECT_TRUE(h.Click("ChildWindow", "子按钮"));
       },
       {"Created ModalWindow", "Clicked 确定", "Destroying ModalWindow", "Clicked 子按钮"}},
      // A window loaded while it is open is blocked too, unless the modal
      // window owns it; a modal window loaded later answers before it.
      {"ApplicationModalLetsWhatIsItsOwnAndLaterModalWindowsTakeInput",
       [](fw::Headless& h) {
         fw::Window& modal = fw::GetWindow("ModalWindow");
         fw::Window& child = fw::GetWindow("ChildWindow");
         h.OnNextModal("ModalWindow", [&] {
           // A window loaded while the application-modal window is open is blocked as well.
           child.Load();
           EXPECT_FALSE(h.Click("ChildWindow", "子按钮"));
           child.Destroy();
           fw::LoadOptions owned;
           // A window owned by the application-modal window is not blocked by it.
           owned.owner = &modal;
           child.Load(owned);
           EXPECT_TRUE(h.Click("ChildWindow", "子按钮"));
           child.Destroy();
           // A modal window loaded later takes input itself and blocks TestWindow. The
           // application-modal window is destroyed only after this nested modal returns.
           h.OnNextModal("ChildWindow", [&] {
             EXPECT_TRUE(h.Click("ChildWindow", "子按钮"));
             EXPECT_FALSE(h.Click("TestWindow", "按钮"));
             child.Destroy();
           });
           child.Load(ModalLoad());
           modal.Destroy();
         });
         fw::LoadOptions options = ModalLoad(&tw::window.get());
         options.applicationModal = true;
         modal.Load(options);
         EXPECT_TRUE(h.Click("TestWindow", "按钮"));
       },
       {"Created ModalWindow", "Destroying ChildWindow", "Clicked 子按钮", "Destroying ChildWindow",
        "Clicked 子按钮", "Destroying ChildWindow", "Destroying ModalWindow", "Clicked 按钮"}},
      // Drops.
      {"DropReachesDisabledTargetWithPathsJoined",
       [](fw::Headless& h) {
         // Drop needs a registered target. Only the edit registers successfully; registering the
         // button returns false.
         EXPECT_FALSE(h.Drop("TestWindow", "编辑框", {"a"}));  // not registered yet
         EXPECT_TRUE(tw::drop->Register(*tw::edit));
         EXPECT_FALSE(tw::drop->Register(*tw::button));
         tw::edit->Disable();
         // A drop reaches a disabled target. Several paths arrive as one string, each path
         // followed by "\r\n", while a single path has none.
         EXPECT_TRUE(h.Drop("TestWindow", "编辑框", {"/a.skl"}));
         EXPECT_TRUE(h.Drop("TestWindow", "编辑框", {"/a", "/b"}));
         // An empty path list is refused, and so is a hidden target. The drops never change the
         // edit's text.
         EXPECT_FALSE(h.Drop("TestWindow", "编辑框", {}));
         EXPECT_FALSE(h.Drop("TestWindow", "按钮", {"/a"}));
         tw::edit->SetVisible(false);
         EXPECT_FALSE(h.Drop("TestWindow", "编辑框", {"/a"}));
         EXPECT_EQ(tw::edit->Text(), Gbk("初始"));
       },
       {"FilesDropped /a.skl", "FilesDropped /a\r\n/b\r\n"}},
      // Window events.
      {"WindowMovesRaiseMovedOnlyWhenPositionChanges",
       [](fw::Headless& h) {
         // SetLeft(50) moves the window. SetWidth changes only the size, and SetGeometry changes
         // no position as the log shows. The Drag to 60,70 is the second Moved.
         tw::window->SetLeft(50);
         tw::window->SetWidth(500);
         tw::window->SetGeometry({50, 20, 500, 300});
         EXPECT_TRUE(h.Drag("TestWindow", 60, 70));
         EXPECT_EQ(tw::window->Geometry(), (fw::Rect{60, 70, 500, 300}));
       },
       {"Moved", "Moved"}},
      {"MovedHandlerMovingItsWindowIsNotReentered",
       [](fw::Headless&) {
         // The handler moves its own window, but Moved is not raised again inside it. One event is
         // logged and Left ends at 101.
         Hooks()["Moved"] = [] { tw::window->SetLeft(tw::window->Left() + 1); };
         tw::window->SetLeft(100);
         EXPECT_EQ(tw::window->Left(), 101);
       },
       {"Moved"}},
      {"SystemCloseRaisesCloseRequestedAndDestroysNothing",
       [](fw::Headless& h) {
         // Close only asks. The window stays loaded, and it is left to the handler to destroy it.
         EXPECT_TRUE(h.Close("TestWindow"));
         EXPECT_TRUE(tw::window->IsLoaded());
       },
       {"CloseRequested"}},
      {"SystemCloseWithoutBindingIsRefused",
       [](fw::Headless& h) {
         // ChildWindow has no CloseRequested binding, so closing it is refused and it stays
         // loaded.
         fw::GetWindow("ChildWindow").Load();
         EXPECT_FALSE(h.Close("ChildWindow"));
         EXPECT_TRUE(fw::GetWindow("ChildWindow").IsLoaded());
       },
       {}},
      {"DestroyRaisesDestroyingWithUnitsReadable",
       [](fw::Headless&) {
         // Destroying is raised while units still hold their text. The second Destroy finds
         // nothing loaded and logs nothing.
         Hooks()["Destroying"] = [] { Events().push_back(tw::button->Text()); };
         tw::window->Destroy();
         tw::window->Destroy();
       },
       {"Destroying", Gbk("按钮")}},
      {"LoadRunsCreatedBeforeReturningAndInitialValuesRaiseNothing",
       [](fw::Headless&) {
         // The window's "Destroying" entry is part of the expected log. Created runs before Load
         // returns, and it already sees the initial text, which raised no TextChanged.
         tw::window->Destroy();
         Hooks()["Created"] = [] { Events().push_back(tw::edit->Text()); };
         EXPECT_TRUE(tw::window->Load());
         Events().push_back("returned");
         EXPECT_FALSE(tw::window->Load());  // one instance at a time
       },
       {"Destroying", "Created", Gbk("初始"), "returned"}},
      {"NotLoadedUnitsIgnoreWritesReadEmptyRaiseNothing",
       [](fw::Headless& h) {
         tw::window->Destroy();
         // Clears the "Destroying" entry, so the expected log can stay empty.
         Events().clear();
         tw::edit->SetText("x");
         tw::combo->AddItem("a");
         tw::grid->AppendRow("r");
         EXPECT_EQ(tw::edit->Text(), "");
         EXPECT_EQ(tw::combo->Count(), 0);
         EXPECT_EQ(tw::grid->RowCount(), 0);
         EXPECT_EQ(tw::tabs->Current(), -1);
         EXPECT_EQ(tw::rich->Text(), "");
         EXPECT_EQ(tw::window->Width(), 0);
         EXPECT_FALSE(h.Click("TestWindow", "按钮"));
         EXPECT_FALSE(h.Close("TestWindow"));
       },
       {}},
      {"DestroyStopsTimers",
       [](fw::Headless&) {
         // A 10 ms period gives two ticks in 25 ms. Destroy stops the timer, and the reload
         // restores the form's period, so no ticks follow.
         tw::timer->SetPeriod(10);
         fw::DelayWithMessages(25);
         tw::window->Destroy();
         fw::DelayWithMessages(100);
         EXPECT_TRUE(tw::window->Load());
         fw::DelayWithMessages(100);  // the form's period is 0
       },
       {"Tick 时钟", "Tick 时钟", "Destroying", "Created"}},
  };
  return cases;
}

class EventRules : public ::testing::TestWithParam<EventCase> {};

// Each run builds its own Env, so one case's hooks, log and windows do not carry into the next.
TEST_P(EventRules, RaiseExactlyTheseEvents) {
  Env env;
  const EventCase& c = GetParam();
  env.Run([&] {
    c.act(env.h);
    return 0;
  });
  EXPECT_EQ(Events(), c.events);
}

// The generator names each instance after its case, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(Table, EventRules, ::testing::ValuesIn(EventCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(EventArgs, DefaultOutsideHandlersAndRestoredAfterNesting) {
  Env env;
  EXPECT_EQ(fw::CurrentEventArgs().unit, nullptr);
  // The Clicked handler fires a cell click inside itself. Once that nested event returns, the
  // outer arguments are back: event Clicked and row -1.
  Hooks()["Clicked 按钮"] = [&] {
    EXPECT_EQ(fw::CurrentEventArgs().unit, &tw::button.get());
    tw::grid->AppendRow("1");
    env.h.ClickCell("TestWindow", "表格", 1, 1);
    EXPECT_EQ(fw::CurrentEventArgs().event, fw::Event::Clicked);
    EXPECT_EQ(fw::CurrentEventArgs().row, -1);
  };
  Hooks()["CellEvent 表格"] = [] { EXPECT_EQ(fw::CurrentEventArgs().col, 1); };
  EXPECT_TRUE(env.h.Click("TestWindow", "按钮"));
  EXPECT_EQ(fw::CurrentEventArgs().unit, nullptr);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Clicked 按钮", "CellEvent 表格"}));
}

TEST(Embedding, EmbeddedWindowFollowsItsParent) {
  Env env;
  fw::Window& child = fw::GetWindow("ChildWindow");
  ASSERT_TRUE(child.Load());
  // Embedding a window in itself is refused, and so is embedding that would form a cycle. The
  // child's geometry becomes offset 30,40 and keeps its own size of 100 by 80.
  EXPECT_FALSE(tw::window->EmbedIn(tw::window.get(), 0, 0));
  ASSERT_TRUE(child.EmbedIn(tw::window.get(), 30, 40));
  EXPECT_FALSE(tw::window->EmbedIn(child, 0, 0));  // would make a cycle
  EXPECT_EQ(child.Geometry(), (fw::Rect{30, 40, 100, 80}));
  // An embedded window cannot be minimised on its own.
  EXPECT_FALSE(child.Minimise());

  // Input to the child is refused while its parent is minimised.
  tw::window->Minimise();
  EXPECT_FALSE(env.h.Click("ChildWindow", "子按钮"));
  // SetMinimised clears the minimised state without a user action. The log records it as "restore
  // TestWindow".
  fw::input::SetMinimised(tw::window.get(), false);
  EXPECT_TRUE(env.h.Click("ChildWindow", "子按钮"));

  // Destroying the parent destroys the embedded child too, after the parent's Destroying event.
  // The Headless log records the child first.
  tw::window->Destroy();
  EXPECT_FALSE(child.IsLoaded());
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Clicked 子按钮", "Destroying", "Destroying ChildWindow"}));
  EXPECT_EQ(env.h.Log(), (std::vector<std::string>{"load ChildWindow", "show ChildWindow",
                                                   "embed ChildWindow in TestWindow at 30,40",
                                                   "minimise TestWindow", "restore TestWindow",
                                                   "destroy ChildWindow", "destroy TestWindow"}));
}

}  // namespace
}  // namespace fwtest
