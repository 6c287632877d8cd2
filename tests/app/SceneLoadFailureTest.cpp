// A scene the running game must show but cannot load ends the run with an error naming the scene,
// the folders looked in and the component and field that named it, instead of leaving the game
// stuck on the screen before it and exiting 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

using namespace testsupport;

namespace fs = std::filesystem;

TEST(SceneLoadFailure, TheSplashScreenWithoutItsNextSceneEndsTheRunWithAnError) {
  // The shipped content without CarMenu, the scene the splash screen goes on to.
  testsupport::TempFolder dir;
  const fs::path content = fs::path(dir.path()) / "content";
  fs::create_directories(content / "scenes");
  for (const auto& e : fs::directory_iterator(STUNTCAR_CONTENT_DIR))
    if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), content / e.path().filename());
  for (const auto& e : fs::directory_iterator(fs::path(STUNTCAR_CONTENT_DIR) / "scenes"))
    if (e.path().filename() != "CarMenu.json") fs::create_symlink(e.path(), content / "scenes" / e.path().filename());

  const std::string out = dir / "out.txt";
  const std::string cmd = std::string(STUNTCAR_EXE) + " --headless --fast --frames 1200 --scene SplashScreen --content-dir " +
                          content.string() + " --data-dir " + (dir / "data") + " --config-dir " + (dir / "config") +
                          " >" + out + " 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  EXPECT_NE(text.find("scene load failed: no scene named 'CarMenu' (looked in " + (content / "scenes").string() + ")"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("the scene was named by SplashScreen.NextSceneName on object '"), std::string::npos) << text;
}
