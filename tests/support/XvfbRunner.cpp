/*
 * Runs the current test again in a child process whose environment differs, and hands back its
 * exit code and combined output. Both rerun functions name this same executable and a filter for
 * the running test, then leave the fork, exec and reading to one helper. Marker variables tell the
 * child that it is the rerun.
 */
#include "support/XvfbRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

std::string findInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::filesystem::path candidate = std::filesystem::path(dir) / program;
    // Empty PATH entries are skipped, not taken as the current folder.
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

bool hasDisplay() {
  const char* d = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as none.
  return d && *d;
}

namespace {

// Starts argv[0] with `argv` and the extra environment; collects its output; its exit code.
int runChild(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
             std::string& output) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return 1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    for (auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::perror("execv");
    // Reached only when execv fails; _Exit skips the exit handlers and stdio buffers copied from
    // the parent.
    std::_Exit(127);
  }
  ::close(pipeFds[1]);
  // Output is drained before waitpid, since a child blocked on a full pipe would never exit.
  std::array<char, 4096> buffer;
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer.data(), buffer.size())) > 0) output.append(buffer.data(), static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and counts as 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string currentTestFilter() {
  // Null outside a running test, so reruns must start from a test body.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
}

}  // namespace

int rerunUnderXvfb(std::string& output) {
  // A child that still has no display must not start yet another child.
  if (std::getenv("STUNTCAR_UNDER_XVFB")) {
    output = "the virtual screen gave the child no DISPLAY";
    return 1;
  }
  // -1 means no Xvfb was found; it cannot be mistaken for an exit code, which is 0 to 255.
  if (findInPath("Xvfb").empty()) return -1;
  const char* threads = std::getenv("LP_NUM_THREADS");
  // llvmpipe starts a render thread per core otherwise.
  return runChild({STUNTCAR_SOURCE_DIR "/tests/support/with-virtual-screen", self(), currentTestFilter()},
                  {{"STUNTCAR_UNDER_XVFB", "1"}, {"LP_NUM_THREADS", threads ? threads : "2"}}, output);
}

int rerunWithEnvironment(const std::string& name, const std::string& value, std::string& output) {
  return runChild({self(), currentTestFilter()}, {{name, value}, {"STUNTCAR_RERUN", "1"}}, output);
}

}  // namespace testsupport
