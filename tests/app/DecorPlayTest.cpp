// The shipped gameplay scene's small set-up and decorative helpers, as the player meets them: the
// boost pads' arrows run along the pad, the coins know the player's car once it is placed, and
// the podium cut-scene's fireworks circle the podium.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/Animationtexture.h"
#include "gameplay/CoinsScript.h"
#include "platform/core/Assets.h"
#include "platform/io/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/app/PlaythroughFixture.h"

namespace {

using engine::GameObject;

class DecorPlayTest : public PlaythroughTest {
 protected:
  /// The level's objects tagged `tag`.
  static std::vector<GameObject*> tagged(const std::string& levelName, const char* tag) {
    std::vector<GameObject*> found;
    GameObject* root = at(levelName);
    for (GameObject* o : engine::loadedObjects(false))
      if (o->CompareTag(tag) && o->transform()->IsChildOf(root->transform())) found.push_back(o);
    return found;
  }
};

// Every boost pad scrolls its own arrows along the pad (V) at one texture length a second while
// the level runs; the material the pads share is left as it was, so nothing else scrolls.
TEST_F(DecorPlayTest, BoostPadArrowsRunAlongThePad) {
  startLevel(CurrentMode::CarStuntMode, 1);
  const std::vector<GameObject*> pads = tagged("StuntLevel1", "Boost");
  ASSERT_FALSE(pads.empty()) << "the level has boost pads";
  std::shared_ptr<engine::Material> shared = eng->assets().load<engine::Material>("NitroPad");
  ASSERT_TRUE(shared);
  auto* firstPad = pads[0]->transform()->Find("Pad")->gameObject()->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(firstPad);
  const engine::Vector2 before = firstPad->material()->mainTextureOffset();
  runFor(1.0f);
  for (GameObject* pad : pads) {
    auto* renderer = pad->transform()->Find("Pad")->gameObject()->GetComponent<engine::MeshRenderer>();
    const engine::Vector2 offset = renderer->material()->mainTextureOffset();
    EXPECT_FLOAT_EQ(offset.x, 0.0f) << pad->name() << ": not across the pad";
    EXPECT_NEAR(offset.y - before.y, 1.0f, 2 * kFrame) << pad->name() << ": one length in a second";
    EXPECT_NE(renderer->material(), shared) << pad->name() << " scrolls a copy of its own";
  }
  EXPECT_EQ(shared->mainTextureOffset(), engine::Vector2(0, 0)) << "the shared pad material stays put";
  EXPECT_EQ(errors(), "");
}

// A second after the level starts every coin has the chosen car as the player's (not before:
// the car is placed in the first frames).
TEST_F(DecorPlayTest, CoinsRememberThePlayersCarASecondIn) {
  _GameController* level = startLevel(CurrentMode::FreeMode, 1, 2);
  const std::vector<GameObject*> coins = tagged("FreeLevel1", "Coin");
  ASSERT_FALSE(coins.empty());
  auto remembered = [&](GameObject* coin) { return coin->GetComponent<CoinsScript>()->playerObj.get(); };
  EXPECT_EQ(remembered(coins[0]), nullptr) << "settles after a second";
  runFor(1.0f);
  GameObject* car = level->player.get();
  ASSERT_TRUE(car);
  for (GameObject* coin : coins) {
    ASSERT_EQ(remembered(coin), car) << coin->name();
    EXPECT_EQ(coin->GetComponent<CoinsScript>()->PlayerPosition.get(), car->transform());
  }
}

// The podium cut-scene, chosen at a won level's end, has its fireworks circling the podium's
// centre at 30 degrees a second, each at its own steady distance and height.
TEST_F(DecorPlayTest, ThePodiumFireworksCircleThePodium) {
  _GameController* level = startLevel(CurrentMode::CareerMode, 1);
  // Seed the draw that picks the cut-scene so that it picks the podium (the second).
  uint64_t seed = 1;
  for (;; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, 2) == 1) break;
  }
  engine::Random::InitState(seed);
  level->LevelComplete();
  step();
  ASSERT_TRUE(shown("EndCutScene2")) << "the podium cut-scene is on";
  const engine::Vector3 centre = at("EndCutScene2/Centre")->transform()->position();
  auto place = [&](const char* side) {
    const engine::Vector3 p = at(std::string("EndCutScene2/Fireworks") + side)->transform()->position() - centre;
    return engine::Vector3(p.x, p.y, p.z);
  };
  const engine::Vector3 startL = place("L"), startR = place("R");
  runFor(2.0f);
  for (auto [start, now] : {std::pair{startL, place("L")}, std::pair{startR, place("R")}}) {
    EXPECT_NEAR(std::hypot(now.x, now.z), std::hypot(start.x, start.z), 0.01f) << "a steady distance";
    EXPECT_NEAR(now.y, start.y, 0.01f) << "at its own height";
    const float turned = std::atan2(start.x * now.z - start.z * now.x, start.x * now.x + start.z * now.z) * 57.29578f;
    EXPECT_NEAR(std::fabs(turned), 60.0f, 1.0f) << "30 degrees a second for 2 s";
  }
  EXPECT_EQ(errors(), "");
}

}  // namespace
