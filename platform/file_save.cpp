// Saving by replacement; see file_save.h.
#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include <cerrno>
#include <climits>
#include <optional>

namespace platform {

int FileOps::Open(const std::string& path, int flags, unsigned mode) {
  return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}
long FileOps::Write(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}
long FileOps::WriteAt(int fd, const char* data, std::size_t size, std::int64_t offset) {
  return ::pwrite(fd, data, size, static_cast<off_t>(offset));
}
int FileOps::Reserve(int fd, std::int64_t size) {
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}
int FileOps::Truncate(int fd, std::int64_t size) {
  return ::ftruncate(fd, static_cast<off_t>(size));
}
int FileOps::Sync(int fd) {
  return ::fsync(fd);
}
int FileOps::Close(int fd) {
  return ::close(fd);
}
int FileOps::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

namespace {

FileOps& RealOps() {
  static FileOps ops;
  return ops;
}

FileOps* g_ops = nullptr;

FileOps& Ops() {
  return g_ops != nullptr ? *g_ops : RealOps();
}

// The longest name one entry of a folder may have, in bytes, on every file
// system the editor meets.
constexpr std::size_t kNameMax = 255;
// How many links a name may lead through, as the system allows.
constexpr int kMaxLinks = 40;

// The fault behind an error of the system (errno).
SaveFault FaultOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return SaveFault::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return SaveFault::kReadOnly;
    case ENAMETOOLONG:
    case EILSEQ:
    case EISDIR:
      return SaveFault::kInvalidName;
    default:
      return SaveFault::kOther;
  }
}

SaveOutcome Failed(SaveFault fault) {
  SaveOutcome outcome;
  outcome.fault = fault;
  return outcome;
}

// Read-only by its permission bits or for this process. The bits count
// also for a process that may write anyway (root), so that a file the
// user marked read-only is never replaced.
bool ReadOnly(const std::string& path, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// The folder part of an absolute path ("/" for a name in the root).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The name that `path` leads to once every symbolic link it names is
// followed, a link to a link as well, a relative target read from the
// link's folder. A link whose target does not exist leads to that target,
// so that a save creates it there and the link stays. nullopt for a loop
// or a link that cannot be read.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  return std::nullopt;
}

// The start of `name` in at most `size` bytes, not cut inside a UTF-8
// character.
std::string Shortened(const std::string& name, std::size_t size) {
  if (name.size() <= size) return name;
  while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
  return name.substr(0, size);
}

// The temporary file: created beside the target, so that the rename stays
// on one file system, under a name no one else uses that the folder can
// hold however long the target's name is.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& path) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix =
        ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const std::string entry = "." + Shortened(name, kNameMax - 1 - suffix.size()) + suffix;
    path = (folder == "/" ? std::string() : folder) + "/" + entry;
    const int fd = Ops().Open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes every byte, each call of `write(done)` from byte `done` on, as
// the system call does; false with errno set when a write fails or takes
// nothing. `touched` tells whether any byte reached the file, also when a
// later write then failed.
template <class Write>
bool WriteEvery(std::string_view bytes, const Write& write, bool& touched) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = write(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    touched = true;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  bool touched = false;
  return WriteEvery(
      bytes,
      [&](std::size_t done) { return Ops().Write(fd, bytes.data() + done, bytes.size() - done); },
      touched);
}

// The same from the file's first byte on.
bool WriteAllFromStart(int fd, std::string_view bytes, bool& touched) {
  return WriteEvery(
      bytes,
      [&](std::size_t done) {
        return Ops().WriteAt(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<std::int64_t>(done));
      },
      touched);
}

// The whole content of an open file, read from its start.
std::optional<std::string> ReadAllFromStart(int fd, std::int64_t size) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// Makes the rename itself durable; a folder that cannot be synced is no
// reason to call the save failed, since the file is in place.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the bytes over the file itself, for a folder in which no
// temporary file can be made or a file that a new one cannot stand for
// (ReplaceThroughTemporary). The room for the new bytes is reserved
// first, so that a full disk stops the save before it touches the file. A
// file system that cannot reserve gets nothing written, unless a whole
// copy of the new bytes stands beside the file (`copyBeside`). The old
// bytes are kept, and put back should a step fail after the first byte
// was written.
SaveOutcome RewriteInPlace(const std::string& target, std::string_view bytes, bool copyBeside) {
  const int fd = Ops().Open(target, O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return Failed(FaultOf(errno));
  struct stat st {};
  std::optional<std::string> old;
  int error = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // the name may have changed
    error = EISDIR;
  } else if (!(old = ReadAllFromStart(fd, st.st_size))) {
    error = errno != 0 ? errno : EIO;
  } else if (!bytes.empty() && Ops().Reserve(fd, static_cast<std::int64_t>(bytes.size())) != 0) {
    // No room: the file stays as it is. No way to be sure of it: the same
    // where the folder takes no new file, so that not reserving counts as
    // not writable there; beside a whole copy, the write may go on.
    if (errno == ENOSPC || errno == EDQUOT) {
      error = errno;
    } else if (!copyBeside) {
      error = EACCES;
    }
  }
  if (error != 0) {
    Ops().Close(fd);
    return Failed(FaultOf(error));
  }

  bool touched = false;
  const auto step = [&](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(WriteAllFromStart(fd, bytes, touched));
  ok = ok && step(Ops().Truncate(fd, static_cast<std::int64_t>(bytes.size())) == 0);
  ok = ok && step(Ops().Sync(fd) == 0);
  const std::optional<FileStamp> stamp = ok ? StampOfOpenFile(fd) : std::nullopt;
  if (!ok) touched = true;  // a failed truncation or flush may have reached the file

  SaveOutcome outcome;
  if (!ok && touched && !old->empty()) {
    // The old bytes back, over the blocks they had.
    bool restoredTouch = false;
    outcome.fileChanged =
        !(WriteAllFromStart(fd, *old, restoredTouch) &&
          Ops().Truncate(fd, static_cast<std::int64_t>(old->size())) == 0 && Ops().Sync(fd) == 0);
  } else if (!ok && touched) {
    outcome.fileChanged = !(Ops().Truncate(fd, 0) == 0 && Ops().Sync(fd) == 0);
  }
  if (Ops().Close(fd) != 0 && ok) {
    ok = step(false);
    outcome.fileChanged = true;  // the new bytes may or may not have reached the disk
  }
  if (!ok) {
    outcome.fault = FaultOf(error);
    return outcome;
  }
  outcome.saved = true;
  if (stamp) outcome.stamp = *stamp;
  return outcome;
}

// Gives the file open as `fd` the owner and group of `old` as far as this
// process may: a privileged one both, any other the group when it is one
// of the process's own groups. Before the permissions are set, since a
// change of owner clears the set-id bits.
void GiveOwnerAndGroup(int fd, const struct stat& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0 || (made.st_uid == old.st_uid && made.st_gid == old.st_gid)) return;
  if (::fchown(fd, old.st_uid, old.st_gid) == 0 || made.st_gid == old.st_gid) return;
  (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// Whether the file open as `fd` may take the place of `old`: it has the
// old one's owner, group and permissions, and the old one has no other
// name, which would keep the old bytes after a rename.
bool TakesThePlaceOf(int fd, const struct stat& old) {
  struct stat made {};
  return old.st_nlink <= 1 && ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid &&
         made.st_gid == old.st_gid && (made.st_mode & 07777) == (old.st_mode & 07777);
}

// The bytes into a temporary file beside `target`, which then takes the
// target's place. Where it cannot (`old`'s owner, group or permissions,
// or a second name of the old file, would be lost), the target is written
// over in place instead, while the temporary file, complete and flushed,
// stays beside it until that write is on the disk, so that a crash in the
// middle leaves one whole version. `noTemporary` when the folder refuses
// the temporary file (its permissions, an immutable folder), with nothing
// changed.
SaveOutcome ReplaceThroughTemporary(const std::string& target, std::string_view bytes,
                                    const struct stat* old, bool& noTemporary) {
  noTemporary = false;
  const std::string folder = FolderOf(target);
  std::string temporary;
  const int fd = CreateTemporary(folder, target.substr(target.rfind('/') + 1), temporary);
  if (fd < 0) {
    noTemporary = errno == EACCES || errno == EPERM;
    return Failed(FaultOf(errno));
  }
  int error = 0;
  const auto step = [&](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(WriteAll(fd, bytes));
  if (ok && old != nullptr) {
    GiveOwnerAndGroup(fd, *old);
    ok = step(::fchmod(fd, old->st_mode & 07777) == 0);
  }
  ok = ok && step(Ops().Sync(fd) == 0);
  const bool inPlace = ok && old != nullptr && !TakesThePlaceOf(fd, *old);
  const std::optional<FileStamp> stamp = ok && !inPlace ? StampOfOpenFile(fd) : std::nullopt;
  ok = step(Ops().Close(fd) == 0) && ok;
  if (ok && inPlace) {
    SyncFolder(folder);  // the copy's name as well
    SaveOutcome outcome = RewriteInPlace(target, bytes, true);
    ::unlink(temporary.c_str());
    return outcome;
  }
  ok = ok && step(Ops().Rename(temporary, target) == 0);
  if (!ok) {
    ::unlink(temporary.c_str());
    return Failed(FaultOf(error));
  }
  SyncFolder(folder);
  SaveOutcome outcome;
  outcome.saved = true;
  if (stamp) outcome.stamp = *stamp;
  return outcome;
}

}  // namespace

FileOps* SetFileOps(FileOps* ops) {
  FileOps* previous = g_ops;
  g_ops = ops;
  return previous;
}

SaveOutcome ReplaceFileContents(std::string_view path, std::string_view bytes, bool mayCreate) {
  // No name holds a zero byte; the system would read the path only up to it.
  if (path.empty() || path.find('\0') != std::string_view::npos || path.front() != '/' ||
      path.back() == '/')
    return Failed(SaveFault::kInvalidName);
  const std::optional<std::string> followed = FollowLinks(std::string(path));
  if (!followed) return Failed(SaveFault::kInvalidName);
  const std::string& target = *followed;

  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return Failed(SaveFault::kInvalidName);
  if (exists && ReadOnly(target, st)) return Failed(SaveFault::kReadOnly);
  if (!exists && errno != ENOENT) {
    return Failed(errno == ENOTDIR ? SaveFault::kFolderMissing : FaultOf(errno));
  }

  const std::string folder = FolderOf(target);
  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
    return Failed(SaveFault::kFolderMissing);
  }
  if (ReadOnly(folder, folderStat)) {
    // A new file cannot be made there; a writable file can still be
    // written over.
    return exists ? RewriteInPlace(target, bytes, false) : Failed(SaveFault::kReadOnly);
  }
  if (!exists && !mayCreate) {
    SaveOutcome outcome;
    outcome.wouldCreate = true;
    return outcome;
  }
  bool noTemporary = false;
  SaveOutcome outcome = ReplaceThroughTemporary(target, bytes, exists ? &st : nullptr, noTemporary);
  if (noTemporary && exists) return RewriteInPlace(target, bytes, false);
  return outcome;
}

}  // namespace platform
