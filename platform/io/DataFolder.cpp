#include "platform/io/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "platform/io/Files.h"
#include "platform/io/Log.h"

namespace engine {

namespace {

DataFolderSettings& current() {
  static DataFolderSettings s;
  return s;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

// The XDG base folder named by `variable`, or the fallback under the home folder. Relative
// values are ignored, as the base-directory rules require.
std::string xdgBase(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  return Files::Join(homeFolder(), fallbackUnderHome);
}

// Creates the folder when it is missing; warns once per folder that cannot be made.
std::string ensureFolder(std::string path) {
  static std::set<std::string> warned;
  if (!Files::IsDirectory(path)) {
    FileStatus made = Files::CreateDirectories(path);
    if (!made && warned.insert(path).second) Log::warning("Cannot create folder " + made.message());
  }
  return path;
}

}  // namespace

void DataFolder::configure(const DataFolderSettings& settings) { current() = settings; }

const DataFolderSettings& DataFolder::settings() { return current(); }

std::string DataFolder::defaultDataPath() { return Files::Join(xdgBase("XDG_DATA_HOME", ".local/share"), kFolderName); }

std::string DataFolder::defaultConfigPath() { return Files::Join(xdgBase("XDG_CONFIG_HOME", ".config"), kFolderName); }

std::string DataFolder::persistentDataPath() {
  return ensureFolder(current().dataDir.empty() ? defaultDataPath() : current().dataDir);
}

std::string DataFolder::configPath() {
  return ensureFolder(current().configDir.empty() ? defaultConfigPath() : current().configDir);
}

}  // namespace engine
