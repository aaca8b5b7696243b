// What a user of a desktop program expects of the editor on a desktop of
// the test's own (Xvfb with openbox), used by the hand of desktop_hand.h:
// the prompt's figure, a screen smaller than the window, a desktop without
// a Chinese font.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/prompt.h"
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

// ---- The prompt's figure ------------------------------------------------------

// What the X server holds of a window, asked on a connection of its own.
class XServer {
 public:
  XServer() : c_(xcb_connect(nullptr, nullptr)) {}
  ~XServer() { xcb_disconnect(c_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The names of the atoms that a property of type ATOM lists.
  std::vector<std::string> Atoms(xcb_window_t window, const char* property) {
    std::vector<std::string> names;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, Atom(property), XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply != nullptr && reply->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
        xcb_get_atom_name_reply_t* name =
            xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atoms[i]), nullptr);
        if (name != nullptr) {
          names.emplace_back(xcb_get_atom_name_name(name),
                             static_cast<std::size_t>(xcb_get_atom_name_name_length(name)));
        }
        std::free(name);
      }
    }
    std::free(reply);
    return names;
  }
  xcb_window_t TransientFor(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t parent = XCB_WINDOW_NONE;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
      parent = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return parent;
  }
  // Whether the window is on the screen (mapped, with its parents).
  bool Viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  xcb_connection_t* c_;
};

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The native window of a loaded window of the editor (GUI thread).
xcb_window_t NativeOf(const char* window) {
  QWidget* w = Win(window);
  return w != nullptr ? static_cast<xcb_window_t>(w->winId()) : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether the prompt box stands open with `message` and its figure shows
// beside it (GUI thread).
std::function<bool()> ThePromptShows(const char* message) {
  return [message] {
    QWidget* figure =
        fw::GetWindow("PromptBackdropWindow").IsLoaded() ? Win("PromptBackdropWindow") : nullptr;
    return PromptStandsOpen() && W<QLabel>("PromptWindow", "第二行")->text() == Q(message) &&
           figure != nullptr && figure->isVisible();
  };
}

struct FigureCase {
  const char* name;
  int promptsBefore;  // prompts answered right before, whose figure this one takes over
};

void PrintTo(const FigureCase& c, std::ostream* os) {
  *os << c.name;
}

class PromptFigure : public Desktop, public ::testing::WithParamInterface<FigureCase> {};

// The figure beside a prompt box belongs to the box: the window manager
// minimises and restores it with the editor that owns the box, it is no
// window of its own in the taskbar, the pager or the window switcher, and
// so it stays when a box shown right after another takes it over.
TEST_P(PromptFigure, GoesAndComesWithTheEditorAndIsNoWindowOfItsOwn) {
  const int before = GetParam().promptsBefore;
  EXPECT_EXIT(
      RunEditorWithHand([before] {
        fw::PostToGui([before] {
          for (int i = 0; i < before; ++i) app::ShowPromptBox({}, Gbk("前一个"), {}, false);
          app::ShowPromptBox({}, Gbk("这一个"), {}, false);
        });
        for (int i = 0; i < before; ++i) {
          CHILD_CHECK(WaitOnGui(ThePromptShows("前一个")));
          ClickAtCentre("PromptWindow", "确定按钮2");
        }
        CHILD_CHECK(WaitOnGui(ThePromptShows("这一个")));
        const xcb_window_t main = OnGui([] { return NativeOf("MainWindow"); });
        const xcb_window_t box = OnGui([] { return NativeOf("PromptWindow"); });
        const xcb_window_t figure = OnGui([] { return NativeOf("PromptBackdropWindow"); });
        XServer x;
        CHILD_CHECK(x.TransientFor(figure) == box);
        const std::vector<std::string> states = x.Atoms(figure, "_NET_WM_STATE");
        CHILD_CHECK(Has(states, "_NET_WM_STATE_SKIP_TASKBAR"));
        CHILD_CHECK(Has(states, "_NET_WM_STATE_SKIP_PAGER"));
        CHILD_CHECK(!Has(x.Atoms(figure, "WM_PROTOCOLS"), "WM_TAKE_FOCUS"));
        // The editor itself keeps its taskbar entry.
        CHILD_CHECK(!Has(x.Atoms(main, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));

        // The window switcher, as openbox shows it while Alt is held.
        Xdo({"keydown", "alt", "key", "Tab"});
        Pause(500);
        OnGui([] {
          LeavePicture(WholeScreen(), "figure_and_the_window_switcher", __LINE__);
          return 0;
        });
        Xdo({"keyup", "alt"});

        Xdo({"windowminimize", std::to_string(main)});
        CHILD_CHECK(WaitOnGuiSteady(
            [&] { return !x.Viewable(main) && !x.Viewable(box) && !x.Viewable(figure); }));
        // Nothing of the editor is left on the screen.
        OnGui([] {
          const QImage screen = WholeScreen();
          CHILD_CHECK(Blank(screen));
          screen.save(QStringLiteral(SE_SCREENSHOT_DIR "/figure_with_the_editor_minimised.png"));
          return 0;
        });
        Xdo({"windowactivate", std::to_string(main)});
        CHILD_CHECK(WaitOnGuiSteady(
            [&] { return x.Viewable(main) && x.Viewable(box) && x.Viewable(figure); }));
        CHILD_CHECK(WaitOnGui(ThePromptShows("这一个")));
        // Away first: a move to where the pointer is already (the OK
        // button of the prompt before) waits for a motion that never comes.
        MoveTo(1, 1);
        ClickAtCentre("PromptWindow", "确定按钮2");
        CHILD_CHECK(WaitOnGui([] { return !fw::GetWindow("PromptBackdropWindow").IsLoaded(); }));
      }),
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PromptFigure,
                         ::testing::Values(FigureCase{"AFirstPrompt", 0},
                                           FigureCase{"APromptRightAfterAnother", 1}),
                         [](const ::testing::TestParamInfo<FigureCase>& p) {
                           return std::string(p.param.name);
                         });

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
