/*
 * Polls the level controller each frame until the win, then settles the record once and fills both
 * win dialogs. Start hides the labels; recordWin loads the records file, offers it the stopwatch's
 * time and saves only when that time is a new best. The controller and the stopwatch are looked up
 * on this same object, and the mode and level number from GameManager pick the record.
 */
#include "gameplay/BestTimeTracker.h"

#include <cmath>
#include <cstdio>

#include "gameplay/LevelRoute.h"
#include "gameplay/LevelStopwatch.h"
#include "gameplay/_GameController.h"
#include "platform/io/Log.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(BestTimeTracker)

void BestTimeTracker::reflect(engine::TypeBuilder<BestTimeTracker>& t) {
  t.field("NewBestLabel", &BestTimeTracker::NewBestLabel)
      .field("TimeText", &BestTimeTracker::TimeText)
      .field("FinalNewBestLabel", &BestTimeTracker::FinalNewBestLabel)
      .field("FinalTimeText", &BestTimeTracker::FinalTimeText);
}

void BestTimeTracker::Start() {
  for (auto* label : {&NewBestLabel, &FinalNewBestLabel})
    if (engine::GameObject* o = label->get()) o->SetActive(false);
}

void BestTimeTracker::Update() {
  if (recorded_) return;
  _GameController* level = GetComponent<_GameController>();
  if (level && level->levelWon()) recordWin();
}

void BestTimeTracker::recordWin() {
  // Set before the early return, so a skipped level is not looked at again every frame.
  recorded_ = true;
  _GameController* level = GetComponent<_GameController>();
  LevelStopwatch* watch = GetComponent<LevelStopwatch>();
  if (!watch || !watch->finished()) return;  // won without driving to the finish (a skipped level)
  const GameManager& game = GameManager::Instance();
  double par = 0;
  if (const Level_Data* data = level->currentLevelData())
    if (engine::GameObject* root = data->LevelObject.get())
      if (LevelRoute* route = root->GetComponent<LevelRoute>()) par = route->ParTime;

  const std::string path = LevelRecords::defaultPath();
  LevelRecords records = LevelRecords::load(path);
  // Copied out before record() can replace the entry.
  std::optional<LevelRecord> before = records.best(game.currentmode, game.CurrentLevel);
  newBest_ = records.record(game.currentmode, game.CurrentLevel, watch->elapsed(), par);
  if (newBest_) {
    engine::FileStatus saved = records.save(path);
    if (!saved) engine::Log::warning("Best time not kept: " + saved.message());
  }
  // Both win dialogs say it: the level's own and the final one after the last level.
  for (auto* label : {&NewBestLabel, &FinalNewBestLabel})
    if (engine::GameObject* o = label->get()) o->SetActive(newBest_);
  // A run of 62.35 against a record of 58.10 shows 58.10 as best; a new best shows its own time.
  const double best = newBest_ || !before ? watch->elapsed() : before->time;
  for (auto* text : {&TimeText, &FinalTimeText})
    if (engine::Text* t = text->get()) t->text = "TIME " + formatLevelTime(watch->elapsed()) + "   BEST " + formatLevelTime(best);
}
