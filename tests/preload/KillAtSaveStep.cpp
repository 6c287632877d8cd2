// Preloaded into the game's executable by the crash test (LD_PRELOAD): kills the process with
// SIGKILL right after one step of writing "SavedGame.json", named by STUNTCAR_KILL_AT:
//   opened          the temporary file was created
//   written         the bytes were written to it
//   flushed         it was flushed to the disk
//   closed          it was closed
//   renamed         it was renamed over the save file
//   folder-flushed  the folder was flushed after the rename
// Every other file operation passes straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

int temporaryFd = -1;  // the save's temporary file while it is open
int folderFd = -1;     // the save's folder, opened to flush it after the rename
bool renamed = false;

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void killAt(const char* step) {
  const char* wanted = getenv("STUNTCAR_KILL_AT");
  if (wanted && strcmp(wanted, step) == 0) kill(getpid(), SIGKILL);
}

bool isSaveTemporary(const char* path) { return path && strstr(path, "SavedGame.json.tmp.") != nullptr; }

int track(const char* path, int flags, int fd) {
  if (fd < 0) return fd;
  if (isSaveTemporary(path)) {
    temporaryFd = fd;
    killAt("opened");
  } else if (renamed && (flags & O_DIRECTORY)) {
    folderFd = fd;
  }
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
  va_end(args);
  return track(path, flags, real<int (*)(const char*, int, ...)>("open")(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
  va_end(args);
  return track(path, flags, real<int (*)(const char*, int, ...)>("open64")(path, flags, mode));
}

ssize_t write(int fd, const void* buffer, size_t count) {
  ssize_t n = real<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, count);
  if (fd == temporaryFd && n > 0) killAt("written");
  return n;
}

int fsync(int fd) {
  int r = real<int (*)(int)>("fsync")(fd);
  if (fd == temporaryFd) killAt("flushed");
  if (fd == folderFd) killAt("folder-flushed");
  return r;
}

int close(int fd) {
  int r = real<int (*)(int)>("close")(fd);
  if (fd == temporaryFd) {
    temporaryFd = -1;
    killAt("closed");
  }
  if (fd == folderFd) folderFd = -1;
  return r;
}

int rename(const char* from, const char* to) {
  int r = real<int (*)(const char*, const char*)>("rename")(from, to);
  if (r == 0 && isSaveTemporary(from)) {
    renamed = true;
    killAt("renamed");
  }
  return r;
}

}  // extern "C"
