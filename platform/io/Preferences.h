#pragma once
// The preferences store: small values by key (whole numbers, numbers, strings) that outlast the
// run. One JSON file, "prefs.json" in the config folder, read on first use and written
// atomically by Save. A value is read back only as the type it was stored with; any other
// type, like a missing key, gives the caller's default.
//
// A file that cannot be read or parsed is moved aside to "prefs.json.bad" (so nothing the
// player had is lost) with a warning naming the path and the reason, and the store starts
// empty. Values of a kind the store does not hold are skipped the same way, keeping the rest.
#include <string>

namespace engine {

class Preferences {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Writes the store when it changed since the last save or load. A failure is logged with
  /// its reason, the values stay in memory and false is returned.
  static bool Save();

  /// The file the store reads and writes: "prefs.json" in the config folder.
  static std::string filePath();

  /// Forgets the loaded values without saving; the next use reads the file again (from the
  /// config folder as it is then). For tests and a config folder changed at start-up.
  static void Unload();

  static constexpr const char* kFileName = "prefs.json";
};

}  // namespace engine
