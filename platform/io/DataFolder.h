#pragma once
// Where the game keeps what it writes: the persistent data folder (saved progress, event log)
// and the config folder (the preferences store). Both follow the XDG base-directory layout
// unless the command line names them.
#include <string>

namespace engine {

/// Filled in by the application from --data-dir and --config-dir; empty means the default.
struct DataFolderSettings {
  std::string dataDir;
  std::string configDir;
};

class DataFolder {
 public:
  /// Replaces the settings; later look-ups use the new folders.
  static void configure(const DataFolderSettings& settings);
  static const DataFolderSettings& settings();

  /// The persistent data folder: --data-dir, else $XDG_DATA_HOME/stuntcar, else
  /// ~/.local/share/stuntcar. Created on first use; a failure to create it is logged once
  /// and the path is still returned, so the file operation that follows reports its error.
  static std::string persistentDataPath();
  /// The config folder: --config-dir, else $XDG_CONFIG_HOME/stuntcar, else ~/.config/stuntcar.
  static std::string configPath();

  /// The defaults from the environment, ignoring the settings.
  static std::string defaultDataPath();
  static std::string defaultConfigPath();

  static constexpr const char* kFolderName = "stuntcar";
};

}  // namespace engine
