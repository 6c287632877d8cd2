/*
 * Checks how the data and config folders are chosen: configured paths are used as given, otherwise
 * the XDG variables decide, and without usable ones fixed folders under HOME. Environment and
 * configuration are process-wide, so both are put back after use. Paths are asked for again after
 * each change and must not come from an earlier answer.
 */
#include "platform/io/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/io/Files.h"
#include "support/TempFolder.h"

using namespace testsupport;

using engine::DataFolder;
using engine::DataFolderSettings;
using engine::Files;

namespace {

// Sets an environment variable for the test's lifetime and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before the change, because the pointer from getenv may not survive
  // setenv. A null value unsets the variable, and an empty old_ makes the destructor unset it
  // again.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void TearDown() override { DataFolder::configure({}); }
  TempFolder dir;
};

}  // namespace

TEST_F(DataFolderTest, DefaultsFollowXdgVariablesAndHome) {
  ScopedEnv home("HOME", dir.path().c_str());
  {
    ScopedEnv data("XDG_DATA_HOME", (dir / "xdg-data").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "xdg-config").c_str());
    EXPECT_EQ(DataFolder::persistentDataPath(), dir / "xdg-data/stuntcar");
    EXPECT_EQ(DataFolder::configPath(), dir / "xdg-config/stuntcar");
    EXPECT_TRUE(Files::IsDirectory(dir / "xdg-data/stuntcar")) << "created on first use";
  }
  {
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // A relative path counts as unset, so the config folder falls back to .config under HOME.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(DataFolder::persistentDataPath(), dir / ".local/share/stuntcar");
    EXPECT_EQ(DataFolder::configPath(), dir / ".config/stuntcar");
  }
}

TEST_F(DataFolderTest, CommandLineFoldersWinAndAreCreated) {
  DataFolder::configure(DataFolderSettings{dir / "my data", dir / "my config/nested"});
  EXPECT_EQ(DataFolder::persistentDataPath(), dir / "my data");
  EXPECT_EQ(DataFolder::configPath(), dir / "my config/nested");
  EXPECT_TRUE(Files::IsDirectory(dir / "my config/nested"));

  // An empty path means not given. The config folder from the first configure call does not linger
  // either.
  DataFolder::configure(DataFolderSettings{dir / "other", ""});
  EXPECT_EQ(DataFolder::persistentDataPath(), dir / "other");
  EXPECT_EQ(DataFolder::configPath(), DataFolder::defaultConfigPath());
}
