#pragma once
// The graphics quality levels: 0 "Low", 1 "Medium", 2 "High". The render back end reads the
// current level; the settings panel sets it by index.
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
};

}  // namespace engine
