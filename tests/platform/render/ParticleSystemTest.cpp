#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
 protected:
  ParticleSystem* emitter(bool loop) {
    GameObject* go = GameObject::Create("smoke");
    go->SetActive(false);  // fields first, as a scene file sets them
    auto* p = go->AddComponent<ParticleSystem>();
    p->loop = loop;
    p->duration = 1;
    p->emissionRate = 20;
    p->startLifetime = 0.5f;
    p->seed = 7;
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
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << i;
  a->Stop();
  int left = a->particleCount();
  EXPECT_FALSE(a->isPlaying());
  engine.step(1.0f / 60);
  EXPECT_LE(a->particleCount(), left) << "no new particles after Stop";
  EXPECT_GT(a->particleCount(), 0);
  EXPECT_EQ(RenderSystem::get().buildFrame().particles.size(), 2u);
}

}  // namespace
