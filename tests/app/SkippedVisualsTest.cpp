// A --fast headless run leaves out what only changes the picture (particles, skid marks, skin
// poses, the coins' spinning models, reading the model files), and plays the same game for it: the bot's drive of a
// shipped level with a spinning obstacle and coins ends in the same state with visuals left out
// as with them made, while a spinner that collides still turns and a coin's model stands still.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LevelChoice.h"
#include "app/StateHash.h"
#include "autoplay/AutoplayBot.h"
#include "gameplay/SkidMarks.h"
#include "platform/character/AnimatedSkin.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "support/TempFolder.h"

namespace {

struct Drive {
  bool won = false;
  std::string hash;
  uint64_t physicsSteps = 0;
  int mostParticles = 0;  // in the air at once, all emitters together
  int mostSkidQuads = 0;
  engine::Quaternion spinner, coinModel;  // at the end
  bool driverModelRead = false;           // the chosen driver's model file
};

// The bot plays car stunt level 4 with the first car, as `--headless [--fast] --autoplay` would.
Drive drive(bool fast) {
  testsupport::TempFolder dir;
  engine::DataFolder::configure({dir.path(), dir / "config"});
  engine::Preferences::Unload();
  engine::Application::setUrlSink([](const std::string&) {});
  engine::Application::resetQuit();
  GameManager::ResetToDefaults();
  SaveData::Instance.reset();
  Drive out;
  {
    engine::EngineOptions engineOptions;
    engineOptions.seed = 1;
    engine::Engine e(engineOptions);
    app::Options options;
    options.headless = true;
    options.fast = fast;
    app::installSystems(e, options);
    auto* bot = e.addSystem(std::make_unique<autoplay::AutoplayBot>());
    app::LevelChoice choice;
    choice.mode = CurrentMode::CarStuntMode;
    choice.level = 4;
    EXPECT_EQ(app::enterLevel(e, choice), "");
    for (int frame = 0; frame < 60 * 300 && !e.quitRequested(); ++frame) {
      e.step(1.0f / 60);
      int particles = 0;
      for (engine::ParticleSystem* p : engine::RenderSystem::get().particles().live()) particles += p->particleCount();
      out.mostParticles = std::max(out.mostParticles, particles);
      if (frame % 10 == 0)
        for (SkidMarks* marks : engine::GameObject::FindObjectsOfType<SkidMarks>())
          out.mostSkidQuads = std::max(out.mostSkidQuads, marks->quadCount());
    }
    out.won = bot->won();
    out.hash = app::stateHashHex(e);
    out.physicsSteps = e.time().physicsSteps;
    for (engine::GameObject* o : engine::loadedObjects(true)) {
      if (o->name() == "Spinner1") out.spinner = o->transform()->rotation();
      if (auto* skin = o->GetComponent<engine::AnimatedSkin>(); skin && o->name() == "DriverA" && skin->model)
        out.driverModelRead = skin->model->isRead();
      if (o->name() == "Model" && o->transform()->parent() && o->transform()->parent()->gameObject()->CompareTag("Coin"))
        out.coinModel = o->transform()->localRotation();
    }
  }
  engine::Application::setUrlSink({});
  engine::Preferences::Unload();
  SaveData::Instance.reset();
  GameManager::ResetToDefaults();
  engine::DataFolder::configure({});
  return out;
}

TEST(SkippedVisuals, AFastRunLeavesThePictureOutAndPlaysTheSameGame) {
  const Drive drawn = drive(false);
  const Drive skipped = drive(true);
  ASSERT_TRUE(drawn.won);
  ASSERT_TRUE(skipped.won);
  EXPECT_EQ(skipped.hash, drawn.hash);
  EXPECT_EQ(skipped.physicsSteps, drawn.physicsSteps);
  EXPECT_TRUE(engine::Approximately(skipped.spinner, drawn.spinner, 1e-6f)) << "the spinning obstacle collides: it turns";

  // The run with the picture made it; the fast run did not.
  EXPECT_GT(drawn.mostParticles, 0);
  EXPECT_GT(drawn.mostSkidQuads, 0);
  EXPECT_FALSE(engine::Approximately(drawn.coinModel, engine::Identity(), 1e-3f));
  EXPECT_EQ(skipped.mostParticles, 0);
  EXPECT_EQ(skipped.mostSkidQuads, 0);
  EXPECT_TRUE(engine::Approximately(skipped.coinModel, engine::Identity(), 1e-6f));
  EXPECT_TRUE(drawn.driverModelRead);
  EXPECT_FALSE(skipped.driverModelRead) << "a run that draws nothing leaves model files unread";
}

}  // namespace
