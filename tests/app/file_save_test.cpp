// 保存文件按钮 as the user meets it: the script box saved as UTF-8 to the
// path in 路径编辑框, refusals, and the old file kept whole when a save
// fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/globals.h"
#include "app/units.h"
#include "engine/text.h"
#include "framework/runtime.h"
#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/gbk.h"
#include "tests/app/read_session.h"
#include "tests/test_names.h"

namespace read_test {
namespace {

using namespace app;
using platform::Gbk;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

class SaveFile : public ReadSession {
 protected:
  SaveFile() {
    std::string templ = (fs::temp_directory_path() / "se-savefile-XXXXXX").string();
    EXPECT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
  }
  ~SaveFile() override {
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  std::string Path(const std::string& utf8) const {
    return platform::Utf8ToGbk((root_ / utf8).string());
  }
  std::string Read(const std::string& utf8) const {
    std::ifstream in(root_ / utf8, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The box holds `script` (GBK) and the path box `path`, as after a pick
  // of a skill in the list, which also enables the button.
  void Prepare(std::string_view script, const std::string& path) {
    EXPECT_TRUE(Paste(script));
    EXPECT_TRUE(h.Type(kMainWindow, "路径编辑框", path));
    main_window::保存文件按钮->Enable();
  }
  fs::path root_;
};

TEST_F(SaveFile, WritesUtf8WithNothingAfterTheText) {
  Run([&] {
    using namespace main_window;
    const std::string script = Gbk("[name]\r\n`崩嶽斩`\t\r\n");
    { std::ofstream(root_ / "技能.skl") << "[name]\r\n`old`\t\r\n"; }
    Prepare(script, Path("技能.skl"));
    bool checked = false;
    h.Then(
        [&] {
          checked = true;
          EXPECT_EQ(Text(保存文件按钮), "√√√");
          EXPECT_TRUE(保存文件按钮->Disabled());
          EXPECT_FALSE(h.Click(kMainWindow, "读取按钮"));
          EXPECT_THAT(h.Log().back(), ::testing::StartsWith("sound"));
        },
        500);
    EXPECT_THAT(Click("保存文件按钮"), ElementsAre());
    EXPECT_TRUE(checked);
    EXPECT_EQ(Read("技能.skl"), "[name]\r\n`崩嶽斩`\t\r\n");  // UTF-8, no BOM, no zero byte
    EXPECT_EQ(ConvertUtf8ToGbk(Read("技能.skl")), script);
    EXPECT_EQ(Text(保存文件按钮), "保存文件");
    EXPECT_FALSE(保存文件按钮->Disabled());
  });
}

// An empty box is never written over a file: not by a save of the box
// emptied by hand, and not after 清空, which leaves the box naming no file,
// so that a script pasted next cannot be saved over the file either.
TEST_F(SaveFile, NothingIsSavedFromAnEmptyOrClearedBox) {
  Run([&] {
    using namespace main_window;
    { std::ofstream(root_ / "skill.skl") << "old"; }
    Prepare("", Path("skill.skl"));
    EXPECT_THAT(Click("保存文件按钮", 1), ElementsAre("脚本框是空的，请先放入技能数据再保存！"));
    EXPECT_EQ(Text(保存文件按钮), "保存文件");
    EXPECT_FALSE(保存文件按钮->Disabled());

    Prepare(Fixture("both_copies", "PT"), Path("skill.skl"));
    g_scriptFilePath = (root_ / "skill.skl").string();  // as a pick leaves it
    EXPECT_TRUE(Click("清空按钮").empty());
    EXPECT_EQ(Text(路径编辑框), "*");
    EXPECT_TRUE(保存文件按钮->Disabled());
    EXPECT_EQ(g_scriptFilePath, "");
    // Another skill pasted, read and released: the path box names no file,
    // so the button stays disabled; the save would have nowhere to write.
    PasteAndRead(Fixture("static_one_block", "PT"), 1);
    Click("读取按钮");
    EXPECT_TRUE(保存文件按钮->Disabled());
    EXPECT_FALSE(h.Click(kMainWindow, "保存文件按钮"));
    保存文件按钮->Enable();  // the handler refuses on its own as well
    EXPECT_THAT(Click("保存文件按钮", 1), ElementsAre("保存失败！"));
    EXPECT_EQ(Read("skill.skl"), "old");
  });
}

// 保存文件按钮 is usable only while the path box names a file: emptied or
// set to "*" by the user, it disables the button, and a read and release
// (as after every write) leave it disabled; a path there leaves it as it
// was.
TEST_F(SaveFile, TheButtonIsUsableOnlyWhileThePathBoxNamesAFile) {
  struct Case {
    const char* label;
    std::string path;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"a file", Path("skill.skl"), true},
      {"the start's \"*\"", "*", false},
      {"nothing", "", false},
  };
  Run([&] {
    using namespace main_window;
    for (const Case& c : cases) {
      Prepare(Fixture("static_one_block", "PT"), Path("skill.skl"));
      ASSERT_TRUE(h.Type(kMainWindow, "路径编辑框", c.path));
      EXPECT_EQ(!保存文件按钮->Disabled(), c.usable) << c.label;
      PasteAndRead(Fixture("static_one_block", "PT"), 1);
      EXPECT_TRUE(保存文件按钮->Disabled()) << c.label;
      Click("读取按钮");
      EXPECT_EQ(!保存文件按钮->Disabled(), c.usable) << c.label;
    }
  });
}

// A script pasted, read and released is saved where the user types: the
// button follows the path box, enabled while it names a file and the
// script box is unlocked, and the save asks and refuses as for any path.
TEST_F(SaveFile, APathTypedForAPastedScriptCanBeSavedTo) {
  struct Case {
    const char* label;
    std::string path;
    bool usable;
    std::vector<std::string> shown;  // the messages of the save, answered 确定
    const char* written = nullptr;   // the file the save writes
  };
  const std::vector<Case> cases = {
      {"a new file", Path("new.skl"), true, {"此文件不存在，保存将新建这个文件！"}, "new.skl"},
      {"another skill's file",
       Path("other.skl"),
       true,
       {"编辑框中的脚本是另一个技能！"},
       "other.skl"},
      {"a relative path", "skill/new.skl", true, {"保存失败！"}},
      {"the start's \"*\"", "*", false, {}},
      {"nothing", "", false, {}},
  };
  const std::string script = Fixture("static_one_block", "PT");
  Run([&] {
    using namespace main_window;
    for (const Case& c : cases) {
      { std::ofstream(root_ / "other.skl") << platform::GbkToUtf8(Fixture("both_copies", "PT")); }
      PasteAndRead(script, 1);
      ASSERT_TRUE(h.Type(kMainWindow, "路径编辑框", Path("new.skl")));
      EXPECT_TRUE(保存文件按钮->Disabled()) << c.label << ": a skill is held";
      ASSERT_TRUE(h.Type(kMainWindow, "路径编辑框", "*"));
      Click("读取按钮");
      EXPECT_TRUE(保存文件按钮->Disabled()) << c.label << ": no file named yet";
      ASSERT_TRUE(h.Type(kMainWindow, "路径编辑框", c.path));
      EXPECT_EQ(!保存文件按钮->Disabled(), c.usable) << c.label;
      if (!c.usable) continue;
      EXPECT_EQ(Click("保存文件按钮", c.shown.size()), c.shown) << c.label;
      if (c.written != nullptr) {
        EXPECT_EQ(Read(c.written), platform::GbkToUtf8(script)) << c.label;
        fs::remove(root_ / c.written);
      }
    }
    EXPECT_FALSE(fs::exists(root_ / "skill"));
  });
}

TEST_F(SaveFile, RefusedWhileASkillIsHeld) {
  Run([&] {
    { std::ofstream(root_ / "skill.skl") << "old"; }
    Prepare(Fixture("both_copies", "PT"), Path("skill.skl"));
    Click("读取按钮");
    main_window::保存文件按钮->Enable();  // the handler refuses on its own as well
    EXPECT_THAT(Click("保存文件按钮", 1), ElementsAre("技能修改状态下，无法保存！"));
    EXPECT_EQ(Read("skill.skl"), "old");
  });
}

class SaveFileFails : public SaveFile, public ::testing::WithParamInterface<const char*> {};

// The cause that a failed save shows above "保存失败！" for a path of the
// cases below.
std::string CauseShownFor(const std::string& where) {
  if (where == "/closed/new.skl" || where == "/locked.skl") return "文件或它所在的文件夹是只读的！";
  if (where == "/missing/skill.skl") return "文件所在的文件夹不存在！";
  if (where == "/half.skl") return "磁盘空间不足！";
  return "路径编辑框中不是有效的文件名！";
}

// A failed save says so, with its cause, and leaves the old file whole.
TEST_P(SaveFileFails, SaysSoAndKeepsTheOldFile) {
  const std::string where = GetParam();
  Run([&] {
    fs::create_directory(root_ / "closed");
    {
      std::ofstream(root_ / "closed/skill.skl") << "old";
      std::ofstream(root_ / "locked.skl") << "old";
    }
    fs::permissions(root_ / "closed", fs::perms(0555));
    fs::permissions(root_ / "locked.skl", fs::perms(0444));
    std::string path = where;
    if (where.starts_with("/")) path = Path(where.substr(1));
    Prepare(Gbk("[name]\r\n"), path);

    // The file service fails half way through the write.
    struct HalfWrite : platform::FileOps {
      long Write(int fd, const char* data, std::size_t size) override {
        if (done) {
          errno = ENOSPC;
          return -1;
        }
        done = true;
        return FileOps::Write(fd, data, size / 2);
      }
      bool done = false;
    } halfWrite;
    platform::FileOps* previous = platform::SetFileOps(&halfWrite);
    // A new file is made only once the user has said so.
    const bool creates = where == "/half.skl";
    EXPECT_EQ(Click("保存文件按钮", creates ? 2 : 1).back(), "保存失败！");
    platform::SetFileOps(previous);
    EXPECT_THAT(prompts.Shown().back().lines,
                ElementsAre(CauseShownFor(where), "保存失败！",
                            "文件未改动，脚本仍在编辑框，可重新保存或复制"));
    EXPECT_EQ(prompts.Shown().back().buttonMode, 1);
    EXPECT_EQ(Read("closed/skill.skl"), "old");
    EXPECT_EQ(Read("locked.skl"), "old");
    // No file was created and no temporary one left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "closed"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
    EXPECT_EQ(Text(main_window::保存文件按钮), "保存文件");
    EXPECT_FALSE(main_window::保存文件按钮->Disabled());
  });
}

// "/x" names x in the scratch folder.
INSTANTIATE_TEST_SUITE_P(Paths, SaveFileFails,
                         ::testing::Values("", "*", "skill.skl", "/closed", "/closed/new.skl",
                                           "/missing/skill.skl", "/locked.skl", "/half.skl"),
                         test_names::Text());

// Where the path box leads: a long name, a link and a file in a folder
// that takes no new file are saved there; a path that names no file, as
// the read would take it, is refused and nothing is written anywhere.
TEST_F(SaveFile, SavesWhereThePathLeadsAndRefusesANameThatNamesNothing) {
  const std::string longName = std::string(236, 'a') + ".skl";
  struct Case {
    const char* label;
    std::string path;
    const char* saved;          // the file that takes the text; nullptr: refused
    std::size_t questions = 0;  // a new file is made only once the user has said so
  };
  std::vector<Case> cases = {
      {"a 240-byte name", Path(longName), longName.c_str()},
      {"a link to a missing file", Path("link.skl"), "real.skl", 1},
      {"a file in a folder that takes no new file", Path("closed/skill.skl"), "closed/skill.skl"},
      {"a zero byte", Path("old.skl") + std::string(1, '\0') + "x", nullptr},
      {"a lead byte alone", Path("old.skl") + "\x81", nullptr},
  };
  Run([&] {
    fs::create_directory(root_ / "closed");
    {
      std::ofstream(root_ / "closed/skill.skl") << "old";
      std::ofstream(root_ / "old.skl") << "old";
      std::ofstream(root_ / longName) << "old";
    }
    fs::create_symlink("real.skl", root_ / "link.skl");
    fs::permissions(root_ / "closed", fs::perms(0555));
    for (const Case& c : cases) {
      Prepare(Gbk("[name]\r\n技能\r\n"), c.path);
      if (c.saved == nullptr) {
        EXPECT_THAT(Click("保存文件按钮", 1), ElementsAre("保存失败！")) << c.label;
        continue;
      }
      EXPECT_EQ(Click("保存文件按钮", c.questions).size(), c.questions) << c.label;
      EXPECT_EQ(Read(c.saved), "[name]\r\n技能\r\n") << c.label;
    }
    EXPECT_TRUE(fs::is_symlink(root_ / "link.skl"));
    EXPECT_EQ(Read("old.skl"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 5);
  });
}

// The questions of a save, each answered both ways: another program
// changed the file since the editor read it, the box holds another form or
// another skill than the file, or no file stands where the save would
// write. 取消 leaves every file, the box and the path box as they were; 确定
// writes the box's text, after which the editor's own next save asks
// nothing.
class SaveQuestion : public SaveFile,
                     public ::testing::WithParamInterface<std::tuple<std::size_t, int>> {
 public:
  // What the test does between the drop and the save.
  struct Case {
    const char* label;
    std::function<void(SaveQuestion&)> act;
    std::array<std::string, 3> asked;  // the question's lines, UTF-8
    const char* written;               // the file a 确定 writes
  };
  static std::vector<Case> Cases();

 protected:
  void WriteFile(const std::string& utf8Name, const std::string& bytes) const {
    std::ofstream(root_ / utf8Name, std::ios::binary) << bytes;
  }
  // The files of the scratch folder with their bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(root_)) {
      files[e.path().filename()] = Read(e.path().filename());
    }
    return files;
  }
  // The skill file dropped on the box, read and released: the box holds
  // its text, the path box its path, and the editor has seen the file.
  void DropAndRelease() {
    WriteFile("skill.skl", platform::GbkToUtf8(original_));
    EXPECT_THAT(Drop({Path("skill.skl")}, 0), ElementsAre());
    Click("读取按钮");
    EXPECT_FALSE(main_window::编辑框1->Disabled());
    EXPECT_TRUE(Paste(edited_));
  }
  const std::string original_ = Fixture("both_copies", "PT");
  // An edit of the same skill in the same form.
  const std::string edited_ = original_ + "\r\n";
};

constexpr std::int64_t kHourNs = 3'600'000'000'000;

// The file of a script (GBK) with one digit of its level values changed:
// another version of the same size.
std::string OtherVersion(const std::string& script) {
  std::string other = platform::GbkToUtf8(script);
  const std::size_t digit = other.find_first_of("0123456789", other.find("[level info]"));
  other[digit] = other[digit] == '1' ? '2' : '1';
  return other;
}

std::vector<SaveQuestion::Case> SaveQuestion::Cases() {
  const std::string changed = "此文件已被其他程序修改过！";
  const std::string overwrite = "确定用编辑框中的脚本覆盖它吗？";
  const std::string create = "此文件不存在，保存将新建这个文件！";
  const std::string createQuestion = "确定新建文件吗？";
  return {
      {"rewritten by another program",
       [](SaveQuestion& t) {
         t.WriteFile("skill.skl", platform::GbkToUtf8(t.original_) + "[other]\t\r\n");
       },
       {"skill.skl", changed, overwrite},
       "skill.skl"},
      {"rewritten with its size and time kept",
       [](SaveQuestion& t) {
         const fs::file_time_type time = fs::last_write_time(t.root_ / "skill.skl");
         t.WriteFile("skill.skl", OtherVersion(t.original_));
         fs::last_write_time(t.root_ / "skill.skl", time);
       },
       {"skill.skl", changed, overwrite},
       "skill.skl"},
      {"another version copied over it long after it was read, with its size and time kept",
       [](SaveQuestion& t) {
         g_scriptFileSeen.stamp.takenNs += kHourNs;
         const fs::file_time_type time = fs::last_write_time(t.root_ / "skill.skl");
         t.WriteFile("skill.skl", OtherVersion(t.original_));
         fs::last_write_time(t.root_ / "skill.skl", time);
       },
       {"skill.skl", changed, overwrite},
       "skill.skl"},
      {"another skill's SP script pasted over the whole box",
       [](SaveQuestion& t) { EXPECT_TRUE(t.Paste(Fixture("both_copies", "SP"))); },
       {"skill.skl", "编辑框中的脚本与此文件的格式不同！", "确定用它覆盖此文件吗？"},
       "skill.skl"},
      {"another skill pasted over the whole box",
       [](SaveQuestion& t) { EXPECT_TRUE(t.Paste(Fixture("header_all_fields", "PT"))); },
       {"skill.skl", "编辑框中的脚本是另一个技能！", "确定用它覆盖此文件吗？"},
       "skill.skl"},
      {"1500 typed at the end of the path",
       [](SaveQuestion& t) {
         EXPECT_TRUE(t.h.Type(kMainWindow, "路径编辑框", t.Path("skill.skl") + "1500"));
       },
       {"skill.skl1500", create, createQuestion},
       "skill.skl1500"},
      {"the file removed by another program",
       [](SaveQuestion& t) { fs::remove(t.root_ / "skill.skl"); },
       {"skill.skl", create, createQuestion},
       "skill.skl"},
  };
}

TEST_P(SaveQuestion, AsksFirstAndWritesOnlyOnOk) {
  const Case c = Cases()[std::get<0>(GetParam())];
  const int answer = std::get<1>(GetParam());
  {
    Run([&] {
      using namespace main_window;
      DropAndRelease();
      c.act(*this);
      const std::map<std::string, std::string> before = Files();
      const std::string box = 编辑框1->Text();
      const std::string pathBox = 路径编辑框->Text();

      prompts.Answer({answer});
      const std::size_t shown = prompts.Shown().size();
      EXPECT_TRUE(h.Click(kMainWindow, "保存文件按钮"));
      ASSERT_EQ(prompts.Shown().size(), shown + 1);
      EXPECT_THAT(prompts.Shown().back().lines, ElementsAre(c.asked[0], c.asked[1], c.asked[2]));
      EXPECT_EQ(prompts.Shown().back().buttonMode, 2);
      EXPECT_EQ(编辑框1->Text(), box);
      EXPECT_EQ(路径编辑框->Text(), pathBox);
      EXPECT_EQ(Text(保存文件按钮), "保存文件");
      if (answer == 0) {
        EXPECT_EQ(Files(), before);
        return;
      }
      EXPECT_EQ(Read(c.written), platform::GbkToUtf8(box));
      // The editor's own save: the next one asks nothing.
      EXPECT_TRUE(Paste(box + "\r\n"));
      EXPECT_THAT(Click("保存文件按钮"), ElementsAre());
      EXPECT_EQ(Read(c.written), platform::GbkToUtf8(box + "\r\n"));
    });
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestion,
    ::testing::Combine(::testing::Range<std::size_t>(0, SaveQuestion::Cases().size()),
                       ::testing::Values(0, 1)),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, int>>& param) {
      std::string name;
      for (const char ch : std::string(SaveQuestion::Cases()[std::get<0>(param.param)].label)) {
        if (ch == ' ') {
          name += '_';
        } else if (std::isalnum(static_cast<unsigned char>(ch))) {
          name += ch;
        }
      }
      return name + (std::get<1>(param.param) == 1 ? "_Ok" : "_Cancel");
    });

// A save of the editor's own in place that fails part way: the first
// write over the file stops half way, and (`lasting`) every later one
// fails, so that the old bytes cannot be put back either.
class FailingInPlace : public platform::FileOps {
 public:
  explicit FailingInPlace(bool lasting) : lasting_(lasting) {}
  long WriteAt(int fd, const char* data, std::size_t size, std::int64_t offset) override {
    if (writes_++ == 0) {
      FileOps::WriteAt(fd, data, size / 2, offset);
    } else if (!lasting_) {
      return FileOps::WriteAt(fd, data, size, offset);
    }
    errno = EIO;
    return -1;
  }

 private:
  bool lasting_;
  int writes_ = 0;
};

// No question while the file holds the bytes that the editor last read or
// wrote, whatever happened to its stamp: a touch, a checkout of the same
// bytes, or a save of the editor's own that failed in place, with the old
// bytes put back or not.
TEST_F(SaveQuestion, NoQuestionWhileTheFileHoldsWhatTheEditorLeftThere) {
  struct Touch {
    const char* label;
    std::function<void()> act;
  };
  const auto failedSave = [this](bool lasting, const char* third) {
    return [this, lasting, third] {
      fs::permissions(root_, fs::perms(0555));  // written in place
      FailingInPlace ops(lasting);
      platform::FileOps* previous = platform::SetFileOps(&ops);
      EXPECT_THAT(Click("保存文件按钮", 1), ElementsAre("保存失败！"));
      platform::SetFileOps(previous);
      EXPECT_EQ(prompts.Shown().back().lines[2], third);
      fs::permissions(root_, fs::perms(0755));
    };
  };
  const Touch cases[] = {
      {"touched",
       [this] {
         fs::last_write_time(root_ / "skill.skl",
                             fs::file_time_type::clock::now() + std::chrono::seconds(5));
       }},
      {"checked out again with the same bytes",
       [this] {
         WriteFile("checkout.skl", Read("skill.skl"));
         fs::rename(root_ / "checkout.skl", root_ / "skill.skl");
       }},
      {"a save that failed in place and put the old bytes back",
       failedSave(false, "文件未改动，脚本仍在编辑框，可重新保存或复制")},
      {"a save that failed in place and could not put the old bytes back",
       failedSave(true, "文件已被部分改写！脚本仍在编辑框，请重新保存")},
  };
  Run([&] {
    for (const Touch& c : cases) {
      DropAndRelease();
      c.act();
      EXPECT_THAT(Click("保存文件按钮"), ElementsAre()) << c.label;
      EXPECT_EQ(Read("skill.skl"), platform::GbkToUtf8(edited_)) << c.label;
    }
  });
}

// A save keeps the file's line ends and the zero bytes after its text: a
// save with no change writes the bytes the file holds, and a change is
// written with the file's line ends. A file with line ends of both kinds
// is written with CR LF. The script box, and the clipboard, hold CR LF.
TEST_F(SaveQuestion, KeepsTheLineEndsAndTheZeroBytesAfterTheText) {
  const std::string crLf = platform::GbkToUtf8(original_);
  const std::string lf = platform::WithLfLineBreaks(crLf);
  std::string mixed = crLf;
  mixed.erase(mixed.find("\r\n"), 1);
  struct Edge {
    const char* label;
    std::string file;
    bool lfLineEnds;
    std::size_t zeroBytes;
    bool kept;  // a save with no change writes the same bytes
  };
  const Edge cases[] = {
      {"LF line ends", lf, true, 0, true},
      {"CR LF line ends", crLf, false, 0, true},
      {"LF line ends and a zero byte after the text", lf + '\0', true, 1, true},
      {"CR LF line ends and two zero bytes after the text", crLf + std::string(2, '\0'), false, 2,
       true},
      {"CR LF and LF line ends", mixed, false, 0, false},
  };
  Run([&] {
    for (const Edge& c : cases) {
      WriteFile("skill.skl", c.file);
      EXPECT_THAT(Drop({Path("skill.skl")}, 0), ElementsAre()) << c.label;
      Click("读取按钮");
      EXPECT_EQ(main_window::编辑框1->Text(), original_) << c.label;
      EXPECT_THAT(Click("保存文件按钮"), ElementsAre()) << c.label;
      EXPECT_EQ(Read("skill.skl"), c.kept ? c.file : crLf) << c.label;

      EXPECT_THAT(Click("复制按钮", 1), ElementsAre("技能数据已复制！"));
      EXPECT_EQ(fw::ClipboardText(), original_) << c.label;

      EXPECT_TRUE(Paste(edited_));
      EXPECT_THAT(Click("保存文件按钮"), ElementsAre()) << c.label;
      const std::string text = platform::GbkToUtf8(edited_);
      EXPECT_EQ(Read("skill.skl"), (c.lfLineEnds ? platform::WithLfLineBreaks(text) : text) +
                                       std::string(c.zeroBytes, '\0'))
          << c.label;
    }
  });
}

// An edited text of the skill and form the file holds, unchanged on disk
// since the pick, saves at once.
TEST_F(SaveQuestion, AnEditOfTheSameSkillSavesAtOnce) {
  Run([&] {
    DropAndRelease();
    EXPECT_THAT(Click("保存文件按钮"), ElementsAre());
    EXPECT_EQ(Read("skill.skl"), platform::GbkToUtf8(edited_));
  });
}

}  // namespace
}  // namespace read_test
