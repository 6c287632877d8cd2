// The HUD helper: counters, the delayed hiding of the save point and the nitro button.
#include <gtest/gtest.h>

#include "support/CarWorld.h"
#include "gameplay/GameManagers.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace testsupport {
namespace {

using engine::GameObject;

class GameManagersTest : public CarWorld {
 protected:
  // The sound child is attached after the component is added but before the first frame. It is the
  // only child, which is why the tests can fetch it with GetChild(0). Its source starts disabled
  // and without play on awake, so any sound heard later comes from the button.
  GameManagers* make(const std::string& name, bool withSound) {
    GameObject* go = GameObject::Create(name);
    auto* gm = go->AddComponent<GameManagers>();
    if (withSound) {
      GameObject* child = GameObject::Create(name + " Sound");
      child->transform()->SetParent(go->transform());
      auto* source = child->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      source->loop = true;
      source->clip = std::make_shared<engine::AudioClip>("nitro", 2.0f);
      source->setEnabled(false);
    }
    return gm;
  }
};

TEST_F(GameManagersTest, ShowsTheCountsAndHidesTheSavePointHalfASecondAfterStart) {
  GameManagers* gm = make("Hud", false);
  gm->LiveCount = GameObject::Create("Lives")->AddComponent<engine::Text>();
  gm->Coins = GameObject::Create("Coins")->AddComponent<engine::Text>();
  gm->CoinsCOunt = 12;
  GameObject* savePoint = GameObject::Create("SavePoint");
  gm->SavePoint = savePoint;
  frames(1);
  EXPECT_EQ(gm->LiveCount->text, "3");
  EXPECT_EQ(gm->Coins->text, "12");
  EXPECT_EQ(GameManagers::instance(), gm);
  // With the first frame this makes 26 frames, about 0.43 s, just short of the half second. Ten
  // more make 36 frames, or 0.6 s, which is past it.
  frames(25);
  EXPECT_TRUE(savePoint->activeSelf());
  frames(10);
  EXPECT_FALSE(savePoint->activeSelf());

  GameManagers* second = make("Hud 2", false);
  frames(1);
  EXPECT_EQ(GameManagers::instance(), gm) << "the first one stays the instance";
  // The second helper is still alive but does not take over the instance when the first goes.
  GameObject::Destroy(gm->gameObject());
  frames(1);
  EXPECT_EQ(GameManagers::instance(), nullptr) << "a gone instance reads as none";
  (void)second;
}

// The flag lives in the GameManager singleton, not in the GameManagers component under test, so
// both the flag and the audio source have to be checked after every press and release.
TEST_F(GameManagersTest, NitroButtonSetsTheFlagAndSwitchesTheSound) {
  GameManagers* gm = make("Hud", true);
  frames(1);
  auto* sound = gm->transform()->GetChild(0)->GetComponent<engine::AudioSource>();
  gm->BoastDown();
  EXPECT_TRUE(GameManager::Instance()._FieldViewBool);
  EXPECT_TRUE(sound->enabled());
  EXPECT_TRUE(sound->isPlaying());
  gm->BoastUp();
  EXPECT_FALSE(GameManager::Instance()._FieldViewBool);
  EXPECT_FALSE(sound->enabled());
  EXPECT_FALSE(sound->isPlaying());

  // Pressed again so that the pause has something to release; no BoastUp call follows.
  gm->BoastDown();
  engine.applicationPause(true);  // leaving the app lets go of the button
  EXPECT_FALSE(GameManager::Instance()._FieldViewBool);
  EXPECT_FALSE(sound->isPlaying());
}

// Without a child there is no audio source to switch, and pressing and releasing must still reach
// the flag.
TEST_F(GameManagersTest, NitroButtonWithoutASoundChildStillSetsTheFlag) {
  GameManagers* gm = make("Hud", false);
  frames(1);
  gm->BoastDown();
  EXPECT_TRUE(GameManager::Instance()._FieldViewBool);
  gm->BoastUp();
  EXPECT_FALSE(GameManager::Instance()._FieldViewBool);
}

}  // namespace
}  // namespace testsupport
