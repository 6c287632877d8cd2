#pragma once
// File operations of the platform. Failures are values that name the path and the system's
// reason; nothing here logs or throws, so callers decide what a failure means to them.
#include <string>
#include <string_view>

namespace engine {

/// Outcome of a file operation: success, or the path it failed on and why.
class FileStatus {
 public:
  static FileStatus Ok() { return FileStatus(); }
  static FileStatus Failed(std::string path, std::string reason);

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  /// "path: reason", or "ok".
  std::string message() const;

 private:
  bool failed_ = false;
  std::string path_;
  std::string reason_;
};

/// The whole content of a file, or why it could not be read.
struct FileText {
  std::string text;
  FileStatus status;
  bool ok() const { return status.ok(); }
};

class Files {
 public:
  /// Reads the whole file as bytes.
  static FileText ReadAll(const std::string& path);

  /// Replaces `path` with `bytes` so that a crash or a full disk leaves either the old file or
  /// the new one, never a mix: the bytes go to a temporary file in the same folder, which is
  /// flushed to the disk and renamed over the target, and then the folder itself is flushed.
  /// On failure the old file is untouched and the temporary file is removed.
  static FileStatus WriteAtomic(const std::string& path, std::string_view bytes);

  /// Keeps `bytes` (a damaged file set aside for a look) at `copyPath` without losing an earlier
  /// copy: a different file already there is first renamed to "<copyPath>.2" (or the next free
  /// number); the same bytes already there are left as they are. Anything other than a file at
  /// `copyPath` is not moved, and the write fails there.
  static FileStatus KeepAside(const std::string& copyPath, std::string_view bytes);

  /// Renames `path` (a file or folder that cannot be used) to `copyPath`, first moving a file
  /// already at `copyPath` to the next free number as KeepAside does.
  static FileStatus MoveAside(const std::string& path, const std::string& copyPath);

  /// Appends `bytes` to the file (or, with `truncate`, replaces its content), creating the file
  /// and a missing folder. The file is closed on every path.
  static FileStatus Append(const std::string& path, std::string_view bytes, bool truncate = false);

  /// Removes the temporary files that WriteAtomic(path) leaves behind when the process is killed
  /// in the middle of a write ("<path>.tmp.*"). Returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& path);

  /// True when something (file or folder) exists at `path`.
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
  static bool IsRegularFile(const std::string& path);

  /// Removes a file; a missing file is not an error.
  static FileStatus Remove(const std::string& path);

  /// Creates the folder and any missing parents; an existing folder is not an error.
  static FileStatus CreateDirectories(const std::string& path);

  /// `a` and `b` joined with one '/'; an absolute `b` or an empty `a` gives `b`.
  static std::string Join(const std::string& a, const std::string& b);
  /// The folder part of a path ("." when there is none).
  static std::string Parent(const std::string& path);
};

}  // namespace engine
