#pragma once
// Chooses the graphics quality at the first start from what the machine draws: frames of the
// game's main workload (the level scene) are timed at the highest level; when they take longer
// than a 60 fps frame, the next level down is timed the same way, down to level 0. The first
// frames at each level are not counted (shaders, meshes and textures are still loading).
namespace engine {

class QualityProbe {
 public:
  static constexpr int kSettleFrames = 20;
  static constexpr int kTimedFrames = 40;
  static constexpr float kBudget = 0.95f / 60.0f;  // seconds a frame may take, with a little margin

  explicit QualityProbe(int startLevel) : level_(startLevel) {}

  /// One frame drawn at level(), taking `seconds`.
  void frame(float seconds);
  /// The level to draw the next frame at.
  int level() const { return level_; }
  /// True once the level is chosen.
  bool done() const { return done_; }

 private:
  int level_;
  int seen_ = 0;
  double total_ = 0;
  bool done_ = false;
};

}  // namespace engine
