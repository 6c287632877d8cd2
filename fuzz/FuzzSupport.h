#pragma once
// Shared by the fuzz targets: a scratch folder for the files a target writes, and the check that
// turns a broken property into a crash the fuzzer keeps.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

/// A folder of this process for the files a target writes (in memory when /dev/shm exists).
const std::string& scratchFolder();

/// Quiets the log to errors (the targets' inputs make warnings by the million); cheap to call per input.
void quietLog();

/// Points the game's data and config folders into the scratch folder and quiets the log to
/// errors, once per process (for targets that read and write the player's files).
void useScratchDataFolders();

/// Writes `bytes` to `path`, replacing it.
void writeFile(const std::string& path, const std::string& bytes);

/// Stops the run with `what` when a property does not hold.
inline void require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz
