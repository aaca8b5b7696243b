// Saving a file so that it is never seen half written: the bytes go to a
// temporary file in the same folder, which is flushed to the disk and then
// renamed over the target. A save that fails at any step, or is
// interrupted, leaves the old file whole and removes the temporary one.
// Where the folder takes no new file, or the new file could not keep what
// the old one has (its owner, group and permissions, its other names), a
// file that may be written is written over in place instead, once the
// room for the new bytes is reserved; should a write fail all the same,
// the old bytes are put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

// The file operations of a save, each as its POSIX call (result, errno).
// Tests install their own to make a save fail part way, as the headless
// backend stands in for the screen.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int Open(const std::string& path, int flags, unsigned mode);
  virtual long Write(int fd, const char* data, std::size_t size);
  virtual long WriteAt(int fd, const char* data, std::size_t size, std::int64_t offset);
  // Reserves the blocks of the first `size` bytes without changing the
  // file's size (fallocate with FALLOC_FL_KEEP_SIZE).
  virtual int Reserve(int fd, std::int64_t size);
  virtual int Truncate(int fd, std::int64_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
};

// Installs `ops` for every later save (nullptr: the real ones) and returns
// the ones it replaces. GUI thread, like every save.
FileOps* SetFileOps(FileOps* ops);

// Why a save failed, as the user can act on it.
enum class SaveFault {
  kNone,
  kDiskFull,       // no room on the disk (or over the user's quota)
  kReadOnly,       // the file or its folder may not be written
  kFolderMissing,  // the folder the file would be in does not exist
  kInvalidName,    // the path names no file that can be written
  kOther,          // the system reported another error
};

struct SaveOutcome {
  bool saved = false;
  SaveFault fault = SaveFault::kNone;
  // A failed save changed the file: it was written in place and its old
  // bytes could not be put back. Never set by a save that succeeded.
  bool fileChanged = false;
  // Nothing was written: no file stands at the path (its folder does) and
  // the save was not to create one.
  bool wouldCreate = false;
  // The file as the save left it, when saved.
  FileStamp stamp;
  explicit operator bool() const { return saved; }
};

// Replaces the content of the file `path` (as the system names it, see
// files.h) by `bytes`, creating it when it does not exist; a file that
// exists keeps its owner, group, permissions and every name it has (hard
// links). A symbolic link is saved through: the file it leads to (through
// every further link, and created when it is missing) takes the bytes, and
// the link stays a link.
//
// Fails, with nothing changed, for a path that is empty, holds a zero byte,
// is relative or names a folder or anything but a regular file, for a
// read-only file, for a new file in a folder that is missing or read-only,
// and for any step that fails. A writable file is written over in place in
// a folder that takes no new file (read-only to the user, or immutable),
// and where a new file could not take its place: one that this process may
// not give the file's owner, group or permissions (the file of another
// user in a shared folder), or a file with more than one name. In place,
// the bytes are written only once the room for them is reserved, then
// flushed to the disk and the file truncated to the new size. Where the
// folder takes a new file, a complete and flushed copy of the bytes stands
// beside the file (a hidden name that ends in ".saving-" and two numbers,
// never in the file's own extension) until that write is on the disk, so
// that a crash in the middle leaves one whole version; it is removed
// afterwards, whichever way the save went. A file system that cannot
// reserve room gets nothing written in place, unless such a copy stands
// beside the file. Should a step fail after the first byte was written,
// the old bytes are put back; only when that fails too is the file left
// changed (`fileChanged`).
//
// With `mayCreate` false a save that would create the file writes nothing
// and says so (`wouldCreate`), once every other reason to refuse has been
// looked at.
SaveOutcome ReplaceFileContents(std::string_view path, std::string_view bytes,
                                bool mayCreate = true);

}  // namespace platform
