/*
 * Steps an engine by hand and checks when components wake, start, update and are destroyed, how
 * many fixed steps a frame gets, how objects are found, and how a component registry keeps its
 * order. Probe components write their lifecycle calls, prefixed with their current label, into a
 * shared journal and count updates in fields, so a test reads the outcome from those two places
 * after each step. Destruction takes effect only at the end of a frame, so a test has to step
 * before it may expect an object to be gone.
 */
#include <gtest/gtest.h>

#include "support/CoreProbes.h"
#include "platform/core/ComponentRegistry.h"

using namespace testsupport;

using namespace engine;

namespace {

class LifeCycle : public ::testing::Test {
 protected:
  // The journal does not belong to the fixture. Entries left by an earlier test would break the
  // comparisons of the whole list.
  void SetUp() override { journal().clear(); }
  Engine engine;
};

TEST_F(LifeCycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  p->label = "a";  // set after Awake: Awake ran inside AddComponent with the default label
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
  EXPECT_EQ(p->updates, 0);
  engine.step(1.0f / 60);
  // Updates are counted in a field and leave no journal entry, so Start can still be the last
  // entry after a frame that also updated.
  EXPECT_EQ(journal().back(), "a.Start");
  EXPECT_EQ(p->updates, 1);
  engine.step(1.0f / 60);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "a.Start"), 1);
  EXPECT_EQ(p->updates, 2);
}

TEST_F(LifeCycle, DisabledComponentNeitherStartsNorUpdatesUntilEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  p->setEnabled(false);
  // Three frames rather than one, so a start that was merely postponed would show up too.
  engine.run(3, 1.0f / 60);
  EXPECT_EQ(p->updates, 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe.Start"), 0);
  p->setEnabled(true);
  engine.step(1.0f / 60);
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe.Start"), 1);
}

TEST_F(LifeCycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child");
  // The child itself stays active and is inactive only through its parent. It has to be moved
  // before the component is added, since Awake would otherwise run inside AddComponent.
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Probe>();
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(journal().back(), "probe.OnDisable");
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  auto* rp = root->AddComponent<Probe>();
  rp->label = "root";
  child->AddComponent<Probe>()->label = "child";
  // A Ref tests false once its target is gone, whereas the raw pointers dangle after the step and
  // must not be read there.
  Ref<GameObject> rootRef(root), childRef(child);
  // A component destroys its own object in the middle of the update pass.
  rp->onUpdate = [](Probe* self) { GameObject::Destroy(self->gameObject()); };
  engine.step(1.0f / 60);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  // Exactly one call each, although the child is never passed to Destroy itself and goes with its
  // parent.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "root.OnDestroy"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "child.OnDestroy"), 1);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifeCycle, EveryComponentUpdatesOnceWhenOthersAreDestroyedDuringThePass) {
  std::vector<Probe*> probes;
  for (int i = 0; i < 5; ++i) probes.push_back(GameObject::Create("p" + std::to_string(i))->AddComponent<Probe>());
  // The first destroys all the others: they are still updated this frame (destruction waits
  // for the flush) and never again.
  probes[0]->onUpdate = [](Probe*) {
    for (int i = 1; i < 5; ++i) GameObject::Destroy(GameObject::Find("p" + std::to_string(i)));
  };
  // Taken before the step, because the pointers in probes[1] to probes[4] are dead after it.
  std::vector<Ref<Probe>> refs(probes.begin(), probes.end());
  engine.step(1.0f / 60);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(refs[i]) << i;
  // Left in place, the callback would look up names that no longer exist and hand null to Destroy.
  probes[0]->onUpdate = nullptr;
  engine.step(1.0f / 60);
  EXPECT_EQ(probes[0]->updates, 2);
}

TEST_F(LifeCycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* p = GameObject::Create("spawner")->AddComponent<Probe>();
  p->onUpdate = [](Probe* self) {
    // The counter is already raised when the callback runs, so 1 means the first update. Without
    // the check a further object would be spawned every frame.
    if (self->updates == 1) {
      auto* spawned = GameObject::Create("spawned")->AddComponent<Probe>();
      spawned->label = "spawned";
    }
  };
  engine.step(1.0f / 60);
  auto* spawned = GameObject::Find("spawned")->GetComponent<Probe>();
  EXPECT_EQ(spawned->updates, 0);
  engine.step(1.0f / 60);
  EXPECT_EQ(spawned->updates, 1);
}

TEST_F(LifeCycle, FixedStepsFollowScaledTimeAtMostEightPerFrame) {
  struct Case {
    float scale;
    float frame;
    int frames;
    int expectedSteps;
  };
  // Sixty frames of 1/60 s at full speed are one second and 120 steps, so a step lasts 1/120 s.
  // Half speed gives 60 and a stopped clock none. The single frame of 0.25 s has room for 30 steps
  // but is cut to 8.
  for (Case c : {Case{1.0f, 1.0f / 60, 60, 120}, Case{0.5f, 1.0f / 60, 60, 60}, Case{0.0f, 1.0f / 60, 60, 0},
                 Case{1.0f, 0.25f, 1, 8}}) {
    Engine e;
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    Time::setTimeScale(c.scale);
    e.run(c.frames, c.frame);
    EXPECT_EQ(p->fixedUpdates, c.expectedSteps) << "scale " << c.scale << " frame " << c.frame;
  }
}

TEST_F(LifeCycle, LongFramesCapPhysicsStepsButKeepGameAndPhysicsClocksTogether) {
  Engine e;
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  e.run(10, 0.125f);  // 8 fps: more than eight physics steps' worth per frame
  const TimeState& t = e.time();
  // Each frame of 0.125 s would hold 15 steps, but ten frames capped at 8 make 80.
  EXPECT_EQ(p->fixedUpdates, 80);
  EXPECT_NEAR(t.time, 1.25, 1e-6);
  // Eighty steps of 1/120 s add up to only about 0.67 s, yet the physics clock must end within one
  // step of the game's 1.25 s.
  EXPECT_NEAR(t.time, t.fixedTime, t.fixedDeltaTime);
}

TEST_F(LifeCycle, FindsByNameAndTagInHierarchyOrderSkippingInactive) {
  GameObject* a = GameObject::Create("a");
  a->setTag("Coin");
  GameObject* b = GameObject::Create("b");
  b->setTag("Coin");
  b->transform()->SetParent(a->transform());
  GameObject* c = GameObject::Create("c");
  c->setTag("Coin");
  // It keeps its name and tag, so its absence from the results below can only come from being
  // inactive.
  c->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Coin"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin"), (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  EXPECT_EQ(b->transform()->root(), a->transform());
}

}  // namespace

namespace {

// The enabled-components list that systems walk: enable order, one entry each, and what left or
// was freed gone, however many come and go.
TEST_F(LifeCycle, ARegistryKeepsEnableOrderThroughManyComingsAndGoings) {
  ComponentRegistry<Probe> registry;
  std::vector<Probe*> probes;
  for (int i = 0; i < 100; ++i) probes.push_back(GameObject::Create("p" + std::to_string(i))->AddComponent<Probe>());
  for (Probe* p : probes) registry.add(p);
  // A second entry for the same probe would make the list differ from the expected one, which
  // holds each probe once.
  registry.add(probes[5]);  // already there: stays in its place
  std::vector<Probe*> expected;
  for (int i = 0; i < 100; ++i)
    if (i % 3 != 0) expected.push_back(probes[static_cast<size_t>(i)]);
  // Takes out 0, 3, 6 up to 99, which is 34 of the 100, and leaves 1, 2, 4, 5 and so on in their
  // old order.
  for (int i = 0; i < 100; i += 3) registry.remove(probes[static_cast<size_t>(i)]);
  registry.remove(probes[0]);  // not there any more: nothing happens
  EXPECT_EQ(registry.live(), expected);
  // Back in after leaving: at the end, as a newly enabled one.
  registry.add(probes[0]);
  expected.push_back(probes[0]);
  EXPECT_EQ(registry.live(), expected);
  // Freed without leaving: drops out; the rest keep their order.
  GameObject::Destroy(probes[1]->gameObject());
  // Destroy only marks the object. The probe is freed by the end of this frame, so the registry
  // can drop it only afterwards.
  engine.step(1.0f / 60);
  // Probe 1 is at the front, because probe 0 left and came back at the end.
  expected.erase(expected.begin());
  EXPECT_EQ(registry.live(), expected);
  for (Probe* p : expected) registry.remove(p);
  EXPECT_TRUE(registry.live().empty());
  // An emptied registry must take new entries as a fresh one does, with nothing left over from
  // before.
  registry.add(probes[2]);
  EXPECT_EQ(registry.live(), std::vector<Probe*>{probes[2]});
}

}  // namespace
