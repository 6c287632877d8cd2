/*
 * Counts physics steps through three states: waiting with steps_ at -1, running from 0, and frozen
 * once finished_ is set.
 */
#include "gameplay/LevelStopwatch.h"

#include "gameplay/CarDetector.h"
#include "gameplay/_GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

ENGINE_REGISTER_COMPONENT(LevelStopwatch)

void LevelStopwatch::reflect(engine::TypeBuilder<LevelStopwatch>&) {}

double LevelStopwatch::elapsed() const {
  // 600 steps of 1/120 s give 5 s.
  return steps_ <= 0 ? 0.0 : static_cast<double>(steps_) * engine::Time::fixedDeltaTime();
}

void LevelStopwatch::FixedUpdate() {
  if (finished_) return;
  _GameController* level = GetComponent<_GameController>();
  if (!level) return;
  if (!started()) {
    engine::GameObject* hud = level->Game_Elements.Hud.get();
    // The step that sees GO only sets zero; counting begins with the next one.
    if (level->CountdownStarted && hud && hud->activeInHierarchy()) steps_ = 0;
    return;
  }
  engine::GameObject* car = level->player.get();
  CarDetector* detector = car ? car->GetComponent<CarDetector>() : nullptr;
  // Checked before the increment, so the step that notices the finish adds no time.
  if (detector && detector->gamend) {
    finished_ = true;
    return;
  }
  ++steps_;
}
