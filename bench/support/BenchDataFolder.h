#pragma once
// A fresh data folder for one benchmark run: made under the system's temporary folder and set as
// the game's data and preferences folder, then unset and removed with everything in it when the
// run ends, early returns included.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/io/DataFolder.h"

namespace benchsupport {

class BenchDataFolder {
 public:
  BenchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntcar-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    engine::DataFolder::configure({path_, path_ + "/config"});
  }
  ~BenchDataFolder() {
    if (path_.empty()) return;
    engine::DataFolder::configure({});
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  /// False when no folder could be made (the run should be skipped).
  bool ready() const { return !path_.empty(); }

 private:
  std::string path_;
};

}  // namespace benchsupport
