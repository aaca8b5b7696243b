// File and folder services. Paths are given and returned as the operating
// system names them (its bytes, UTF-8 as a rule), so that a folder whose
// name GBK cannot hold (a home folder "jörg", a Korean name) serves as well
// as any: the program's folder, the skill folder and every file listed in
// it keep that form. Only where a path meets the program's text (GBK) is
// it converted: NativePath for a path the user typed or dropped, ShownPath
// for a path shown to the user. An empty name, or one holding a zero byte,
// names nothing (no file system name can hold one), so every function
// treats it as missing. Folder separators are kPathSeparator. Every
// function may run on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char kPathSeparator = '/';

inline constexpr std::int64_t kNoSizeLimit = -1;

// The system's form of a path held as the program's text (GBK), or nullopt
// for a text that names no file: empty, holding a zero byte, or not clean
// GBK (its converted form would name another file).
std::optional<std::string> NativePath(std::string_view gbk);
// A path as the user is shown it (GBK); what GBK cannot hold is shown as
// "?", so the text may name another file: keep the path itself for using it.
std::string ShownPath(std::string_view native);

// The whole file as bytes, or nullopt when it cannot be read: a missing
// name, anything but a regular file after following links (a folder, a
// named pipe, a device: opening one never waits for a writer and never
// reads an endless stream), no permission, a read error, too little memory
// for it, or more than `limit` bytes when a limit (0 or more) is given.
// Callers that treat an unreadable file as empty use value_or("").
std::optional<std::string> ReadWholeFile(std::string_view path, std::int64_t limit = kNoSizeLimit);

// What the system tells of a file, enough to see that it may have been
// changed: its identity, size, modification time and change time (which
// every write, rename onto it and change of its times moves, and which no
// program can set back), and when that was looked at (the times in
// nanoseconds of the system's clock).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::int64_t takenNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// ReadWholeFile that also gives the stamp of the file read (taken from the
// opened file before its first byte is read).
std::optional<std::string> ReadWholeFile(std::string_view path, std::int64_t limit,
                                         FileStamp& stamp);

// The stamp of the file that `path` leads to (following links), or
// nullopt when nothing is there or it cannot be looked at.
std::optional<FileStamp> StampOfFile(std::string_view path);

// The same for a file open as `fd`.
std::optional<FileStamp> StampOfOpenFile(int fd);

// What a program last read from a file or wrote to it: the file (as the
// system names it), its stamp then and its bytes.
struct FileSeen {
  std::string path;
  FileStamp stamp;
  std::string bytes;
  bool operator==(const FileSeen&) const = default;
};

// Whether the file at `path` still holds the bytes that `seen` recorded.
// Where every part of its stamp agrees with the recorded one and both of
// its times lie well before the stamp was taken, it does without being
// read; otherwise (a part differs: a `touch`, a checkout or copy of the
// same or of other bytes; or a time too close to the stamp to tell a
// later write apart, time stamps being coarse) its bytes are compared.
// False when it is gone or cannot be read.
bool FileStillAsSeen(std::string_view path, const FileSeen& seen);

// Whether anything (file or folder) exists under the name.
bool PathExists(std::string_view path);
// The size in bytes (all 64 bits) of an existing file (0 for a folder or a
// special file), or nullopt when nothing exists under the name.
std::optional<std::int64_t> FileSize(std::string_view path);

bool IsDirectory(std::string_view path);
// Whether the name leads (through links) to a regular file.
bool IsRegularFile(std::string_view path);
// True when the path is a folder that holds no entry at all (the entries
// "." and ".." do not count); false for a folder with entries, for a file
// and for a missing path.
bool IsDirectoryEmpty(std::string_view path);

// The names (not paths) of the regular files (after following links)
// directly in `folder` whose name ends in "." + extension (ASCII), compared
// without ASCII case, in byte order of their names; folders and special
// files are neither listed nor entered. An empty extension lists every
// regular file. A folder that cannot be read gives an empty list.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension);
// The names of the folders directly in `folder`, by the same rules; links
// are not followed here, so a walk down the folders always ends.
std::vector<std::string> ListFolders(std::string_view folder);

// The folder that holds the running executable, without a trailing
// separator.
std::string ExecutableFolder();

}  // namespace platform
