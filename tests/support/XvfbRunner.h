#pragma once
// Window tests need a display. When the test process has none, XVFB_TEST runs the same test
// again in a child process on a private virtual screen of 1280x720 (with-virtual-screen), and passes or
// fails with the child; without Xvfb the test is skipped.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

/// True when a display is available to this process.
bool hasDisplay();
/// Runs the current test in a child on a virtual screen; fills `output` with what it printed.
/// Returns the child's exit code, or -1 when Xvfb is not installed.
int rerunUnderXvfb(std::string& output);
/// Runs the current test in a child process with `name` set to `value` in its environment
/// (for libraries that read their settings once per process); the child's exit code.
int rerunWithEnvironment(const std::string& name, const std::string& value, std::string& output);

}  // namespace testsupport

#define XVFB_TEST_PRELUDE()                                                          \
  do {                                                                               \
    if (!::testsupport::hasDisplay()) {                                               \
      std::string childOutput;                                                       \
      int code = ::testsupport::rerunUnderXvfb(childOutput);                          \
      if (code == -1) GTEST_SKIP() << "no display and no Xvfb to make one";      \
      EXPECT_EQ(code, 0) << "the test on the virtual screen failed:\n" << childOutput;      \
      return;                                                                        \
    }                                                                                \
  } while (0)
