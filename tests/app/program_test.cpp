// Program start, the program-wide state, and the one road out.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/delay.h"
#include "app/globals.h"
#include "app/prompt.h"
#include "app/skill_files.h"
#include "app/typed_values.h"
#include "app/units.h"
#include "engine/header_fields.h"
#include "framework/runtime.h"
#include "platform/gbk.h"
#include "platform/thread.h"
#include "program_fixture.h"
#include "skin/gdiplus.h"
#include "skin/png_skin.h"
#include "tests/standard_error.h"

namespace app_test {
namespace {

using namespace app;

// Each kind of program-wide variable as an earlier run in the same process
// may leave it: never at its start value. A variable of a type not here
// yet stops the build until it has its own.
void Spoil(std::string& text) {
  text = "left over";
}
void Spoil(std::int32_t& number) {
  number = 7;
}
void Spoil(bool& flag) {
  flag = true;
}
void Spoil(fw::TextArray& array) {
  array.Append("left over");
}
void Spoil(std::vector<TypedValue>& values) {
  values.push_back({ValueGrid::Level, "left|1|1", 0, "left over", 2});
}
void Spoil(platform::FileSeen& seen) {
  seen.path = "/left/over.skl";
  seen.stamp.inode = 7;
  seen.bytes = "left over";
}
// A remembered choice (form, data set, mode): one of its values, where a
// fresh start has none.
template <typename Enum>
void Spoil(std::optional<Enum>& choice) {
  choice = Enum{};
}
void Spoil(HeaderSpans& spans) {
  spans.first[0] = {3, 4};
  spans.arena[kHeaderFieldCount - 1] = {5, 6};
}
// A frame the skinned-window module kept: a real one, which its reset must
// give back.
void Spoil(skin::gdip::Image*& frame) {
  std::uint32_t token = 0;
  skin::gdip::Startup(&token);  // started once per process and never shut down
  skin::gdip::CreateBitmapFromScan0(1, 1, 0, skin::gdip::kPixelFormat32bppArgb, &frame);
}
// A name index that an earlier run built.
void Spoil(std::shared_ptr<const SkillNameIndex>& index) {
  index = std::make_shared<const SkillNameIndex>(std::vector<std::string>{"<a_name>A"});
}
// A loader that runs until it is asked to stop.
void Spoil(platform::Thread& loader) {
  loader.Start([](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

// Spoils every variable of the table.
void SpoilEveryVariable() {
#define APP_VARIABLE(type, name, start) \
  Spoil(name);                          \
  EXPECT_NE(name, start) << #name;
#define APP_SKIN_VARIABLE(type, name, start) \
  Spoil(name);                               \
  EXPECT_NE(name, start) << #name;
#define APP_LOADER_THREAD(name) \
  Spoil(name);                  \
  EXPECT_TRUE(name.Running()) << #name;
#include "app/globals.def"
}

// The two of the skinned-window module that its start-up fills, after the
// reset gave them their start values.
bool FilledByTheModulesStart(const void* variable) {
  return variable == &g_gdiplusToken || variable == &g_frameDimensionTime;
}

// The decoration window's skin, made at start: there, attached to no
// window yet.
void ExpectMadeAfresh(const std::unique_ptr<skin::PngSkin>& skin, const char* name) {
  ASSERT_NE(skin, nullptr) << name;
  EXPECT_EQ(skin->GetHandle(), 0) << name;
}

// The texts and text arrays, which own what the exit routine gives back:
// each holds something before the exit and nothing after it.
void HoldSomething(std::string& text) {
  Spoil(text);
}
void HoldSomething(fw::TextArray& array) {
  Spoil(array);
}
// Room for typed values, but none, which closing would ask about.
void HoldSomething(std::vector<TypedValue>& values) {
  values.reserve(4);
}
void HoldSomething(platform::FileSeen& seen) {
  Spoil(seen);
}
void HoldSomething(std::shared_ptr<const SkillNameIndex>& index) {
  Spoil(index);
}
template <typename OwningNothing>
void HoldSomething(OwningNothing&) {}
void ExpectReleased(const std::string& text, const char* name) {
  EXPECT_EQ(text, "") << name;
}
void ExpectReleased(const fw::TextArray& array, const char* name) {
  EXPECT_EQ(array.Size(), 0) << name;
}
void ExpectReleased(const std::vector<TypedValue>& values, const char* name) {
  EXPECT_EQ(values.capacity(), 0u) << name;
}
void ExpectReleased(const platform::FileSeen& seen, const char* name) {
  EXPECT_EQ(seen, platform::FileSeen()) << name;
}
void ExpectReleased(const std::shared_ptr<const SkillNameIndex>& index, const char* name) {
  EXPECT_EQ(index, nullptr) << name;
}
template <typename OwningNothing>
void ExpectReleased(const OwningNothing&, const char*) {}

// A second start in the same process, after a run that left every variable
// spoilt, begins as the first did: every variable of the table at its
// start value.
TEST_F(ProgramTest, EveryProgramWideVariableStartsEmptyOrZero) {
  SpoilEveryVariable();
  RunProgram([&] {
#define APP_VARIABLE(type, name, start) EXPECT_EQ(name, start) << #name;
#define APP_SKIN_VARIABLE(type, name, start) \
  if (!FilledByTheModulesStart(&name)) {     \
    EXPECT_EQ(name, start) << #name;         \
  }
#define APP_LOADER_THREAD(name) EXPECT_FALSE(name.Running()) << #name;
#define APP_OBJECT(type, name, start) ExpectMadeAfresh(name, #name);
#include "app/globals.def"
    // The skinned-window module's start-up filled its two, after the zero
    // start values.
    EXPECT_NE(g_gdiplusToken, 0);
    EXPECT_EQ(g_frameDimensionTime, std::string("\x6D\xBD\xED\x6A\xB5\x3F\x8A\x41\x83\xA6"
                                                "\x7F\x45\x22\x9D\xC8\x72",
                                                16));
  });
}

TEST(ProgramStart, AStartWindowThatCannotBeBuiltIsTheFatalReport) {
  fw::Headless h;
  h.FailNextLoad(kMainWindow);
  fw::ProgramEnded end = h.Run(&ProgramStart);
  EXPECT_TRUE(end.fatal);
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(Utf8(end.fatalMessage), "载入启动窗口失败");
  EXPECT_EQ(h.ExitRoutineRuns(), 0);
}

// Every road out of the program: exit code 0, the exit routine once, loader
// threads stopped and joined before the arrays they read are released, and
// every text and array released.
struct ExitRoad {
  const char* name;
  std::function<void(fw::Headless&, app::testing::Prompts&)> leave;
  friend void PrintTo(const ExitRoad& road, std::ostream* os) { *os << road.name; }
};

class ExitRoadTest : public ProgramTest, public ::testing::WithParamInterface<ExitRoad> {};

TEST_P(ExitRoadTest, EndsWithCodeZeroAfterTheExitRoutineRanOnce) {
  std::atomic<int> tableSizeSeenAtStop{-1};
  bool pastTheExit = false;
  h.Then([&] {
#define APP_VARIABLE(type, name, start) HoldSomething(name);
#define APP_SKIN_VARIABLE(type, name, start) HoldSomething(name);
#include "app/globals.def"
    g_skillNameTable.Append("<a_name>A");
    // A loader that reads the name table until it is asked to stop.
    ASSERT_TRUE(g_atfighterLoaderThread.Start([&](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      tableSizeSeenAtStop = g_skillNameTable.Size();
    }));
    GetParam().leave(h, prompts);
    pastTheExit = true;
  });

  fw::ProgramEnded end = h.Run(&ProgramStart);

  EXPECT_FALSE(end.fatal) << Utf8(end.fatalMessage);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(h.ExitRoutineRuns(), 1);
  EXPECT_FALSE(pastTheExit);
  EXPECT_FALSE(g_atfighterLoaderThread.Running());
  EXPECT_EQ(tableSizeSeenAtStop, 2);
#define APP_VARIABLE(type, name, start) ExpectReleased(name, #name);
#define APP_SKIN_VARIABLE(type, name, start) ExpectReleased(name, #name);
#define APP_OBJECT(type, name, start) EXPECT_EQ(name, nullptr) << #name;
#include "app/globals.def"
}

INSTANTIATE_TEST_SUITE_P(
    Program, ExitRoadTest,
    ::testing::Values(ExitRoad{"CloseButton",
                               [](fw::Headless& h, app::testing::Prompts&) {
                                 h.Click(kMainWindow, "关闭按钮");
                               }},
                      ExitRoad{"SystemClose", [](fw::Headless& h,
                                                 app::testing::Prompts&) { h.Close(kMainWindow); }},
                      // A handler that ends the program while a prompt box waits.
                      ExitRoad{"FromInsideAPrompt",
                               [](fw::Headless&, app::testing::Prompts& prompts) {
                                 prompts.During([] { OnCloseButtonClicked(); });
                                 ShowPromptBox({}, platform::Gbk("提示"), {}, false);
                               }},
                      // A handler that ends the program while it waits in a delay.
                      ExitRoad{"FromInsideADelay",
                               [](fw::Headless& h, app::testing::Prompts&) {
                                 h.Then([] { OnCloseButtonClicked(); }, 50);
                                 DelayWithMessages(1000);
                               }}),
    [](const ::testing::TestParamInfo<ExitRoad>& road) { return std::string(road.param.name); });

// On a screen without a font for Chinese text, where every text of the
// editor is empty boxes, the user is told so once, at start, on standard
// error and in one prompt, in Latin letters that need no such font, naming
// the Debian package that brings one; with such a font nothing is said.
class ChineseFontTest : public ProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChineseFontTest, AMissingOneIsToldOnceAtStart) {
  const bool present = GetParam();
  h.SetChineseFont(present);
  if (!present) prompts.Ok();
  test_output::StandardErrorText standardError;
  // The user's first step runs in the first wait, that of the prompt.
  RunProgram([] {
    while (prompt_window::window->IsLoaded()) DelayWithMessages(10);
  });
  std::vector<std::string> told;
  for (const std::string& line : standardError.Lines()) {
    if (line.find("font") != std::string::npos) told.push_back(line);
  }
  if (present) {
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(told.empty());
    return;
  }
  ASSERT_EQ(prompts.Shown().size(), 1u);
  const app::testing::ShownPrompt& shown = prompts.Shown().front();
  EXPECT_EQ(shown.lines, (std::array<std::string, 3>{
                             "No font for Chinese text was found:", "install the Debian package",
                             "fonts-wqy-zenhei and start again."}));
  EXPECT_EQ(shown.buttonMode, 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told.front().find("apt install fonts-wqy-zenhei"), std::string::npos) << told.front();
  for (const std::string& text : {told.front(), shown.gbk[0] + shown.gbk[1] + shown.gbk[2]}) {
    for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Program, ChineseFontTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& present) {
                           return std::string(present.param ? "Installed" : "Missing");
                         });

TEST_F(ProgramTest, TheCloseButtonIsBoundToTheExitRoad) {
  fw::ProgramEnded end = RunProgram([] {});
  EXPECT_FALSE(end.fatal) << Utf8(end.fatalMessage);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(h.ExitRoutineRuns(), 1);
}

TEST(DelayWithMessages, WaitsTheAmountInItsUnitAndNoLess) {
  struct Case {
    std::int64_t amount;
    int unit;
    std::int64_t ms;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{250, 0, 250}, Case{2, 1, 2'000}, Case{3, 2, 180'000},
                        Case{1, 3, 3'600'000}}) {
    fw::Headless h;
    std::int64_t waited = -1;
    h.Run([&] {
      std::int64_t start = h.NowMs();
      EXPECT_TRUE(DelayWithMessages(c.amount, c.unit));
      waited = h.NowMs() - start;
      return 0;
    });
    EXPECT_EQ(waited, c.ms) << c.amount << " in unit " << c.unit;
  }
}

}  // namespace
}  // namespace app_test
