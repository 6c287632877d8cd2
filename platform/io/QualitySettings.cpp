/*
 * Holds the current level in a static that starts at kDefaultLevel. SetQualityLevel changes only
 * that, Choose also saves the level through Preferences, and LoadKept brings a saved one back.
 */
#include "platform/io/QualitySettings.h"

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace engine {

namespace {
int& level() {
  static int current = QualitySettings::kDefaultLevel;
  return current;
}
}  // namespace

int QualitySettings::GetQualityLevel() { return level(); }

void QualitySettings::SetQualityLevel(int value) {
  if (value < 0 || value >= kLevelCount) {
    Log::warning("Quality level " + std::to_string(value) + " does not exist (levels are 0 to " +
                 std::to_string(kLevelCount - 1) + ")");
    return;
  }
  level() = value;
}

void QualitySettings::Choose(int value) {
  if (value < 0 || value >= kLevelCount) {
    SetQualityLevel(value);  // refused, with its warning
    return;
  }
  SetQualityLevel(value);
  Preferences::SetInt(kPreferenceKey, value);
  Preferences::Save();
}

bool QualitySettings::LoadKept() {
  if (!Preferences::HasKey(kPreferenceKey)) return false;
  // The key exists here, but a value of another kind, such as a string, makes GetInt return its
  // default. With -1 that falls into the refusal below; 0 would pass as a real level.
  int kept = Preferences::GetInt(kPreferenceKey, -1);
  if (kept < 0 || kept >= kLevelCount) {
    Log::warning("Preferences: " + std::string(kPreferenceKey) + " " + std::to_string(kept) +
                 " is not a quality level; measuring again");
    return false;
  }
  // Not Choose, which would save again what was just read.
  SetQualityLevel(kept);
  return true;
}

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames{"Low", "Medium", "High"};
  return kNames;
}

}  // namespace engine
