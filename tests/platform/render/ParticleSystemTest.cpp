/*
 * Runs particle emitters inside a live Engine and checks what they hold, what they report and what
 * reaches the render frame. The tests get their emitters from the fixture's emitter(), change
 * fields where needed, then let time pass with runFor or step at 60 steps a second. After that
 * they read the emitter itself or a frame built by RenderSystem. A frame gathers the particles of
 * several emitters, so the batch checks count on the test's own emitters being the only ones.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
 protected:
  // The fixed seed gives two emitters from here the same random sequence, which the same-seed test
  // depends on.
  ParticleSystem* emitter(bool loop) {
    GameObject* go = GameObject::Create("smoke");
    go->SetActive(false);  // fields first, as a scene file sets them
    auto* p = go->AddComponent<ParticleSystem>();
    p->loop = loop;
    p->duration = 1;
    p->emissionRate = 20;
    p->startLifetime = 0.5f;
    p->seed = 7;
    // Activation is what starts playback: the first test finds isPlaying() true straight after
    // this, with no other call.
    go->SetActive(true);
    return p;
  }
  Engine engine;
};

TEST_F(Particles, AOneOffBurstStopsPlayingOnceItsLastParticleIsGone) {
  ParticleSystem* p = emitter(false);
  EXPECT_TRUE(p->isPlaying());
  engine.runFor(0.9f, 1.0f / 60);
  EXPECT_TRUE(p->isEmitting());
  // At 20 a second and lifetimes around 0.5 s, about 10 are alive; the bound of 5 leaves room for
  // the spread.
  EXPECT_GT(p->particleCount(), 5);
  engine.runFor(0.2f, 1.0f / 60);
  EXPECT_FALSE(p->isEmitting()) << "the cycle of 1 s is over";
  EXPECT_TRUE(p->isPlaying()) << "particles are still in the air";
  engine.runFor(0.8f, 1.0f / 60);  // beyond the longest lifetime (0.6 s)
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(Particles, GameTimeFreezesThemUnlessTheyRunOnRealTime) {
  ParticleSystem* p = emitter(true);
  engine.runFor(0.3f, 1.0f / 60);
  int before = p->particleCount();
  float age = p->particles().front().age;
  // With time scaled to 0 the same 0.3 s run must neither add, remove nor age a particle.
  Time::setTimeScale(0);
  engine.runFor(0.3f, 1.0f / 60);
  EXPECT_EQ(p->particleCount(), before);
  EXPECT_FLOAT_EQ(p->particles().front().age, age);
  p->useUnscaledTime = true;
  engine.runFor(0.3f, 1.0f / 60);
  EXPECT_GT(p->particles().front().age, age);
}

TEST_F(Particles, SameSeedSameParticlesAndStopLetsThemLiveOut) {
  ParticleSystem* a = emitter(true);
  ParticleSystem* b = emitter(true);
  engine.runFor(0.5f, 1.0f / 60);
  // Must be an ASSERT, since the loop below indexes both lists by the first one's count.
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << i;
  a->Stop();
  int left = a->particleCount();
  // Stop ends playing at once even with particles left, unlike a one-off cycle, which plays until
  // the last is gone.
  EXPECT_FALSE(a->isPlaying());
  engine.step(1.0f / 60);
  EXPECT_LE(a->particleCount(), left) << "no new particles after Stop";
  EXPECT_GT(a->particleCount(), 0);
  // The stopped emitter's remaining particles are still drawn, so the single batch holds the sum
  // of both.
  const RenderFrame frame = RenderSystem::get().buildFrame();
  ASSERT_EQ(frame.particles.size(), 1u) << "emitters that blend alike are drawn together";
  EXPECT_EQ(frame.particles[0].particles.size(), static_cast<size_t>(a->particleCount() + b->particleCount()));
}

// One batch for each blend mode and layer, however many emitters share it.
TEST_F(Particles, OneBatchPerBlendModeAndLayer) {
  struct Emitter {
    bool additive;
    int layer;
  };
  // Six emitters but four distinct pairs: (false, 0), (true, 0), (false, 3) and (true, 3).
  const Emitter emitters[] = {{false, 0}, {true, 0}, {false, 0}, {false, 3}, {true, 0}, {true, 3}};
  int particles = 0;
  for (const Emitter& e : emitters) {
    ParticleSystem* p = emitter(true);
    p->additive = e.additive;
    p->gameObject()->setLayer(e.layer);
    // No step runs between here and buildFrame, so the rate adds nothing and the total is exactly
    // 6 * 3 = 18.
    p->Emit(3);
    particles += 3;
  }
  const RenderFrame frame = RenderSystem::get().buildFrame();
  EXPECT_EQ(frame.particles.size(), 4u);
  size_t total = 0;
  for (const auto& b : frame.particles) total += b.particles.size();
  EXPECT_EQ(total, static_cast<size_t>(particles));
}

// New particles take the share of the emitter's own speed they are told to, measured from its
// movement, and none from a jump across the level.
TEST_F(Particles, ParticlesTakeAShareOfAMovingEmittersSpeed) {
  struct Case {
    float share;
    float metresPerFrame;
    float expected;  // m/s along the motion
  };
  // 0.5 m in 1/60 s is 30 m/s, so a share of 0.5 gives 15. 5 m a frame would be 300 m/s, which
  // counts as a jump and passes on nothing.
  const Case cases[] = {{0, 0.5f, 0}, {1, 0.5f, 30}, {0.5f, 0.5f, 15}, {1, 5.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "share " << c.share << ", " << c.metresPerFrame << " m a frame");
    ParticleSystem* p = emitter(true);
    // With no rate and no start speed, the one particle emitted below carries inherited velocity
    // alone.
    p->emissionRate = 0;
    p->startSpeed = 0;
    p->inheritVelocity = c.share;
    p->Clear();
    for (int i = 0; i < 3; ++i) {
      // Move first, then step, so that the emitter sees a change of position in each step.
      p->transform()->setPosition(p->transform()->position() + Vector3(0, 0, c.metresPerFrame));
      engine.step(1.0f / 60);
    }
    p->Emit(1);
    ASSERT_EQ(p->particleCount(), 1);
    EXPECT_NEAR(p->particles()[0].velocity.z, c.expected, 0.01f);
    p->gameObject()->SetActive(false);
  }
}

TEST_F(Particles, EmitAtPlacesThemDragSlowsThemAndThePaletteTintsThem) {
  ParticleSystem* p = emitter(true);
  p->emissionRate = 0;
  // Outlasts the 1 s run below, so particle 0 is still there to compare.
  p->startLifetime = 5;
  p->drag = 2;
  p->palette = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
  p->startColor = Color{1, 1, 1, 1};
  p->EmitAt({10, 0, 0}, 20, {0, 0, 8});
  ASSERT_EQ(p->particleCount(), 20);
  const float speedBefore = glm::length(p->particles()[0].velocity);
  EXPECT_NEAR(glm::distance(p->particles()[0].position, Vector3(10, 0, 0)), 0, 1e-4f);
  bool red = false, blue = false;
  for (const auto& q : p->particles()) {
    const Color c = p->colorOf(q);
    EXPECT_EQ(c.g, 0);
    red |= c.r == 1 && c.b == 0;
    blue |= c.b == 1 && c.r == 0;
  }
  EXPECT_TRUE(red && blue) << "both palette colours are used";
  engine.runFor(1.0f, 1.0f / 60);
  // Drag of 2 for 1 s leaves exp(-2), about 0.135 of the speed; the tolerance absorbs the error of
  // 60 finite steps.
  EXPECT_NEAR(glm::length(p->particles()[0].velocity) / speedBefore, std::exp(-2.0f), 0.02f);
}

}  // namespace
