#pragma once
// A recorded run of a level, kept to race against: the car's pose every few physics steps from
// GO to the finish, with the car and paint that drove it. Poses rather than the player's inputs:
// a pose track shows the same run whatever later builds change in the physics, and a minute of
// driving is about 1 200 poses (tens of kilobytes). The level's fingerprint (its colliders and
// where they stand) is kept with it: a ghost of a level that has since changed is dropped, never
// shown driving through walls that moved.
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/math/Math.h"
#include "state/CurrentMode.h"

namespace engine {
class GameObject;
}

struct GhostPose {
  engine::Vector3 position{0, 0, 0};
  engine::Quaternion rotation{1, 0, 0, 0};
};

struct GhostRun {
  static constexpr int kFormat = 1;
  static constexpr int kStepsPerPose = 6;  // 20 poses a second at 120 physics steps a second

  std::string level;          // the fingerprint of the level it was driven on
  int car = 0;                // GameManager.CurrentPlayer then
  int paint = 0;              // GameManager.CurrentMat then
  float poseInterval = 0.05f; // seconds of physics time between poses
  double time = 0;            // the run's time, GO to the finish: when the last pose was taken
  std::vector<GhostPose> poses;  // every poseInterval from GO, and the last at `time`

  /// The pose `seconds` after GO, between the two nearest poses; the last pose after the end.
  GhostPose poseAt(double seconds) const;

  /// "<data folder>/Ghosts/career-3.json".
  static std::string pathFor(CurrentMode mode, int level);
  /// A fingerprint of the level under `root`: its colliders' paths and where they stand.
  static std::string fingerprint(const engine::GameObject* root);

  /// Writes the ghost, creating its folder; a folder that cannot be made is the failure named.
  engine::FileStatus save(const std::string& path) const;
  /// The ghost at `path`, or nothing (missing, unreadable or damaged; `problem` says which of
  /// the last two).
  static std::optional<GhostRun> load(const std::string& path, std::string* problem = nullptr);
  /// Moves a damaged ghost file out of the way to "<path>.bad" (an earlier copy going on to
  /// ".bad.2" and so on), so that the next best run does not replace it unseen. Returns the end of
  /// the log line: "; kept as <path>.bad", or why no copy could be kept.
  static std::string setAside(const std::string& path);
};
