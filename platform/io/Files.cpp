/*
 * Wraps POSIX, stdio and std::filesystem calls and turns their errors into FileStatus values.
 * WriteAtomic depends on its order: write a temporary file, flush it, close it, rename it, flush
 * the folder. KeepAside and MoveAside both call makeRoomFor before they take a name, the first
 * then going through WriteAtomic and the second through a plain rename. The only state shared
 * between calls is the counter behind the temporary names.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string reasonOf(int error) { return std::strerror(error); }

// Writes all of `bytes`, going on after partial writes and interrupted calls.
bool writeFully(int fd, std::string_view bytes, int& error) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    // A zero return sets no errno, so it is reported as EIO; carrying on could loop forever.
    if (n == 0) {
      error = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// A name in the target's folder that no other writer uses: process id and a counter.
std::string temporaryNameFor(const std::string& path) {
  // The process id separates processes and the atomic counter separates threads: process 812
  // writing "a.json" uses "a.json.tmp.812.0", then "a.json.tmp.812.1". RemoveStaleTemporaries
  // looks for the same ".tmp." part, so change both together.
  static std::atomic<unsigned> counter{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

}  // namespace

FileStatus FileStatus::Failed(std::string path, std::string reason) {
  FileStatus s;
  s.failed_ = true;
  s.path_ = std::move(path);
  s.reason_ = std::move(reason);
  return s;
}

std::string FileStatus::message() const { return failed_ ? path_ + ": " + reason_ : "ok"; }

FileText Files::ReadAll(const std::string& path) {
  FileText result;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.status = FileStatus::Failed(path, reasonOf(errno));
    return result;
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = FileStatus::Failed(path, reasonOf(errno));
      // Drops what was read so far, so that a failed read never passes for a shorter file.
      result.text.clear();
      break;
    }
    // End of file. An empty file arrives here at once and gives empty text with an ok status.
    if (n == 0) break;
    result.text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return result;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  // Matches temporaries of every process id, including one still being written, so call this when
  // no write to `path` is under way.
  const std::string prefix = target.filename().string() + ".tmp.";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  int removed = 0;
  // Only a failure to open or step through the folder ends the loop. increment resets `ec`, so a
  // file that cannot be removed is skipped and not counted.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec) && fs::remove(it->path(), ec)) ++removed;
  }
  return removed;
}

FileStatus Files::Append(const std::string& path, std::string_view bytes, bool truncate) {
  const char* mode = truncate ? "w" : "a";
  std::FILE* f = std::fopen(path.c_str(), mode);
  // Both modes create the file itself, so ENOENT normally means a missing folder: make it and try
  // once more.
  if (!f && errno == ENOENT && CreateDirectories(Parent(path)).ok()) f = std::fopen(path.c_str(), mode);
  if (!f) return FileStatus::Failed(path, std::strerror(errno));
  bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Saved now because fclose may overwrite errno.
  int writeErrno = errno;
  // fwrite may only have filled the buffer; a full disk can show up first when fclose flushes it.
  bool closed = std::fclose(f) == 0;
  if (!wrote) return FileStatus::Failed(path, std::strerror(writeErrno));
  if (!closed) return FileStatus::Failed(path, std::strerror(errno));
  return FileStatus::Ok();
}

FileStatus Files::WriteAtomic(const std::string& path, std::string_view bytes) {
  if (path.empty()) return FileStatus::Failed(path, "empty path");
  const std::string temp = temporaryNameFor(path);
  // O_EXCL refuses a name that already exists instead of writing into that file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FileStatus::Failed(path, "cannot create temporary file " + temp + ": " + reasonOf(errno));

  // Takes the error as a value, since close and unlink may change errno before the message is
  // built.
  auto fail = [&](const std::string& what, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return FileStatus::Failed(path, what + ": " + reasonOf(error));
  };

  int error = 0;
  if (!writeFully(fd, bytes, error)) return fail("cannot write " + temp, error);
  // The data must be on the disk before the rename makes it the file; otherwise a crash
  // right after the rename can leave an empty or partial file under the target's name.
  if (::fsync(fd) != 0) return fail("cannot flush " + temp, errno);
  int closing = fd;
  // Cleared before the result is checked, so `fail` cannot close the descriptor twice; its number
  // may already belong to another thread's file.
  fd = -1;
  if (::close(closing) != 0) return fail("cannot close " + temp, errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename " + temp + " over it", errno);

  // Flush the folder so that the rename itself survives a power cut. Some file systems do not
  // support flushing a folder (EINVAL); the rename has still happened there.
  const std::string folder = Parent(path);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new content is already in place from here on. A failure now means only that the rename
  // might not survive a power cut.
  if (dir < 0) return FileStatus::Failed(path, "written, but cannot open folder " + folder + " to flush it: " + reasonOf(errno));
  int synced = ::fsync(dir);
  int syncError = errno;
  ::close(dir);
  if (synced != 0 && syncError != EINVAL)
    return FileStatus::Failed(path, "written, but cannot flush folder " + folder + ": " + reasonOf(syncError));
  return FileStatus::Ok();
}

namespace {

// Moves an earlier kept copy at `copyPath` (a file) to "<copyPath>.N", the first free number.
FileStatus makeRoomFor(const std::string& copyPath) {
  // Nothing there, or something other than a file, needs no move; the caller's own write or rename
  // then meets it.
  if (!Files::IsRegularFile(copyPath)) return FileStatus::Ok();
  std::string free;
  // The empty `free` lets the first pass run. With ".2" and ".3" taken, the loop stops at ".4".
  for (int n = 2; free.empty() || Files::Exists(free); ++n) free = copyPath + "." + std::to_string(n);
  if (::rename(copyPath.c_str(), free.c_str()) != 0)
    return FileStatus::Failed(copyPath, "cannot move the earlier copy to " + free + ": " + reasonOf(errno));
  return FileStatus::Ok();
}

}  // namespace

FileStatus Files::KeepAside(const std::string& copyPath, std::string_view bytes) {
  if (IsRegularFile(copyPath)) {
    FileText earlier = ReadAll(copyPath);
    // Keeping the same bytes again adds no new copy. Only the unnumbered copy is compared, and one
    // that cannot be read counts as different.
    if (earlier.ok() && earlier.text == bytes) return FileStatus::Ok();
  }
  if (FileStatus room = makeRoomFor(copyPath); !room) return room;
  return WriteAtomic(copyPath, bytes);
}

FileStatus Files::MoveAside(const std::string& path, const std::string& copyPath) {
  if (FileStatus room = makeRoomFor(copyPath); !room) return room;
  // rename works only within one file system. An earlier copy has already been moved to its number
  // by now, even if this step fails.
  if (::rename(path.c_str(), copyPath.c_str()) != 0)
    return FileStatus::Failed(path, "cannot move it to " + copyPath + ": " + reasonOf(errno));
  return FileStatus::Ok();
}

// stat follows symbolic links, so a link whose target is missing counts as absent.
bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileStatus Files::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileStatus::Failed(path, reasonOf(errno));
  return FileStatus::Ok();
}

FileStatus Files::CreateDirectories(const std::string& path) {
  if (path.empty()) return FileStatus::Failed(path, "empty path");
  std::error_code ec;
  // The return value is ignored because false can also mean that the folder was already there;
  // `ec` and the check below decide.
  std::filesystem::create_directories(path, ec);
  if (ec) return FileStatus::Failed(path, ec.message());
  if (!IsDirectory(path)) return FileStatus::Failed(path, "exists and is not a folder");
  return FileStatus::Ok();
}

std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty() || (!b.empty() && b.front() == '/')) return b;
  if (b.empty()) return a;
  // Reuses a slash that `a` already ends with: "data/" and "x" give "data/x", just as "data" and
  // "x" do.
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string Files::Parent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // Keeps the root for a path such as "/x", where cutting at the slash would leave an empty
  // string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace engine
