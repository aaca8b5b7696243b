// What a user of a desktop program expects of the editor on a desktop of
// the test's own (Xvfb with openbox), used by the hand of desktop_hand.h:
// a screen smaller than the window, a desktop without a Chinese font.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "child_program.h"
#include "desktop_hand.h"
#include "desktop_session.h"
#include "framework/runtime.h"
#include "screen_place.h"

namespace {

using namespace gui_test;
namespace fs = std::filesystem;

// The whole screen as the X server shows it.
QImage WholeScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// ---- A screen smaller than the window -------------------------------------------

// A 1920 x 1080 screen at twice the scale: 960 x 540 of the editor's
// pixels, less than its 961 x 597.
class SmallScreen : public Desktop {
 protected:
  SmallScreen() : Desktop(1920, 1080) {}
};

// The editor does not fit: it stands at the screen's top-left corner, its
// caption bar on the screen, where the hand drags it by its title and
// closes it with its close button.
TEST_F(SmallScreen, TheEditorStandsWithItsCaptionBarOnTheScreen) {
  EXPECT_EXIT(
      {
        ::setenv("QT_SCALE_FACTOR", "2", 1);
        RunEditorWithHand([] {
          CHILD_CHECK(OnGui([] { return Win("MainWindow")->devicePixelRatioF(); }) == 2.0);
          const QRect start = OnGui([] { return OnTheScreen("MainWindow"); });
          CHILD_CHECK(start.topLeft() == QPoint(0, 0));
          OnGui([] {
            LeavePicture(WholeScreen(), "small_screen_editor", __LINE__);
            return 0;
          });
          // Dragged down by its title (24 of the editor's pixels high, 48 of the
          // screen's).
          MoveTo(start.left() + 600, start.top() + 24);
          LeftButton(true);
          Pause(100);
          for (int step = 1; step <= 4; ++step) {
            MoveTo(start.left() + 600, start.top() + 24 + 25 * step);
            Pause(50);
          }
          LeftButton(false);
          CHILD_CHECK(WaitOnGuiSteady([] {
            const fw::Window& main = fw::GetWindow("MainWindow");
            return main.Left() == 0 && main.Top() == 50;
          }));
          if (!Failures().empty()) return;
          // The close button (929, 0, 24 x 24) ends the program.
          const QRect moved = OnGui([] { return OnTheScreen("MainWindow"); });
          ClickAt(moved.left() + 2 * 941, moved.top() + 24);
          CHILD_CHECK(WaitOnGui([] { return false; }, 5000));
        });
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- No Chinese font ------------------------------------------------------------

// A font folder of its own for fontconfig, holding Latin fonts only (those
// of this machine's DejaVu Sans, when it has them), and the configuration
// that names it alone.
class LatinFontsOnly {
 public:
  LatinFontsOnly()
      : folder_(fs::temp_directory_path() / ("se_fonts_" + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / "fonts");
    std::error_code ignored;
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
      fs::copy_file(fs::path("/usr/share/fonts/truetype/dejavu") / font, folder_ / "fonts" / font,
                    ignored);
    }
    std::ofstream(config()) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>"
                            << (folder_ / "fonts").string() << "</dir>\n  <cachedir>"
                            << (folder_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
  }
  ~LatinFontsOnly() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  LatinFontsOnly(const LatinFontsOnly&) = delete;
  LatinFontsOnly& operator=(const LatinFontsOnly&) = delete;

  fs::path config() const { return folder_ / "fonts.conf"; }

 private:
  fs::path folder_;
};

// Without a font for Chinese text every text of the editor is empty boxes:
// at start it says so on standard error and in its prompt box, in Latin
// letters that the fonts there show, naming the package that brings one;
// answered, the editor goes on.
TEST_F(Desktop, WithoutAChineseFontTheEditorSaysSoInLettersThatShow) {
  const LatinFontsOnly fonts;
  const std::string config = fonts.config().string();
  EXPECT_EXIT(
      {
        ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
        RunEditorWithHand(
            [] {
              const QStringList lines = OnGui([] {
                QStringList shown;
                for (const char* line : {"第一行", "第二行", "第三行"}) {
                  auto* label = W<QLabel>("PromptWindow", line);
                  shown << label->text();
                  const QFontMetrics metrics(label->font());
                  for (const QChar c : label->text()) CHILD_CHECK(metrics.inFont(c));
                }
                LeavePicture(WholeScreen(), "no_chinese_font", __LINE__);
                return shown;
              });
              CHILD_CHECK(lines == QStringList({"No font for Chinese text was found:",
                                                "install the Debian package",
                                                "fonts-wqy-zenhei and start again."}));
              ClickAtCentre("PromptWindow", "确定按钮2");
              CHILD_CHECK(WaitOnGui([] { return !fw::GetWindow("PromptWindow").IsLoaded(); }));
              // Said once: the editor stands, with no prompt over it.
              CHILD_CHECK(WaitOnGuiSteady([] {
                return TheEditorStandsOnTheDesktop() && !fw::GetWindow("PromptWindow").IsLoaded();
              }));
            },
            PromptStandsOpen);
      },
      ::testing::ExitedWithCode(0), "apt install fonts-wqy-zenhei");
}

}  // namespace
