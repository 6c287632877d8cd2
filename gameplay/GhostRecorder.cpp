/*
 * Samples the car's pose in the physics step and writes the finished run from the frame update.
 * FixedUpdate fills run_ and raises done_ at the finish; Update waits for that flag and for
 * BestTimeTracker to report a new best, then saves once.
 */
#include "gameplay/GhostRecorder.h"

#include "gameplay/BestTimeTracker.h"
#include "gameplay/LevelStopwatch.h"
#include "gameplay/_GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(GhostRecorder)

void GhostRecorder::reflect(engine::TypeBuilder<GhostRecorder>&) {}

void GhostRecorder::FixedUpdate() {
  LevelStopwatch* watch = GetComponent<LevelStopwatch>();
  _GameController* level = GetComponent<_GameController>();
  if (done_ || !watch || !level || !watch->started()) return;
  engine::GameObject* car = level->player.get();
  if (!car) return;
  if (!begun_) {
    begun_ = true;
    // Taken once, on the first timed step: the fingerprint includes where the colliders stand, so
    // it must not depend on anything moved during the run.
    const GameManager& game = GameManager::Instance();
    run_.car = game.CurrentPlayer;
    run_.paint = game.CurrentMat;
    run_.poseInterval = static_cast<float>(GhostRun::kStepsPerPose * static_cast<double>(engine::Time::fixedDeltaTime()));
    const Level_Data* data = level->currentLevelData();
    run_.level = GhostRun::fingerprint(data ? data->LevelObject.get() : nullptr);
  }
  // The counter starts at 0, so the first step records at once; reset to 6, it skips five steps
  // and records on the sixth. The finish overrides it, so the last pose falls exactly at
  // run_.time.
  if (--stepsToPose_ > 0 && !watch->finished()) return;
  stepsToPose_ = GhostRun::kStepsPerPose;
  run_.poses.push_back({car->transform()->position(), car->transform()->rotation()});
  if (watch->finished()) {
    run_.time = watch->elapsed();
    done_ = true;
  }
}

void GhostRecorder::Update() {
  if (kept_ || !done_) return;
  BestTimeTracker* best = GetComponent<BestTimeTracker>();
  if (!best || !best->recorded() || !best->newBest()) return;
  // Set before the write, so a failed save is logged once and not retried every frame.
  kept_ = true;
  const GameManager& game = GameManager::Instance();
  const std::string path = GhostRun::pathFor(game.currentmode, game.CurrentLevel);
  // A damaged ghost the race did not set aside (ghosts switched off) is kept before this run
  // replaces it.
  if (std::string problem; !GhostRun::load(path, &problem) && !problem.empty())
    engine::Log::warning("Ghost damaged: " + problem + GhostRun::setAside(path) + "; the new best run takes its place");
  engine::FileStatus saved = run_.save(path);
  if (!saved) engine::Log::warning("Ghost not kept: " + saved.message());
}
