#pragma once
// Races the player against the ghost of the level's best run: a see-through copy of the car
// that drove it (its renderers only, no body, no colliders) moved along the recorded poses
// from GO, in step with the level stopwatch. Switched by the preference "Ghost" (on unless 0).
// A ghost whose level has changed since it was recorded is dropped with an information line.
// On the object tagged "GameController", beside LevelStopwatch.
#include <memory>
#include <optional>

#include "gameplay/GhostRun.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

class LevelStopwatch;

class GhostCar : public engine::Component {
  ENGINE_COMPONENT(GhostCar, engine::Component)
 public:
  static constexpr const char* kPreferenceKey = "Ghost";
  float Opacity = 0.35f;  // the ghost's alpha, 0..1

  /// Seconds the player finished behind the ghost (negative: ahead), once finished.
  double gap() const { return gap_; }
  /// The ghost's car while it is shown, or null.
  engine::GameObject* ghost() const { return ghost_.get(); }
  /// Whether ghosts are shown (the preference; on by default).
  static bool enabled();
  static void setEnabled(bool on);

  void FixedUpdate() override;
  void OnDestroy() override;

  static void reflect(engine::TypeBuilder<GhostCar>& t);

 private:
  void begin();
  engine::GameObject* build(const GhostRun& run);
  void reportFinish(const LevelStopwatch& watch);
  bool begun_ = false;
  std::optional<GhostRun> run_;
  engine::Ref<engine::GameObject> ghost_;
  double gap_ = 0;
};
