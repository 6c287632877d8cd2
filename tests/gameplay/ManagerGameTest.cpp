// The simpler car-contact component and the car-remembering coin helper, on the track's car
// with its car detector switched off.
#include <gtest/gtest.h>

#include "support/CarTrackFixture.h"
#include "gameplay/CoinsScript.h"
#include "gameplay/Manager_game.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

namespace testsupport {
namespace {

using engine::GameObject;

// Fixture that puts Manager_game on the track's car and drives it into the level's triggers. SetUp
// builds what the component looks for before adding it: three named audio sources, and a camera
// tagged "MainCamera" with an inactive first child. Each test then launches the car from a chosen
// position and runs frames until a visible effect appears, so the contacts are real physics
// contacts rather than direct calls.
class ManagerGameTest : public CarTrack {
 protected:
  void SetUp() override {
    loadTrack();
    // With the detector off, the effects the tests see on checkpoints, coins and the finish must
    // come from the component under test.
    detector->setEnabled(false);
    for (const char* name : {"CoinSound", "CheckPoint_Sfx", "HitSfx"}) {
      auto* source = GameObject::Create(name)->AddComponent<engine::AudioSource>();
      // Without this a source could already be playing at the start, and playing() would prove
      // nothing.
      source->playOnAwake = false;
      source->clip = std::make_shared<engine::AudioClip>(name, 1.0f);
    }
    GameObject* cam = GameObject::Create("MainCam");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    GameObject* overlay = GameObject::Create("FinishOverlay");
    // The overlay has to be the camera's first child and start inactive, since the finish test
    // expects this child to be switched on.
    overlay->transform()->SetParent(cam->transform());
    overlay->SetActive(false);
    // Added last, so the sounds and the camera already exist when its start-up code runs in the
    // frame below.
    manager = car->AddComponent<Manager_game>();
    frames(1);
  }
  static bool playing(const char* name) {
    return GameObject::Find(name)->GetComponent<engine::AudioSource>()->isPlaying();
  }
  Manager_game* manager = nullptr;
};

TEST_F(ManagerGameTest, FindsItsCarAndSounds) {
  EXPECT_EQ(manager->rb_player.get(), body);
  EXPECT_EQ(manager->rcc.get(), controller);
  EXPECT_TRUE(manager->checkpoint);
  EXPECT_TRUE(manager->hitsfx);
  EXPECT_TRUE(manager->coinFx);
}

TEST_F(ManagerGameTest, ACheckpointMovesTheRespawnPoint) {
  launch(40, 20);
  ASSERT_TRUE(framesUntil([&] { return presentation->spawnPoint.get() == find("CheckPoint1")->transform(); }, 120));
  EXPECT_TRUE(playing("CheckPoint_Sfx"));
  EXPECT_FALSE(GameObject::Find("CheckPointIndicator")) << "no checkpoint indicator from this component";
}

TEST_F(ManagerGameTest, TheFinishReportsTheObjectiveAndShowsTheOverlays) {
  // Starting from exactly one objective, the 0 expected later means that the finish was reported.
  ASSERT_EQ(GameManager::Instance().Objectives, 1);
  launch(90, 20);
  ASSERT_TRUE(framesUntil([&] { return manager->gamend; }, 60));
  EXPECT_EQ(GameManager::Instance().Objectives, 0) << "TaskComplete";
  EXPECT_TRUE(GameObject::Find("FinishOverlay")) << "the main camera's first child";
  EXPECT_TRUE(GameObject::Find("FinishFlag")) << "the finish's first child";
  EXPECT_EQ(log.countExact("in finish"), 1);
  EXPECT_EQ(log.countExact("in after finish"), 1);
  frames(1);
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
}

TEST_F(ManagerGameTest, AKillZoneLosesTheLevelWithoutUsingAChance) {
  launch(140, 20);
  // GameStatus is an optional, so this assertion must hold before the next line dereferences it.
  ASSERT_TRUE(framesUntil([&] { return GameManager::Instance().GameStatus.has_value(); }, 120));
  EXPECT_EQ(*GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(presentation->Chances, 3);
}

TEST_F(ManagerGameTest, CoinsAreHiddenButNotCounted) {
  GameObject* a = find("CoinA");
  launch(190, 30);
  ASSERT_TRUE(framesUntil([&] { return manager->Coin.get() == a; }, 120));
  EXPECT_TRUE(playing("CoinSound"));
  // The coin swaps its first child for its second at the contact, while the coin object itself
  // goes inactive only within the next 0.6 s of real time.
  EXPECT_FALSE(a->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(a->transform()->GetChild(1)->gameObject()->activeSelf());
  realSeconds(0.6f);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(SaveData::Instance->Coins, 0);
}

TEST_F(ManagerGameTest, APropIsKnockedForward) {
  GameObject* crate = find("Crate");
  crate->setTag("Props");
  // The slow launch separates the two causes of motion: even a perfectly elastic hit by a far
  // heavier car at 4 m/s gives at most about 8 m/s, under the 10 m/s awaited below.
  launch(495, 4);
  auto* crateBody = crate->GetComponent<engine::Rigidbody>();
  ASSERT_TRUE(framesUntil([&] { return crateBody->velocity().z > 10.0f; }, 240))
      << "3000 N for a step on 1 kg: 25 m/s, far beyond what the 4 m/s bump gives";
  EXPECT_TRUE(playing("HitSfx"));
}

TEST_F(ManagerGameTest, CoinsScriptRemembersThePlayersCarAfterOneSecond) {
  auto* coins = GameObject::Create("Coins")->AddComponent<CoinsScript>();
  // At 60 frames per second this is 0.5 s, and the 35 frames below bring the total to about 1.08
  // s, so the two checks lie on either side of the one-second mark.
  frames(30);
  EXPECT_FALSE(coins->playerObj);
  frames(35);
  EXPECT_EQ(coins->playerObj.get(), car);
  EXPECT_EQ(coins->PlayerPosition.get(), car->transform());
}

}  // namespace
}  // namespace testsupport
