// Saving by replacement on a scratch folder: what is refused, what is kept,
// and a save that fails part way.
#include "platform/file_save.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "se-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
  }
  void TearDown() override {
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  std::string Path(const std::string& utf8) const { return (root_ / utf8).string(); }
  void Write(const std::string& utf8, const std::string& bytes) const {
    std::ofstream(root_ / utf8, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& utf8) const {
    std::ifstream in(root_ / utf8, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The owner, group and permission bits of a file.
  std::tuple<uid_t, gid_t, unsigned> OwnerGroupMode(const std::string& utf8) const {
    struct stat st {};
    EXPECT_EQ(::stat(Path(utf8).c_str(), &st), 0) << utf8;
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
  }
  // Every entry of the scratch folder (temporary files would show here).
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path root_;
};

TEST_F(FileSave, ReplacesTheContentAndKeepsThePermissions) {
  Write("技能.skl", "old old old");
  fs::permissions(root_ / "技能.skl", fs::perms(0640));
  ASSERT_TRUE(ReplaceFileContents(Path("技能.skl"), "new"));
  EXPECT_EQ(Read("技能.skl"), "new");
  EXPECT_EQ(fs::status(root_ / "技能.skl").permissions(), fs::perms(0640));
  EXPECT_EQ(Entries(), std::vector<std::string>{"技能.skl"});
  // A new file, and an empty content.
  ASSERT_TRUE(ReplaceFileContents(Path("new.skl"), ""));
  EXPECT_TRUE(fs::exists(root_ / "new.skl"));
  EXPECT_EQ(fs::file_size(root_ / "new.skl"), 0u);
}

// A save that is not to create a file writes nothing where none stands,
// and says so only where it could have made one.
TEST_F(FileSave, ASaveThatMayNotCreateWritesOnlyOverAFileThatStands) {
  Write("skill.skl", "old");
  fs::create_symlink("gone.skl", root_ / "dangling.skl");
  EXPECT_TRUE(ReplaceFileContents(Path("skill.skl"), "new", false));
  EXPECT_EQ(Read("skill.skl"), "new");
  for (const char* name : {"skill.skl1500", "dangling.skl"}) {
    const SaveOutcome outcome = ReplaceFileContents(Path(name), "new", false);
    EXPECT_FALSE(outcome.saved) << name;
    EXPECT_TRUE(outcome.wouldCreate) << name;
    EXPECT_EQ(outcome.fault, SaveFault::kNone) << name;
  }
  const SaveOutcome missingFolder = ReplaceFileContents(Path("missing/skill.skl"), "new", false);
  EXPECT_FALSE(missingFolder.wouldCreate);
  EXPECT_EQ(missingFolder.fault, SaveFault::kFolderMissing);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling.skl", "skill.skl"}));
}

TEST_F(FileSave, ALinkKeepsPointingAtTheReplacedFile) {
  Write("real.skl", "old");
  fs::create_symlink(root_ / "real.skl", root_ / "link.skl");
  ASSERT_TRUE(ReplaceFileContents(Path("link.skl"), "new"));
  EXPECT_TRUE(fs::is_symlink(root_ / "link.skl"));
  EXPECT_EQ(Read("real.skl"), "new");
}

// Each refusal names its cause, as the user can act on it.
TEST_F(FileSave, RefusesWhatItCannotReplaceAndChangesNothing) {
  Write("locked.skl", "old");
  fs::permissions(root_ / "locked.skl", fs::perms(0444));
  fs::create_directory(root_ / "folder");
  fs::create_directory(root_ / "closed");
  Write("closed/inside.skl", "old");
  fs::permissions(root_ / "closed", fs::perms(0555));
  struct Case {
    std::string path;
    SaveFault fault;
  };
  const Case refused[] = {
      {"", SaveFault::kInvalidName},
      {"*", SaveFault::kInvalidName},
      {"relative/skill.skl", SaveFault::kInvalidName},
      {Path("folder"), SaveFault::kInvalidName},
      {Path("folder") + "/", SaveFault::kInvalidName},
      {Path("missing/skill.skl"), SaveFault::kFolderMissing},
      {Path("locked.skl/skill.skl"), SaveFault::kFolderMissing},
      {Path("locked.skl"), SaveFault::kReadOnly},
      {Path("closed/new.skl"), SaveFault::kReadOnly},
      {Path(std::string(256, 'a') + ".skl"), SaveFault::kInvalidName},
      {"/dev/null", SaveFault::kInvalidName},
      // No name holds a zero byte: the system would take the name only up
      // to it.
      {Path("folder/new.skl") + std::string(1, '\0') + "x", SaveFault::kInvalidName},
      {Path("closed/inside.skl") + std::string(1, '\0'), SaveFault::kInvalidName},
  };
  for (const Case& c : refused) {
    const SaveOutcome outcome = ReplaceFileContents(c.path, "new");
    EXPECT_FALSE(outcome.saved) << c.path;
    EXPECT_EQ(outcome.fault, c.fault) << c.path;
    EXPECT_FALSE(outcome.fileChanged) << c.path;
  }
  EXPECT_EQ(Read("locked.skl"), "old");
  EXPECT_EQ(Read("closed/inside.skl"), "old");
  EXPECT_FALSE(fs::exists(root_ / "closed/new.skl"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"closed", "folder", "locked.skl"}));
  EXPECT_TRUE(fs::is_empty(root_ / "folder"));
}

TEST_F(FileSave, TheTemporaryNameFitsBesideTheLongestNames) {
  for (std::size_t length : {240u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'a') + ".skl";
    Write(name, "old");
    ASSERT_TRUE(ReplaceFileContents(Path(name), "new")) << length;
    EXPECT_EQ(Read(name), "new") << length;
    EXPECT_EQ(Entries(), std::vector<std::string>{name}) << length;
    fs::remove(root_ / name);
  }
  // Cut where a character of a UTF-8 name begins.
  const std::string name = "技" + std::string(251, 'a');
  Write(name, "old");
  ASSERT_TRUE(ReplaceFileContents(Path(name), "new"));
  EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(FileSave, ALinkIsSavedThroughToWhereItLeadsAndStaysALink) {
  fs::create_directory(root_ / "real");
  Write("real/a.skl", "old");
  Write("real/b.skl", "old");
  fs::create_symlink("real/a.skl", root_ / "relative.skl");
  fs::create_symlink(root_ / "relative.skl", root_ / "chain.skl");
  fs::create_symlink("b.skl", root_ / "real/sibling.skl");
  fs::create_symlink("real/new.skl", root_ / "dangling.skl");
  struct Case {
    const char* link;
    const char* target;
  };
  for (const Case& c :
       {Case{"relative.skl", "real/a.skl"}, Case{"chain.skl", "real/a.skl"},
        Case{"real/sibling.skl", "real/b.skl"}, Case{"dangling.skl", "real/new.skl"}}) {
    const std::string content = std::string("saved through ") + c.link;
    ASSERT_TRUE(ReplaceFileContents(Path(c.link), content)) << c.link;
    EXPECT_TRUE(fs::is_symlink(root_ / c.link)) << c.link;
    EXPECT_EQ(Read(c.target), content) << c.link;
  }
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"chain.skl", "dangling.skl", "real", "relative.skl"}));
  // A loop leads nowhere.
  fs::create_symlink("loop2.skl", root_ / "loop1.skl");
  fs::create_symlink("loop1.skl", root_ / "loop2.skl");
  EXPECT_FALSE(ReplaceFileContents(Path("loop1.skl"), "new"));
  EXPECT_TRUE(fs::is_symlink(root_ / "loop1.skl"));
}

// What a save keeps of the file it replaces besides its bytes: every name
// it has (a second name, a hard link, shows the new bytes too), and its
// owner, group and permissions (a process that may give a file any owner
// keeps them on the new file).
TEST_F(FileSave, KeepsEveryNameOwnerGroupAndMode) {
  struct Case {
    const char* label;
    bool secondName;
    uid_t owner;
    gid_t group;
    unsigned mode;
  };
  const bool privileged = ::geteuid() == 0;
  for (const Case& c : {
           Case{"a second name", true, ::geteuid(), ::getegid(), 0640},
           Case{"a second name and another owner", true, 4242, 4343, 0664},
           Case{"another owner and group", false, 4242, 4343, 0604},
       }) {
    if (c.owner != ::geteuid() && !privileged) continue;  // no file of another user to be had
    Write("skill.skl", "old");
    if (c.secondName) fs::create_hard_link(root_ / "skill.skl", root_ / "other name.skl");
    ASSERT_EQ(::chown(Path("skill.skl").c_str(), c.owner, c.group), 0) << c.label;
    ASSERT_EQ(::chmod(Path("skill.skl").c_str(), c.mode), 0) << c.label;
    ASSERT_TRUE(ReplaceFileContents(Path("skill.skl"), "new")) << c.label;
    EXPECT_EQ(Read("skill.skl"), "new") << c.label;
    EXPECT_EQ(OwnerGroupMode("skill.skl"), std::make_tuple(c.owner, c.group, c.mode)) << c.label;
    if (c.secondName) {
      EXPECT_EQ(Read("other name.skl"), "new") << c.label;
      EXPECT_EQ(fs::hard_link_count(root_ / "skill.skl"), 2u) << c.label;
      fs::remove(root_ / "other name.skl");
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"skill.skl"}) << c.label;
  }
}

// Runs `body` in a child process as the user `uid` with the group `gid`
// and the further groups `groups`, and gives its result; nullopt, with
// the reason in `why`, where this process may not switch user.
std::optional<bool> AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                           const std::function<bool()>& body, std::string& why) {
  if (::geteuid() != 0) {
    why = "only a privileged process may switch user";
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
        ::setuid(uid) != 0) {
      ::_exit(77);
    }
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    why = "the user may not be switched here";
    return std::nullopt;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A skill folder shared by a group: the members save each other's files,
// which stay the owner's, in the group, with their permissions, so that
// the owner and the other members can save them again. The saver is user
// 65534; the group 4343; another user 4242.
TEST_F(FileSave, AFileOfAnotherUserInASharedFolderStaysHis) {
  constexpr uid_t kSaver = 65534;
  constexpr gid_t kSaverGroup = 65534;
  constexpr uid_t kOther = 4242;
  constexpr gid_t kShared = 4343;
  struct Case {
    const char* label;
    unsigned folderMode;  // the folder belongs to the shared group
    uid_t owner;
    gid_t group;
    unsigned mode;
    std::vector<gid_t> saverGroups;
  };
  const Case cases[] = {
      {"another member's file, the folder's group given to new files",
       02775,
       kOther,
       kShared,
       0664,
       {kShared}},
      {"another member's file", 0775, kOther, kShared, 0660, {kShared}},
      {"the saver's own file in a group other than the saver's own",
       0775,
       kSaver,
       kShared,
       0640,
       {kShared}},
      {"a file every user may write, of a group the saver is not in",
       0777,
       kOther,
       kOther,
       0666,
       {}},
  };
  for (const Case& c : cases) {
    fs::create_directory(root_ / "shared");
    ASSERT_EQ(::chown(Path("shared").c_str(), 0, kShared), 0);
    ASSERT_EQ(::chmod(Path("shared").c_str(), c.folderMode), 0);
    fs::permissions(root_, fs::perms(0755));
    Write("shared/skill.skl", "old");
    ASSERT_EQ(::chown(Path("shared/skill.skl").c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(Path("shared/skill.skl").c_str(), c.mode), 0);
    std::string why;
    const std::optional<bool> saved = AsUser(
        kSaver, kSaverGroup, c.saverGroups,
        [&] { return ReplaceFileContents(Path("shared/skill.skl"), "new").saved; }, why);
    if (!saved) GTEST_SKIP() << why;
    EXPECT_TRUE(*saved) << c.label;
    EXPECT_EQ(Read("shared/skill.skl"), "new") << c.label;
    EXPECT_EQ(OwnerGroupMode("shared/skill.skl"), std::make_tuple(c.owner, c.group, c.mode))
        << c.label;
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "shared"), fs::directory_iterator()), 1)
        << c.label << ": a copy was left beside the file";
    fs::remove_all(root_ / "shared");
  }
}

// Written over in place in a folder that takes a new file, the whole new
// text stands beside the file until it is written: a crash in the middle
// of the write leaves it there, under a name the skill list does not take
// for a skill file.
TEST_F(FileSave, ACrashWhileWritingInPlaceLeavesTheWholeNewTextBeside) {
  Write("skill.skl", "the old text");
  fs::create_hard_link(root_ / "skill.skl", root_ / "second name.skl");
  const std::string text = "the new text, longer than the old one";
  // The process ends half way through the write over the file.
  class Crash : public FileOps {
   public:
    long WriteAt(int fd, const char* data, std::size_t size, std::int64_t offset) override {
      FileOps::WriteAt(fd, data, size / 2, offset);
      ::_exit(0);
    }
  };
  const pid_t child = ::fork();
  if (child == 0) {
    Crash crash;
    SetFileOps(&crash);
    ReplaceFileContents(Path("skill.skl"), text);
    ::_exit(1);  // the write never came
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> copies;
  for (const std::string& name : Entries()) {
    if (name != "skill.skl" && name != "second name.skl") copies.push_back(name);
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Read(copies[0]), text);
  EXPECT_EQ(ListFiles(root_.string(), "skl"),
            (std::vector<std::string>{"second name.skl", "skill.skl"}));
}

// File operations that fail at one chosen step; a write fails after half
// of the bytes have gone into the temporary file.
class Failing : public FileOps {
 public:
  enum Step { kOpen, kWrite, kSync, kClose, kRename };
  explicit Failing(Step step) : step_(step) {}
  int Open(const std::string& path, int flags, unsigned mode) override {
    return Fail(kOpen) ? -1 : FileOps::Open(path, flags, mode);
  }
  long Write(int fd, const char* data, std::size_t size) override {
    if (step_ != kWrite) return FileOps::Write(fd, data, size);
    if (!halfWritten_) {
      halfWritten_ = true;
      return FileOps::Write(fd, data, size / 2);
    }
    errno = ENOSPC;
    return -1;
  }
  long WriteAt(int fd, const char* data, std::size_t size, std::int64_t offset) override {
    if (step_ != kWrite || halfWritten_) return FileOps::WriteAt(fd, data, size, offset);
    halfWritten_ = true;  // once: putting the old bytes back goes through
    FileOps::WriteAt(fd, data, size / 2, offset);
    errno = ENOSPC;
    return -1;
  }
  int Sync(int fd) override { return Fail(kSync) ? -1 : FileOps::Sync(fd); }
  int Close(int fd) override {
    const int r = FileOps::Close(fd);
    return Fail(kClose) ? -1 : r;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fail(kRename) ? -1 : FileOps::Rename(from, to);
  }

 private:
  bool Fail(Step step) {
    if (step != step_) return false;
    errno = EIO;
    return true;
  }
  Step step_;
  bool halfWritten_ = false;
};

// Creating a new name in the folder is refused as in a folder that only
// looks writable (an immutable one); everything else goes through.
class NoNewNames : public FileOps {
 public:
  int Open(const std::string& path, int flags, unsigned mode) override {
    if ((flags & O_CREAT) != 0) {
      errno = EPERM;
      return -1;
    }
    return FileOps::Open(path, flags, mode);
  }
};

// A folder the user cannot write to takes no temporary file: a file there
// that may be written is written over in place. Its permission bits make
// the folder read-only also for root, so this holds for every user.
TEST_F(FileSave, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  fs::create_directory(root_ / "closed");
  Write("closed/skill.skl", "the old and longer content");
  Write("closed/locked.skl", "old");
  fs::permissions(root_ / "closed/skill.skl", fs::perms(0640));
  fs::permissions(root_ / "closed/locked.skl", fs::perms(0444));
  fs::permissions(root_ / "closed", fs::perms(0555));
  ASSERT_TRUE(ReplaceFileContents(Path("closed/skill.skl"), "new"));
  EXPECT_EQ(Read("closed/skill.skl"), "new");
  EXPECT_EQ(fs::status(root_ / "closed/skill.skl").permissions(), fs::perms(0640));
  EXPECT_FALSE(ReplaceFileContents(Path("closed/locked.skl"), "new"));
  EXPECT_EQ(Read("closed/locked.skl"), "old");
  fs::permissions(root_ / "closed", fs::perms(0755));

  NoNewNames ops;
  FileOps* previous = SetFileOps(&ops);
  Write("skill.skl", "old");
  EXPECT_TRUE(ReplaceFileContents(Path("skill.skl"), "new in place"));
  EXPECT_FALSE(ReplaceFileContents(Path("new.skl"), "new"));
  SetFileOps(previous);
  EXPECT_EQ(Read("skill.skl"), "new in place");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"closed", "skill.skl"}));
  std::vector<std::string> inside;
  for (const auto& e : fs::directory_iterator(root_ / "closed"))
    inside.push_back(e.path().filename());
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"locked.skl", "skill.skl"}));
}

TEST_F(FileSave, AFailureAtAnyStepLeavesTheOldFileWhole) {
  for (Failing::Step step :
       {Failing::kOpen, Failing::kWrite, Failing::kSync, Failing::kClose, Failing::kRename}) {
    Write("skill.skl", "the old content");
    Failing ops(step);
    FileOps* previous = SetFileOps(&ops);
    EXPECT_FALSE(ReplaceFileContents(Path("skill.skl"), "a new and longer content"))
        << "step " << step;
    SetFileOps(previous);
    EXPECT_EQ(Read("skill.skl"), "the old content") << "step " << step;
    EXPECT_EQ(Entries(), std::vector<std::string>{"skill.skl"}) << "step " << step;
  }
}

// Written in place, a failure at any step is reported: the save never
// says it is done.
TEST_F(FileSave, AFailureWhileWritingInPlaceIsReported) {
  fs::create_directory(root_ / "closed");
  for (Failing::Step step : {Failing::kOpen, Failing::kWrite, Failing::kSync, Failing::kClose}) {
    fs::permissions(root_ / "closed", fs::perms(0755));
    Write("closed/skill.skl", "the old content");
    fs::permissions(root_ / "closed", fs::perms(0555));
    Failing ops(step);
    FileOps* previous = SetFileOps(&ops);
    EXPECT_FALSE(ReplaceFileContents(Path("closed/skill.skl"), "a new and longer content"))
        << "step " << step;
    SetFileOps(previous);
  }
}

// A disk under a file written in place: it reserves room or refuses to
// (`reserveError`), takes `room` bytes and then fails with `error`, for
// that write alone or (`lasting`) for every later one; a flush or a
// truncation may fail as well.
class Disk : public FileOps {
 public:
  int reserveError = 0;
  std::size_t room = std::string::npos;
  int error = ENOSPC;
  bool lasting = false;
  bool failTruncate = false;
  bool failSync = false;
  int writes = 0;

  long WriteAt(int fd, const char* data, std::size_t size, std::int64_t offset) override {
    ++writes;
    if (failed_ && !lasting) return FileOps::WriteAt(fd, data, size, offset);
    if (failed_ || taken_ >= room) {
      failed_ = true;
      errno = error;
      return -1;
    }
    const std::size_t n = std::min(size, room - taken_);
    taken_ += n;
    return FileOps::WriteAt(fd, data, n, offset);
  }
  int Reserve(int fd, std::int64_t size) override {
    if (reserveError == 0) return FileOps::Reserve(fd, size);
    errno = reserveError;
    return -1;
  }
  int Truncate(int fd, std::int64_t size) override {
    if (!failTruncate || failed_) return FileOps::Truncate(fd, size);
    failed_ = true;
    errno = EIO;
    return -1;
  }
  int Sync(int fd) override {
    if (!failSync || failed_) return FileOps::Sync(fd);
    failed_ = true;
    errno = EIO;
    return -1;
  }

 private:
  std::size_t taken_ = 0;
  bool failed_ = false;
};

// Written in place, the old file stays whole whenever the save fails: no
// byte is written before the room for the new ones is reserved, and the
// old bytes are put back after a failure part way. Only when that fails as
// well is the file reported changed.
TEST_F(FileSave, AFailedSaveInPlaceLeavesTheOldFileWhole) {
  const std::string old = std::string(10000, 'o') + "[/level info]";
  const std::string longer = std::string(20000, 'n');
  struct Case {
    const char* label;
    std::string bytes;
    Disk disk;
    SaveFault fault;
    bool changed;
  };
  const auto disk = [](auto set) {
    Disk d;
    set(d);
    return d;
  };
  std::vector<Case> cases = {
      {"no room to reserve", longer, disk([](Disk& d) { d.reserveError = ENOSPC; }),
       SaveFault::kDiskFull, false},
      {"over the quota", longer, disk([](Disk& d) { d.reserveError = EDQUOT; }),
       SaveFault::kDiskFull, false},
      {"a file system that cannot reserve", longer,
       disk([](Disk& d) { d.reserveError = EOPNOTSUPP; }), SaveFault::kReadOnly, false},
      {"full after 4096 bytes", longer, disk([](Disk& d) { d.room = 4096; }), SaveFault::kDiskFull,
       false},
      {"a write error after 4096 bytes", longer, disk([](Disk& d) {
         d.room = 4096;
         d.error = EIO;
       }),
       SaveFault::kOther, false},
      {"the truncation fails", "new", disk([](Disk& d) { d.failTruncate = true; }),
       SaveFault::kOther, false},
      {"the flush fails", longer, disk([](Disk& d) { d.failSync = true; }), SaveFault::kOther,
       false},
      {"the old bytes cannot be put back", longer, disk([](Disk& d) {
         d.room = 4096;
         d.error = EIO;
         d.lasting = true;
       }),
       SaveFault::kOther, true},
  };
  fs::create_directory(root_ / "closed");
  for (Case& c : cases) {
    fs::permissions(root_ / "closed", fs::perms(0755));
    Write("closed/skill.skl", old);
    fs::permissions(root_ / "closed", fs::perms(0555));
    FileOps* previous = SetFileOps(&c.disk);
    const SaveOutcome outcome = ReplaceFileContents(Path("closed/skill.skl"), c.bytes);
    SetFileOps(previous);
    EXPECT_FALSE(outcome.saved) << c.label;
    EXPECT_EQ(outcome.fault, c.fault) << c.label;
    EXPECT_EQ(outcome.fileChanged, c.changed) << c.label;
    if (c.changed) {
      EXPECT_NE(Read("closed/skill.skl"), old) << c.label;
    } else {
      EXPECT_EQ(Read("closed/skill.skl"), old) << c.label;
    }
    if (c.disk.reserveError != 0) {
      EXPECT_EQ(c.disk.writes, 0) << c.label;
    }
  }
}

// Beside a whole copy of the new bytes, a file system that cannot reserve
// room is written over in place all the same: a crash leaves the copy,
// and a failed write puts the old bytes back.
TEST_F(FileSave, BesideAWholeCopyAFileSystemThatCannotReserveIsWrittenInPlace) {
  Write("skill.skl", "old");
  fs::create_hard_link(root_ / "skill.skl", root_ / "second name.skl");
  Disk disk;
  disk.reserveError = EOPNOTSUPP;
  FileOps* previous = SetFileOps(&disk);
  EXPECT_TRUE(ReplaceFileContents(Path("skill.skl"), "new"));
  SetFileOps(previous);
  EXPECT_EQ(Read("second name.skl"), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"second name.skl", "skill.skl"}));
}

// A real full disk: a small tmpfs, mounted in a mount namespace of a child
// process of its own, so that nothing outside the test sees it and it goes
// with the child. The child runs `body` there and exits 0 when it held.
// Gives the reason when the mount is not permitted here.
std::string InSmallFileSystem(const std::function<bool(const fs::path&)>& body) {
  std::string templ = (fs::temp_directory_path() / "se-full-XXXXXX").string();
  if (::mkdtemp(templ.data()) == nullptr) return "no scratch folder";
  const fs::path mountPoint = templ;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const auto report = [&](const char* why) {
      (void)!::write(pipeFds[1], why, std::strlen(why));
      ::_exit(77);
    };
    if (::unshare(CLONE_NEWNS) != 0) {
      // Not privileged: a user namespace of its own may still mount.
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) report("no mount namespace may be made");
      const auto put = [](const char* file, const std::string& text) {
        std::FILE* f = std::fopen(file, "w");
        const bool ok = f != nullptr && std::fputs(text.c_str(), f) >= 0;
        return f != nullptr && std::fclose(f) == 0 && ok;
      };
      put("/proc/self/setgroups", "deny");
      if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        report("no user namespace map may be written");
      }
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      report("mounting a tmpfs is not permitted here");
    }
    ::close(pipeFds[1]);
    ::_exit(body(mountPoint) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  char why[128] = {};
  const ssize_t n = ::read(pipeFds[0], why, sizeof why - 1);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::remove_all(mountPoint);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    return n > 0 ? std::string(why, static_cast<std::size_t>(n)) : "mount refused";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the check in the full file system failed";
  return {};
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills the file system at `root` up to its last byte.
void Fill(const fs::path& root) {
  const int fd = ::open((root / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, "f", 1) > 0) {
  }
  ::close(fd);
}

// On a full disk the old file stays whole whichever way the save goes: by
// a temporary file, or in place in a folder that takes no new file.
TEST(FullDisk, TheOldFileStaysWholeAndTheSaveFails) {
  std::string old;
  for (int i = 0; i < 200; ++i) old += "[level info]\t" + std::to_string(i) + "\t[/level info]\r\n";
  const std::string larger = old + old + old;
  const std::string skipped = InSmallFileSystem([&](const fs::path& root) {
    bool held = true;
    const auto check = [&](bool condition, const char* what) {
      if (!condition) std::fprintf(stderr, "full disk: %s\n", what);
      held = held && condition;
    };
    fs::create_directory(root / "open");
    fs::create_directory(root / "closed");
    std::ofstream(root / "open/skill.skl", std::ios::binary) << old;
    std::ofstream(root / "closed/skill.skl", std::ios::binary) << old;
    fs::permissions(root / "closed", fs::perms(0555));
    Fill(root);
    for (const char* name : {"open/skill.skl", "closed/skill.skl"}) {
      const std::string path = (root / name).string();
      const SaveOutcome outcome = ReplaceFileContents(path, larger);
      check(!outcome.saved, "a save on a full disk succeeded");
      check(outcome.fault == SaveFault::kDiskFull, "the save did not name the full disk");
      check(!outcome.fileChanged, "the save said the file was changed");
      check(ReadFile(root / name) == old, "the old file did not stay whole");
    }
    fs::permissions(root / "closed", fs::perms(0755));
    check(std::distance(fs::directory_iterator(root / "open"), fs::directory_iterator()) == 1,
          "a temporary file was left behind");
    return held;
  });
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

}  // namespace
}  // namespace platform
