#include "platform/io/QualitySettings.h"

#include "platform/io/Log.h"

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

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames{"Low", "Medium", "High"};
  return kNames;
}

}  // namespace engine
