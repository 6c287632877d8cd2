#pragma once
// Finds the game's content folder (scenes, prefabs, sounds...). A folder counts when it holds a
// "scenes" folder. Looked for, in this order: the folder named with --content-dir (and only
// that one when it is given), "content" beside the executable, "../share/stuntcar/content"
// from the executable (where an install puts it), and the source tree the build was made from.
#include <string>
#include <vector>

namespace app {

struct ContentFolder {
  std::string dir;                  // empty when none was found
  std::vector<std::string> looked;  // every folder tried, in order, for the error message
  /// "no content folder (looked in A, B)" when none was found.
  std::string error() const;
};

/// The content folder for a run; `requested` is --content-dir (empty when not given) and
/// `executableFolder` the folder of the running executable.
ContentFolder findContentFolder(const std::string& requested, const std::string& executableFolder);

/// The folder of the running executable, from /proc/self/exe ("" when it cannot be read).
std::string executableFolder();

}  // namespace app
