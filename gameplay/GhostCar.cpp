/*
 * Replays a recorded run as a see-through copy of the car. On the first physics step after the
 * stopwatch has started, begin loads the run for the current mode and level and build makes the
 * copy. Later steps place the copy at the pose for the elapsed time, until the watch finishes and
 * the gap is logged. The stopwatch and the level controller are looked up on this same object.
 */
#include "gameplay/GhostCar.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "gameplay/LevelStopwatch.h"
#include "gameplay/_GameController.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/MeshRenderer.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(GhostCar)

void GhostCar::reflect(engine::TypeBuilder<GhostCar>& t) { t.field("Opacity", &GhostCar::Opacity); }

// Counts as on when nothing is stored. begin reads it once, so a change during a run does not
// affect that run.
bool GhostCar::enabled() { return engine::Preferences::GetInt(kPreferenceKey, 1) != 0; }

void GhostCar::setEnabled(bool on) { engine::Preferences::SetInt(kPreferenceKey, on ? 1 : 0); }

void GhostCar::FixedUpdate() {
  LevelStopwatch* watch = GetComponent<LevelStopwatch>();
  if (!watch || !watch->started()) return;
  if (!begun_) begin();
  engine::GameObject* g = ghost_.get();
  if (!g || !run_) return;
  if (watch->finished()) {
    // The copy is still active only on the first finished step, so the result is logged once.
    if (g->activeSelf()) reportFinish(*watch);
    g->SetActive(false);  // the player is through: the race is over
    return;
  }
  // The stopwatch has counted this step already only from the next one on; the ghost's pose k
  // was taken at the same count, so both read the same clock.
  GhostPose pose = run_->poseAt(watch->elapsed());
  g->transform()->setPosition(pose.position);
  g->transform()->setRotation(pose.rotation);
}

void GhostCar::reportFinish(const LevelStopwatch& watch) {
  _GameController* level = GetComponent<_GameController>();
  engine::GameObject* car = level ? level->player.get() : nullptr;
  if (!car) return;
  // Negative when the player was quicker: 61.50 s against 63.00 s gives -1.50, logged as 1.50 s
  // ahead of the ghost. A tie counts as ahead.
  gap_ = watch.elapsed() - run_->time;
  // Needs at least one pose in the run, as front does in build.
  const float apart = glm::length(car->transform()->position() - run_->poses.back().position);
  char line[160];
  std::snprintf(line, sizeof line, "Ghost: finished %.2f s %s the ghost, %.3f m from its finish", std::fabs(gap_),
                gap_ <= 0 ? "ahead of" : "behind", apart);
  engine::Log::info(line);
}

void GhostCar::OnDestroy() {
  // The copy is an object of its own, so it is destroyed here with its owner.
  if (engine::GameObject* g = ghost_.get()) engine::GameObject::Destroy(g);
}

void GhostCar::begin() {
  // Set before the early returns, so a missing or refused run is tried once, not on every physics
  // step.
  begun_ = true;
  if (!enabled()) return;
  const GameManager& game = GameManager::Instance();
  const std::string path = GhostRun::pathFor(game.currentmode, game.CurrentLevel);
  std::string problem;
  run_ = GhostRun::load(path, &problem);
  if (!run_) {
    // No run and no problem text passes silently. Otherwise setAside is called too, as its result
    // ends the message.
    if (!problem.empty()) engine::Log::warning("Ghost not shown: " + problem + GhostRun::setAside(path));
    return;
  }
  _GameController* level = GetComponent<_GameController>();
  const Level_Data* data = level ? level->currentLevelData() : nullptr;
  // Recorded poses fit only the level they were driven on. On a mismatch the file is deleted and
  // run_ cleared, which keeps FixedUpdate from replaying it.
  if (run_->level != GhostRun::fingerprint(data ? data->LevelObject.get() : nullptr)) {
    engine::Log::info("Ghost " + path + " was driven on an older version of this level; dropped");
    engine::Files::Remove(path);
    run_.reset();
    return;
  }
  ghost_ = build(*run_);
  if (ghost_.get()) engine::Log::info("Ghost of the best run shown: " + path);
}

engine::GameObject* GhostCar::build(const GhostRun& run) {
  _GameController* level = GetComponent<_GameController>();
  // The recorded car is an index into allPlayers, so it is checked against the present list.
  if (!level || run.car < 0 || run.car >= static_cast<int>(level->allPlayers.size())) return nullptr;
  engine::GameObject* car = level->allPlayers[static_cast<size_t>(run.car)].PlayerObject.get();
  if (!car) return nullptr;
  // Renderers only: anything that draws, nothing that drives, collides or listens.
  engine::GameObject* g = engine::GameObject::InstantiateOnly(car, nullptr, [](const engine::ComponentType& t) {
    const std::string& n = t.name();
    // Matches the end of the type name: MeshRenderer is kept, Rigidbody is not. The length test
    // keeps n.size() - 8 from wrapping around for short names.
    return n.size() >= 8 && n.compare(n.size() - 8, 8, "Renderer") == 0;
  });
  g->setName("Ghost");
  for (engine::MeshRenderer* r : g->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    r->castShadows = false;
    for (std::shared_ptr<engine::Material>& m : r->materials) {
      if (!m) continue;
      // Materials are shared pointers, so changing m directly would also reach whatever else uses
      // it; the slot gets its own instance instead.
      std::shared_ptr<engine::Material> see = m->instance();
      see->shader = engine::Material::Shader::Transparent;
      see->color.a = Opacity;
      m = see;
    }
  }
  g->SetActive(true);
  const GhostPose first = run.poses.front();
  g->transform()->setPosition(first.position);
  g->transform()->setRotation(first.rotation);
  return g;
}
