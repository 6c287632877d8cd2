// The shipped cars' tyre effects on a flat track: smoke and skid marks where the tyres slide —
// wheelspin from a standstill, braking hard at speed, a handbrake drift — and none while
// cruising; the marks fade away in time and never outgrow their bound; the pause holds them.
#include <gtest/gtest.h>

#include "app/ShippedCarTrack.h"
#include "gameplay/SkidMarks.h"
#include "gameplay/TyreSmoke.h"
#include "gameplay/WheelSlip.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/StripMesh.h"

namespace {

struct Manoeuvre {
  const char* name;
  float runUpKmh;  // full throttle to this speed first (0: from a standstill)
  float throttle, brake, steer, handbrake;
  float seconds;   // how long the manoeuvre is held
  bool slides;     // smoke and marks expected
};
void PrintTo(const Manoeuvre& m, std::ostream* os) { *os << m.name; }

const Manoeuvre kManoeuvres[] = {
    {"Wheelspin", 0, 1, 0, 0, 0, 1.0f, true},
    {"HardBraking", 120, 0, 1, 0, 0, 1.2f, true},
    {"HandbrakeDrift", 90, 0.3f, 0, 1, 1, 1.2f, true},
    {"Cruising", 70, 0.45f, 0, 0, 0, 3.0f, false},
    {"GentleBend", 70, 0.45f, 0, 0.15f, 0, 3.0f, false},
};

class TyreEffects : public ShippedCarTrack,
                    public ::testing::WithParamInterface<std::tuple<const char*, Manoeuvre>> {
 protected:
  static engine::ParticleSystem* smokeOf(engine::CarController* car) {
    return car->GetComponent<TyreSmoke>()->smoke.get();
  }
  static engine::StripMesh* marksOf(engine::CarController* car) { return car->GetComponent<SkidMarks>()->strips.get(); }
  void hold(engine::CarController* car, const Manoeuvre& m, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep); i < n; ++i) {
      car->setInputs(m.throttle, m.brake, m.steer, m.handbrake);
      eng->run(1, kStep);
    }
  }
};

TEST_P(TyreEffects, SmokeAndMarksOnlyWhereTheTyresSlide) {
  const auto& [model, m] = GetParam();
  engine::CarController* car = placeCar(model, {0, 0, -2000});
  driveFor(car, 0.5f, 0);
  if (m.runUpKmh > 0) {
    ASSERT_LT(accelerateTo(car, m.runUpKmh, 30), 30.0f);
  }
  // What the run-up left behind is not this manoeuvre's.
  const int marksBefore = static_cast<int>(marksOf(car)->quads.size());
  float slip = 0;
  int puffs = 0;
  for (int i = 0, n = static_cast<int>(m.seconds / kStep); i < n; ++i) {
    car->setInputs(m.throttle, m.brake, m.steer, m.handbrake);
    eng->run(1, kStep);
    for (auto* w : car->allWheelColliders()) slip = std::max(slip, wheelSlip(*car, *w));
    if (m.slides || i * kStep > 2.0f) puffs = std::max(puffs, smokeOf(car)->particleCount());
  }
  const int laid = static_cast<int>(marksOf(car)->quads.size()) - marksBefore;
  SCOPED_TRACE(::testing::Message() << "most slip " << slip << ", smoke " << puffs << ", quads " << laid);
  if (m.slides) {
    EXPECT_GT(puffs, 8);
    EXPECT_GT(laid, 4);
  } else {
    // Smoke of the run-up is gone after 2 s of cruising; no new mark was laid.
    EXPECT_EQ(puffs, 0);
    EXPECT_EQ(laid, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, TyreEffects, ::testing::Combine(::testing::ValuesIn(kCarModels), ::testing::ValuesIn(kManoeuvres)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// A hard stop from 130 km/h lays more marks than a bound of 200 keeps: the oldest go, the count
// stays at the bound. The marks hold, then fade out and are gone; under the pause they stay as they are.
class SkidMarkLife : public ShippedCarTrack {};

TEST_F(SkidMarkLife, MarksStayWithinTheirBoundFadeAndGo) {
  engine::CarController* car = placeCar("Hatch", {0, 0, -2000});
  auto* marks = car->GetComponent<SkidMarks>();
  engine::StripMesh* mesh = marks->strips.get();
  driveFor(car, 0.5f, 0);
  ASSERT_LT(accelerateTo(car, 130, 40), 40.0f);
  marks->maxQuads = 200;  // below what one stop lays (about 360 quads)
  int most = 0;
  engine::Vector3 oldest = mesh->quads.empty() ? engine::Vector3(0) : mesh->quads.front().corners[0];
  bool oldestWent = false;
  while (car->speed() > 5) {
    stepWith(car, 0, 0, 1);
    most = std::max(most, marks->quadCount());
    if (!mesh->quads.empty() && oldest == engine::Vector3(0)) oldest = mesh->quads.front().corners[0];
    oldestWent |= !mesh->quads.empty() && mesh->quads.front().corners[0] != oldest;
  }
  EXPECT_EQ(most, marks->maxQuads) << "the stop fills the bound and no more";
  EXPECT_TRUE(oldestWent) << "the oldest made room";
  EXPECT_EQ(static_cast<int>(mesh->quads.size()), marks->quadCount());
  const float full = marks->color.a;
  EXPECT_GT(mesh->quads.back().color.a, 0.5f * full);

  driveFor(car, marks->holdTime + marks->fadeTime * 0.5f, 0, 0, 1);
  ASSERT_GT(marks->quadCount(), 0);
  const float fading = mesh->quads.back().color.a;
  EXPECT_LT(fading, 0.6f * full) << "fading";
  EXPECT_GT(fading, 0.1f * full);

  engine::Time::setTimeScale(0);
  for (int i = 0; i < 60; ++i) eng->run(1, kStep);
  EXPECT_EQ(mesh->quads.back().color.a, fading) << "the pause holds them";
  engine::Time::setTimeScale(1);

  driveFor(car, marks->fadeTime * 0.6f, 0, 0, 1);
  EXPECT_EQ(marks->quadCount(), 0);
  EXPECT_TRUE(engine::RenderSystem::get().buildFrame().strips.empty());
}

}  // namespace
