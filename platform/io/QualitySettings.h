#pragma once
// The graphics quality levels: 0 "Low", 1 "Medium", 2 "High". The render back end reads the
// current level. A player's choice (the settings panel calls Choose) is kept in the preferences
// and read back at the next start; without one, the window measures what the machine draws at
// the first start and chooses for the player (QualityProbe.h).
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
 public:
  static constexpr int kLevelCount = 3;
  static constexpr int kDefaultLevel = 2;

  static int GetQualityLevel();
  /// Sets the level; an index outside 0..2 is refused with a warning and changes nothing.
  static void SetQualityLevel(int level);
  static const std::vector<std::string>& names();

  static constexpr const char* kPreferenceKey = "QualityLevel";
  /// Sets the level and keeps it in the preferences (saved at once).
  static void Choose(int level);
  /// Sets the level kept in the preferences; false (nothing changed) when none is kept or the
  /// kept value is not a level.
  static bool LoadKept();
};

}  // namespace engine
