/*
 * Picks the first candidate folder that holds a scenes folder and remembers each one tried, so
 * that a failed search can name them.
 */
#include "app/ContentFolder.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/io/Files.h"

namespace app {

std::string ContentFolder::error() const {
  std::string list;
  for (const std::string& d : looked) list += (list.empty() ? "" : ", ") + d;
  return "no content folder with scenes (looked in " + list + ")";
}

ContentFolder findContentFolder(const std::string& requested, const std::string& exeFolder) {
  using engine::Files;
  ContentFolder found;
  std::vector<std::string> candidates;
  if (!requested.empty()) {
    candidates.push_back(requested);
  } else {
    if (!exeFolder.empty()) {
      candidates.push_back(Files::Join(exeFolder, "content"));
      // Normalising works on the text alone: /usr/bin/../share/stuntcar/content becomes
      // /usr/share/stuntcar/content, which keeps the error message readable.
      candidates.push_back(std::filesystem::path(Files::Join(exeFolder, "../share/stuntcar/content")).lexically_normal());
    }
    candidates.push_back(STUNTCAR_CONTENT_DIR);
  }
  for (const std::string& dir : candidates) {
    found.looked.push_back(dir);
    if (Files::IsDirectory(Files::Join(dir, "scenes"))) {
      found.dir = dir;
      break;
    }
  }
  return found;
}

std::string executableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no terminator, so the string is built from the returned length; 0 or -1 gives an
  // empty folder, which findContentFolder skips.
  if (n <= 0) return {};
  return engine::Files::Parent(std::string(buffer, static_cast<size_t>(n)));
}

}  // namespace app
