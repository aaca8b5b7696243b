// Starting the clipboard keeper; see clipboard_keeper.h. posix_spawn makes
// the new process and runs the keeper in it at once, so that nothing of
// this process, which runs threads, executes between the two.
#include "framework/qt/clipboard_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/files.h"

extern char** environ;

namespace fw::qt {

namespace {

// A descriptor that closes with its scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// An unnamed file in memory holding `text`, for the keeper to read.
int TextFile(std::string_view text) {
  const int fd = ::memfd_create("se-clipboard-text", MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return fd;
}

// Runs `program` with the argument `display`, `text` as its descriptor 0,
// `answer` as its 1 and nothing else of this process's. 0 or the error.
int Spawn(const std::string& program, const std::string& display, int text, int answer,
          pid_t& pid) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return ENOMEM;
  int error = posix_spawn_file_actions_adddup2(&actions, text, 0);
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, answer, 1);
  if (error == 0) {
    error = posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  if (error == 0) {
    const char* argv[] = {program.c_str(), display.c_str(), nullptr};
    error = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                        environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

std::string ClipboardKeeperProgram() {
  return platform::ExecutableFolder() + platform::kPathSeparator + "se-clipboard";
}

bool ClipboardKeeperInstalled() {
  return ::access(ClipboardKeeperProgram().c_str(), X_OK) == 0;
}

bool StartClipboardKeeper(const std::string& display, const std::string& utf8, int timeoutMs) {
  if (display.empty()) return false;
  Fd text(TextFile(utf8));
  if (text.get() < 0) return false;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  Fd answer(pipeFds[0]);
  Fd answerEnd(pipeFds[1]);
  pid_t keeper = 0;
  if (Spawn(ClipboardKeeperProgram(), display, text.get(), answerEnd.get(), keeper) != 0) {
    return false;
  }
  answerEnd.Close();  // the keeper holds the only writing end
  text.Close();
  char said = 0;
  pollfd wait{answer.get(), POLLIN, 0};
  const bool answered = ::poll(&wait, 1, timeoutMs) > 0;
  const bool owns = answered && ::read(answer.get(), &said, 1) == 1 && said == '1';
  // Closed without a word: the keeper gave up and has ended; it is reaped
  // here rather than left a zombie.
  if (answered && !owns) {
    while (::waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return owns;
}

}  // namespace fw::qt
