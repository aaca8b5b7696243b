// Form definitions: validation, registration (GBK conversion), lookup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "test_forms.h"

namespace fwtest {
namespace {

namespace tw = test_window;

// Handlers with no body: Nothing takes no arguments and NothingWithPaths takes the dropped paths,
// so the table can bind a handler of the right or the wrong shape to an event.
void Nothing() {}
void NothingWithPaths(const std::string&) {}

// Unit `name` of a definition names `button` for Enter.
void EnterIn(fw::WindowDef& def, std::string_view name, std::string_view button) {
  // Every unit with a matching name is changed, not just the first; if no unit has the name, the
  // definition is left as it was.
  for (fw::UnitDef& u : def.units) {
    if (u.name == name) u.enterPresses = button;
  }
}

// One row of the validation table: `change` is applied to a fresh copy of TestForm before it is
// validated, and `name` becomes the test's name.
struct FormCase {
  const char* name;
  std::function<void(fw::WindowDef&)> change;
  std::string problem;  // a part of the one problem expected; empty: sound
};

class FormValidation : public ::testing::TestWithParam<FormCase> {};

// TestForm on its own must validate with no problems, so each row's change should bring in exactly
// one problem; a change that also set off a second one would fail here.
TEST_P(FormValidation, ReportsEachProblemOnce) {
  fw::WindowDef def = TestForm();
  GetParam().change(def);
  const std::vector<std::string> problems = fw::ValidateForm(def);
  if (GetParam().problem.empty()) {
    // The streamed message is only evaluated when the check fails, and then `problems` holds at
    // least one entry, so front() is never called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
  } else {
    // ASSERT stops the test before problems[0] is read when the count is wrong; the message guards
    // against an empty vector in the same way.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.back());
    EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
  }
}

// The final lambda turns each row's `name` into the test's name, so a failure names the case, for
// example Table/FormValidation.ParentCycle/0 becomes …/ParentCycle.
INSTANTIATE_TEST_SUITE_P(
    Table, FormValidation,
    ::testing::Values(
        FormCase{"TheTestFormIsSound", [](fw::WindowDef&) {}, ""},
        FormCase{"DuplicateUnit",
                 [](fw::WindowDef& d) { d.units.push_back(fw::LabelUnit("按钮", {})); },
                 "defined twice"},
        FormCase{"UnnamedUnit", [](fw::WindowDef& d) { d.units.push_back(fw::LabelUnit("", {})); },
                 "no name"},
        FormCase{"MissingParent",
                 [](fw::WindowDef& d) { d.units.push_back(fw::LabelUnit("x", {}).In("nope")); },
                 "does not exist"},
        FormCase{"ParentNotAContainer",
                 [](fw::WindowDef& d) { d.units.push_back(fw::LabelUnit("x", {}).In("按钮")); },
                 "not a group box or tab control"},
        FormCase{
            "PageOutsideTheTabs",
            [](fw::WindowDef& d) { d.units.push_back(fw::LabelUnit("x", {}).OnPage("选择夹", 2)); },
            "is not a page"},
        FormCase{"TabControlParentWithoutPage",
                 [](fw::WindowDef& d) { d.units.push_back(fw::LabelUnit("x", {}).In("选择夹")); },
                 "is not a page"},
        FormCase{"ParentCycle",
                 [](fw::WindowDef& d) {
                   // Both group boxes exist and are containers, so parent lookup and container
                   // kind pass, and the loop g1 → g2 → g1 is the only problem left to report.
                   d.units.push_back(fw::GroupBoxUnit("g1", {}).In("g2"));
                   d.units.push_back(fw::GroupBoxUnit("g2", {}).In("g1"));
                 },
                 "cycle"},
        FormCase{"KeysPressButtons",
                 [](fw::WindowDef& d) {
                   // Both named units are buttons in TestForm and the same button may serve both
                   // Enter and Escape, so the row expects no problem.
                   d.enterUnits = {"按钮", "超级按钮"};
                   d.escapeUnits = {"按钮"};
                 },
                 ""},
        FormCase{"KeyUnitMissing", [](fw::WindowDef& d) { d.enterUnits = {"nope"}; },
                 "Enter key unit \"nope\": no such unit"},
        FormCase{"KeyUnitNotAButton", [](fw::WindowDef& d) { d.escapeUnits = {"编辑框"}; },
                 "is not a button"},
        FormCase{"KeyboardStartsInAUnit", [](fw::WindowDef& d) { d.keyboardStartsIn = "编辑框"; },
                 ""},
        FormCase{"KeyboardStartsInAMissingUnit",
                 [](fw::WindowDef& d) { d.keyboardStartsIn = "nope"; },
                 "keyboard start unit \"nope\": no such unit"},
        FormCase{"AnEditPressesAButtonOnEnter",
                 [](fw::WindowDef& d) { EnterIn(d, "编辑框", "超级按钮"); }, ""},
        FormCase{"AnEditsEnterUnitMissing", [](fw::WindowDef& d) { EnterIn(d, "编辑框", "nope"); },
                 "Enter unit \"nope\": no such unit"},
        FormCase{"AnEditsEnterUnitNotAButton",
                 [](fw::WindowDef& d) { EnterIn(d, "编辑框", "组合框"); }, "is not a button"},
        FormCase{"EnterUnitOfAUnitNotAnEdit",
                 [](fw::WindowDef& d) { EnterIn(d, "组合框", "按钮"); }, "only an edit box"},
        FormCase{"BindingToMissingUnit",
                 [](fw::WindowDef& d) {
                   // An unknown unit name is reported as missing before any check of the event or
                   // the handler's shape.
                   d.bindings.push_back({"nope", fw::Event::Clicked, &Nothing});
                 },
                 "no such unit"},
        FormCase{"EventTheKindDoesNotRaise",
                 [](fw::WindowDef& d) {
                   // The grid unit exists, but Clicked is not among the events its kind raises.
                   d.bindings.push_back({"表格", fw::Event::Clicked, &Nothing});
                 },
                 "does not raise"},
        FormCase{"WindowEventOnWindowOnly",
                 [](fw::WindowDef& d) {
                   // An empty unit name binds to the window itself, and Tick is not one of the
                   // window's events.
                   d.bindings.push_back({"", fw::Event::Tick, &Nothing});
                 },
                 "a window does not raise"},
        FormCase{"FilesDroppedNeedsPaths",
                 [](fw::WindowDef& d) {
                   // TestForm's binding for 拖放 is replaced in place with a no-argument handler;
                   // appending a new binding would also trip the "bound twice" check and give two
                   // problems.
                   for (fw::Binding& b : d.bindings) {
                     if (b.unit == "拖放") b = {"拖放", fw::Event::FilesDropped, &Nothing};
                   }
                 },
                 "taking the paths"},
        FormCase{"PlainEventWithPathsHandler",
                 [](fw::WindowDef& d) {
                   // The first binding becomes a window-level Created bound to a handler that
                   // takes paths; a plain event needs a handler without arguments.
                   d.bindings.front() = {"", fw::Event::Created, &NothingWithPaths};
                 },
                 "without arguments"},
        FormCase{"NullHandler",
                 [](fw::WindowDef& d) {
                   // The handler is built explicitly from nullptr, so the binding is well-formed
                   // apart from having nothing to call.
                   d.bindings.front() = {"", fw::Event::Created, fw::Handler{nullptr}};
                 },
                 "no handler"},
        FormCase{"BoundTwice",
                 [](fw::WindowDef& d) {
                   // The expected "bound twice" shows that TestForm already binds Clicked on 按钮,
                   // so this pushes a second binding of the same pair.
                   d.bindings.push_back({"按钮", fw::Event::Clicked, &Nothing});
                 },
                 "bound twice"},
        FormCase{"ClosableWindowWithoutCloseHandler",
                 [](fw::WindowDef& d) {
                   // std::erase_if removes every CloseRequested binding; TestForm lets the user
                   // close it, so a closable window with no close handler is left.
                   std::erase_if(d.bindings, [](const fw::Binding& b) {
                     return b.event == fw::Event::CloseRequested;
                   });
                 },
                 "no handler is bound to CloseRequested"},
        FormCase{"CloseHandlerOnAWindowTheUserMayNotClose",
                 [](fw::WindowDef& d) { d.flags.userMayClose = false; }, ""},
        FormCase{"GridWithoutColumns",
                 [](fw::WindowDef& d) { d.units.push_back(fw::GridUnit("g", {}, 0)); },
                 "at least one column"}),
    [](const auto& param) { return std::string(param.param.name); });

// Env supplies the registered TestForm; the window's stored definition and its units give back GBK
// texts, while lookups still take the UTF-8 names.
TEST(Registration, ConvertsTextsToGbkOnceAndKeepsNames) {
  Env env;
  const fw::WindowDef& def = tw::window->definition();
  EXPECT_EQ(def.caption, Gbk("测试窗口"));
  EXPECT_EQ(def.units[0].name, "按钮");  // names stay UTF-8 keys
  EXPECT_EQ(tw::window->Caption(), Gbk("测试窗口"));
  EXPECT_EQ(tw::button->Text(), Gbk("按钮"));
  EXPECT_EQ(tw::tabs->Caption(0), Gbk("第一页"));
  // The geometry comes from the form definition unchanged, with no conversion.
  EXPECT_EQ(tw::window->Geometry(), (fw::Rect{10, 20, 400, 300}));
  // Lookup by window and unit name returns the very object the typed handle refers to, as the
  // address comparison shows.
  EXPECT_EQ(&fw::Get<fw::Control>("TestWindow", "按钮"), &tw::button.get());
}

// The strings the definition was built from are overwritten and then destroyed before the window
// is loaded; if registration kept references into them, the lookups by "Temp" and "label" below
// would fail.
TEST(Registration, KeepsNoReferenceToTheCallersDefinition) {
  fw::Headless h;
  Reset();
  {
    std::string name = "Temp";
    std::string unit = "label";
    fw::WindowDef def(name, "caption", 10, 10);
    def.units.push_back(fw::LabelUnit(unit, {}, "text"));
    fw::RegisterForm(def);
    // Both buffers are changed while still alive, so even a stored pointer into them would now
    // read "XXXX" and "YYYYY".
    name.assign("XXXX");
    unit.assign("YYYYY");
  }
  // Loading and lookup use the original names, which work only if RegisterForm copied them.
  ASSERT_TRUE(fw::GetWindow("Temp").Load());
  EXPECT_EQ(fw::Get<fw::Label>("Temp", "label").Text(), "text");
}

// A form that binds CloseRequested without saying that the user may close
// it stays closable, as such forms were before the flag.
TEST(Registration, ACloseHandlerAloneMakesTheWindowClosable) {
  fw::Headless h;
  Reset();
  fw::WindowDef def = TestForm();
  def.name = "Unflagged";
  // The flag is cleared before registration; TestForm still binds CloseRequested, which is what
  // registration uses to set the flag back.
  def.flags.userMayClose = false;
  fw::Window& window = fw::RegisterForm(def);
  EXPECT_TRUE(window.definition().flags.userMayClose);
  ASSERT_TRUE(window.Load());
  // Loading raises Created, so the log is emptied first to leave only what the close request
  // raises.
  Events().clear();
  // The close request is accepted and only reported to the handler; the window stays loaded
  // because the handler does not unload it.
  EXPECT_TRUE(h.Close("Unflagged"));
  EXPECT_EQ(Events(), std::vector<std::string>{"CloseRequested"});
  EXPECT_TRUE(window.IsLoaded());
  // Unregisters "Unflagged" so later tests start without it.
  Reset();
}

// One row of the fatal table: `act` runs inside the headless program and `message` is a substring
// expected in the fatal report.
struct FatalCase {
  const char* name;
  std::function<void()> act;
  const char* message;
};

class RegistrationFatal : public ::testing::TestWithParam<FatalCase> {};

// Run executes `act` as the program body and hands back how the program ended, so a fatal error
// ends that run and not the test process; a body that returned normally would give code 0 and fail
// these checks.
TEST_P(RegistrationFatal, EndsTheProgramNamingTheProblem) {
  Env env(false);
  const fw::ProgramEnded end = env.h.Run([&] {
    GetParam().act();
    return 0;
  });
  EXPECT_TRUE(end.fatal);
  EXPECT_EQ(end.code, 1);
  EXPECT_NE(end.fatalMessage.find(GetParam().message), std::string::npos) << end.fatalMessage;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegistrationFatal,
    ::testing::Values(
        FatalCase{"UnsoundForm",
                  [] {
                    // A copy of ModalForm renamed to "Other" avoids the "registered twice"
                    // failure; adding a second 确定 label, which ModalForm must already hold, makes
                    // validation fail on registration.
                    fw::WindowDef def = ModalForm();
                    def.name = "Other";
                    def.units.push_back(fw::LabelUnit("确定", {}));
                    fw::RegisterForm(def);
                  },
                  "defined twice"},
        FatalCase{"SameFormTwice", [] { fw::RegisterForm(ModalForm()); }, "registered twice"},
        FatalCase{"MissingWindow", [] { fw::GetWindow("Nope"); }, "no window \"Nope\""},
        FatalCase{"MissingUnit", [] { fw::GetControl("TestWindow", "nope"); }, "no unit \"nope\""},
        FatalCase{"WrongKind", [] { fw::Get<fw::Edit>("TestWindow", "按钮"); }, "not a edit box"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace fwtest
