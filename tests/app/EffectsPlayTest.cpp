// The effects of the shipped gameplay scene, driven as a player drives it: the vehicle camera
// widens its view at speed and narrows it back, shakes on a hard landing and not on a soft one,
// the nitro flame burns at the exhaust only while the nitro fires, a picked coin sparkles, and a
// won level ends in confetti that a lost one never shows. The pause holds the camera effects.
#include <gtest/gtest.h>

#include <set>

#include "app/PlaythroughFixture.h"
#include "gameplay/CarDetector.h"
#include "gameplay/FinishConfetti.h"
#include "gameplay/LandingShake.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/NosBoost.h"
#include "gameplay/SpeedFieldOfView.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "support/RouteFollower.h"

namespace {

using engine::GameObject;

/// The same commands every step.
class Held : public engine::CarInputSource {
 public:
  Held(float throttle, float brake) : throttle_(throttle), brake_(brake) {}
  engine::CarInput readCarInput(const engine::CarController&, float) override {
    engine::CarInput in;
    in.throttle = throttle_;
    in.brake = brake_;
    return in;
  }

 private:
  float throttle_, brake_;
};

class EffectsPlay : public PlaythroughTest {
 protected:
  /// Level `levelNumber` of `mode` in the first car, boarded, the countdown over and the controls shown.
  engine::CarController* drive(CurrentMode mode, int levelNumber) {
    level = startLevel(mode, levelNumber);
    boardTheCar(level);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(runUntil([&] { return shown("Canvas/Hud"); }, 8));
    rig = at("RCCCamera")->GetComponent<engine::CarCamera>();
    return level->player->GetComponent<engine::CarController>();
  }
  void follow(engine::CarController* car, float maxSpeed = 1000) {
    auto* route = level->Levels[level->currentLevel - 1].LevelObject->GetComponent<LevelRoute>();
    car->setInputSource(std::make_shared<RouteFollower>(route, maxSpeed));
  }
  float fieldOfView() const { return rig->camera()->fieldOfView; }
  /// Particles of the emitter on the object at `path`, 0 when it is not shown.
  static int particlesAt(GameObject* o) {
    auto* p = o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
    return p && p->isActiveAndEnabled() ? p->particleCount() : 0;
  }
  /// The scene's confetti for a won level.
  static GameObject* levelConfetti() { return named("FinishConfetti"); }
  _GameController* level = nullptr;
  engine::CarCamera* rig = nullptr;
};

TEST_F(EffectsPlay, TheViewWidensWithSpeedAndNarrowsBackAsTheCarSlows) {
  engine::CarController* car = drive(CurrentMode::CareerMode, 1);
  if (!car) return;
  const float base = rig->currentView().fieldOfView;
  EXPECT_NEAR(fieldOfView(), base, 0.1f) << "standing still";
  follow(car);
  // Along the route: the view once the car has held 80 km/h for a second and a half.
  float widest = 0, fastNarrowest = 1000, fastFor = 0;
  runUntil(
      [&] {
        widest = std::max(widest, fieldOfView());
        fastFor = car->speed() > 80 ? fastFor + kFrame : 0;
        if (fastFor > 1.5f) fastNarrowest = std::min(fastNarrowest, fieldOfView());
        return fastFor > 3;
      },
      40);
  ASSERT_GT(fastFor, 3) << "the route gives a fast stretch";
  EXPECT_GT(fastNarrowest, base + 2.5f) << "wider at speed";
  EXPECT_LT(widest, base + 14.01f) << "never past the limit";

  // The pause holds the view as it is.
  engine::Time::setTimeScale(0);
  const float held = fieldOfView();
  step(30);
  EXPECT_FLOAT_EQ(fieldOfView(), held);
  engine::Time::setTimeScale(1);

  car->setInputSource(std::make_shared<Held>(0.0f, 1.0f));
  ASSERT_TRUE(runUntil([&] { return std::fabs(car->speed()) < 5; }, 10));
  runFor(2.5f);
  EXPECT_NEAR(fieldOfView(), base, 0.5f) << "back to the view's own once slow";
  car->setInputSource(nullptr);
  EXPECT_EQ(errors(), "");
}

// Dropped from a height onto the road: a drop past the threshold shakes the camera, harder from
// higher; a short one does not. The shake dies away and leaves the camera where the rig holds it.
TEST_F(EffectsPlay, AHardLandingShakesTheCameraAndASoftOneDoesNot) {
  engine::CarController* car = drive(CurrentMode::CareerMode, 1);
  if (!car) return;
  car->setInputSource(std::make_shared<Held>(0.0f, 1.0f));
  runFor(1);
  auto* shake = rig->GetComponent<LandingShake>();
  engine::Transform* cam = rig->camera()->transform();
  const engine::Vector3 rest = cam->localPosition();
  struct Drop {
    float metres;
    bool shakes;
  };
  const Drop drops[] = {{0.4f, false}, {1.2f, false}, {4.0f, true}, {9.0f, true}};
  float lastMoved = 0;
  for (const Drop& d : drops) {
    SCOPED_TRACE(::testing::Message() << "a drop of " << d.metres << " m");
    const int before = shake->shakes();
    auto* body = car->GetComponent<engine::Rigidbody>();
    car->transform()->setPosition(car->transform()->position() + engine::Vector3(0, d.metres, 0));
    body->setVelocity({0, 0, 0});
    float moved = 0;
    runUntil(
        [&] {
          moved = std::max(moved, glm::length(cam->localPosition() - rest));
          return false;
        },
        2.5f);
    EXPECT_EQ(shake->shakes() - before, d.shakes ? 1 : 0);
    if (d.shakes) {
      EXPECT_GT(moved, 0.03f);
      EXPECT_GT(moved, lastMoved) << "harder from higher";
      lastMoved = moved;
    } else {
      EXPECT_LT(moved, 1e-4f);
    }
    EXPECT_LT(glm::length(cam->localPosition() - rest), 1e-4f) << "settled back";
  }

  // A shake in progress stands still under the pause.
  car->transform()->setPosition(car->transform()->position() + engine::Vector3(0, 6, 0));
  ASSERT_TRUE(runUntil([&] { return shake->strength() > 0.2f; }, 3));
  engine::Time::setTimeScale(0);
  const engine::Vector3 held = cam->localPosition();
  step(20);
  EXPECT_EQ(cam->localPosition(), held);
  engine::Time::setTimeScale(1);
  car->setInputSource(nullptr);
  EXPECT_EQ(errors(), "");
}

TEST_F(EffectsPlay, TheNitroFlameBurnsAtTheExhaustOnlyWhileTheNitroFires) {
  engine::CarController* car = drive(CurrentMode::CareerMode, 1);
  if (!car) return;
  GameObject* flame = at(car->gameObject()->name() + "/NitroFx/FlameL");
  ASSERT_NE(flame, nullptr);
  follow(car);
  runFor(4);
  EXPECT_EQ(particlesAt(flame), 0) << "no flame before the nitro";
  auto* nitro = car->GetComponent<NosBoost>();
  nitro->UseBoost();
  float farthest = 0;
  int most = 0;
  for (int i = 0; i < 120; ++i) {  // two seconds of the three the boost lasts
    step();
    auto* p = flame->GetComponent<engine::ParticleSystem>();
    most = std::max(most, particlesAt(flame));
    for (const auto& q : p->particles()) farthest = std::max(farthest, glm::length(q.position - flame->transform()->position()));
  }
  EXPECT_GT(most, 5);
  EXPECT_GT(car->speed(), 60);
  EXPECT_LT(farthest, 2.5f) << "the flame stays at the exhaust at " << car->speed() << " km/h";
  ASSERT_TRUE(runUntil([&] { return !nitro->usingNitro; }, 2));
  runFor(0.2f);
  EXPECT_EQ(particlesAt(flame), 0) << "out once the nitro stops";
  car->setInputSource(nullptr);
  EXPECT_EQ(errors(), "");
}

// Driven along career level 1 to its win: each coin picked sparkles where it was, and the last
// finish bursts into confetti of many colours, which no moment before it showed.
TEST_F(EffectsPlay, PickedCoinsSparkleAndTheWonLevelEndsInConfetti) {
  engine::CarController* car = drive(CurrentMode::CareerMode, 1);
  if (!car) return;
  GameObject* confetti = levelConfetti();
  ASSERT_NE(confetti, nullptr);
  follow(car);
  int sparkled = 0, picked = 0, confettiEarly = 0;
  float sparkleOff = 0;
  const bool won = runUntil(
      [&] {
        for (GameObject* o : engine::loadedObjects(false)) {
          if (!o->CompareTag("Coin") || o->transform()->childCount() < 2) continue;
          GameObject* effect = o->transform()->GetChild(1)->gameObject();
          if (particlesAt(effect) == 0) continue;
          ++sparkled;
          for (const auto& q : effect->GetComponent<engine::ParticleSystem>()->particles())
            sparkleOff = std::max(sparkleOff, glm::length(q.position - o->transform()->position()));
        }
        picked = pickedCoins("CareerLevel1");
        if (!level->finishWasReached()) confettiEarly += particlesAt(confetti);
        return level->finishWasReached();
      },
      200);
  ASSERT_TRUE(won);
  EXPECT_GT(picked, 0);
  EXPECT_GT(sparkled, picked) << "frames with a coin sparkling";
  EXPECT_LT(sparkleOff, 3.0f) << "the sparkle is at the coin";
  EXPECT_EQ(confettiEarly, 0);
  runFor(0.5f);
  auto* burst = confetti->GetComponent<engine::ParticleSystem>();
  ASSERT_GT(particlesAt(confetti), 60);
  // The car glides on through the finish shot, and the confetti with it.
  runFor(1.0f);
  const engine::Vector3 carAt = car->transform()->position();
  int near = 0;
  for (const auto& q : burst->particles()) near += glm::length(q.position - carAt) < 15;
  EXPECT_GT(near, burst->particleCount() * 3 / 4) << "of " << burst->particleCount() << ", the car at "
                                                  << glm::length(car->GetComponent<engine::Rigidbody>()->velocity()) << " m/s";
  std::set<std::tuple<float, float, float>> colours;
  for (const auto& q : burst->particles()) colours.insert({q.tint.r, q.tint.g, q.tint.b});
  EXPECT_GE(colours.size(), 5u);
  car->setInputSource(nullptr);
  EXPECT_EQ(errors(), "");
}

TEST_F(EffectsPlay, ALostLevelShowsNoConfetti) {
  engine::CarController* car = drive(CurrentMode::CarStuntMode, 1);
  if (!car) return;
  GameObject* confetti = levelConfetti();
  ASSERT_NE(confetti, nullptr);
  level->GetComponent<GamePlayController>()->Chances = 1;
  follow(car, 30);  // too slow for the jump: into the gap
  int shown = 0;
  const bool lost = runUntil(
      [&] {
        shown += particlesAt(confetti);
        return GameManager::Instance().GameStatus.has_value();
      },
      40);
  ASSERT_TRUE(lost);
  for (int i = 0; i < 180; ++i, step()) shown += particlesAt(confetti);
  EXPECT_EQ(shown, 0);
  car->setInputSource(nullptr);
  EXPECT_EQ(errors(), "");
}

}  // namespace
