/*
 * Pins down how five kinds of self-registering component find, make, keep or drop their single
 * instance, using one small test component per kind. Instances come from three places: Instance()
 * itself, AddComponent on a hand-made object, and scene files loaded by name. The tests tell found
 * from made by the object's name, and kept from scene-bound by the scene it sits in. Creation
 * steps run inside AddComponent, while destruction ends on a later engine step, so many checks
 * depend on where the steps fall.
 */
#include <gtest/gtest.h>

#include "support/FrameworkTestSupport.h"
#include "framework/Singleton.h"
#include "framework/SingletonInternal.h"
#include "framework/SingletonPro.h"
#include "framework/SingletonScene.h"
#include "framework/SingletonScenePro.h"

using namespace engine;

namespace testsupport {

class FwPersistent : public Kestrum::Singleton<FwPersistent> {
  ENGINE_COMPONENT(FwPersistent, Kestrum::Singleton<FwPersistent>)
 public:
  // Compares with the stored reference directly, because Instance() would look for or make an
  // object and so change the state being checked.
  static bool isRegistered(const FwPersistent* c) { return instance.get() == c; }
};
class FwScene : public Kestrum::SingletonScene<FwScene> {
  ENGINE_COMPONENT(FwScene, Kestrum::SingletonScene<FwScene>)
};
class FwPro : public Kestrum::SingletonPro<FwPro> {
  ENGINE_COMPONENT(FwPro, Kestrum::SingletonPro<FwPro>)
};
class FwScenePro : public Kestrum::SingletonScenePro<FwScenePro> {
  ENGINE_COMPONENT(FwScenePro, Kestrum::SingletonScenePro<FwScenePro>)
};
class FwInternal : public Kestrum::SingletonInternal<FwInternal> {
  ENGINE_COMPONENT(FwInternal, Kestrum::SingletonInternal<FwInternal>)
 public:
  // Hands out the stored reference as it stands, so a test sees just what the creation step
  // recorded.
  static FwInternal* registered() { return instance.get(); }
};

ENGINE_REGISTER_COMPONENT(FwPersistent)
ENGINE_REGISTER_COMPONENT(FwScene)
ENGINE_REGISTER_COMPONENT(FwPro)
ENGINE_REGISTER_COMPONENT(FwScenePro)
ENGINE_REGISTER_COMPONENT(FwInternal)

}  // namespace testsupport

namespace {

using namespace testsupport;

class SingletonTest : public ::testing::Test {
 protected:
  // Scenes are loaded by bare name, so the data directory must be on the search path before a test
  // calls loadNow.
  SingletonTest() { engine.scenes().addSearchPath(dataDir()); }
  Engine engine;
};

TEST_F(SingletonTest, InstanceWithNoneMakesExactlyOneObjectNamedAfterTheClass) {
  FwPersistent* first = FwPersistent::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "FwPersistent");
  EXPECT_EQ(FwPersistent::Instance(), first);
  // A frame passes between the calls, so the same pointer must come back within a frame and across
  // one.
  engine.step(0.1f);
  EXPECT_EQ(FwPersistent::Instance(), first);
  EXPECT_EQ(countNamed("FwPersistent"), 1);
  // Its creation step registered it and keeps it across scene loads.
  EXPECT_TRUE(FwPersistent::isRegistered(first));
  EXPECT_EQ(first->gameObject()->scene(), engine.persistentScene());
  engine.scenes().loadNow("FwEmpty");
  EXPECT_EQ(FwPersistent::Instance(), first);
}

TEST_F(SingletonTest, ALaterDuplicateDestroysItsOwnObjectAndTheFirstStays) {
  GameObject* a = GameObject::Create("first");
  auto* registered = a->AddComponent<FwPersistent>();
  GameObject* b = GameObject::Create("second");
  b->AddComponent<FwPersistent>();
  // The raw pointer must not be used once the step has run, so the later check goes through a Ref,
  // which turns false when its object is gone.
  Ref<GameObject> duplicate(b);
  EXPECT_TRUE(b->isDestroying());  // at its creation step
  engine.step(0.1f);
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(FwPersistent::Instance(), registered);
  // The survivor still sits on the object called "first", so a count above zero would mean
  // Instance() had made another.
  EXPECT_EQ(countNamed("FwPersistent"), 0);  // the found one was not made by Instance
}

TEST_F(SingletonTest, ReloadingASceneThatHoldsOneKeepsTheFirstAndDropsTheCopy) {
  engine.scenes().loadNow("FwSingletons");
  FwPersistent* first = FwPersistent::Instance();
  FwPro* firstPro = FwPro::Instance();
  ASSERT_TRUE(first && firstPro);
  // An object made on demand would carry the class name; "Services" shows that the one placed in
  // the scene was found.
  EXPECT_EQ(first->gameObject()->name(), "Services");
  engine.step(0.1f);
  engine.scenes().loadNow("FwSingletons");
  // The second load brought new copies of both kept kinds, and the counts below hold only after
  // their pending destruction has finished.
  engine.step(0.1f);
  EXPECT_EQ(GameObject::FindObjectsOfType<FwPersistent>().size(), 1u);
  EXPECT_EQ(GameObject::FindObjectsOfType<FwPro>().size(), 1u);
  EXPECT_EQ(FwPersistent::Instance(), first);
  EXPECT_EQ(FwPro::Instance(), firstPro);
  // The scene-bound ones were replaced by the reloaded scene's.
  EXPECT_EQ(GameObject::FindObjectsOfType<FwScene>().size(), 1u);
  EXPECT_EQ(FwScene::Instance()->gameObject()->scene(), engine.activeScene());
}

TEST_F(SingletonTest, SceneSingletonsLeaveDuplicatesAloneAndDieWithTheirScene) {
  engine.scenes().loadNow("FwSingletons");
  FwScene* placed = FwScene::Instance();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->gameObject()->name(), "Level");  // found, not made
  // One object carries both scene-bound kinds, so either of them destroying its duplicate would
  // take this object away.
  GameObject* extra = GameObject::Create("extra");
  extra->AddComponent<FwScene>();
  extra->AddComponent<FwScenePro>();
  Ref<GameObject> extraRef(extra);
  engine.step(0.1f);
  EXPECT_TRUE(extraRef.alive());
  EXPECT_EQ(FwScene::Instance(), placed);
  EXPECT_EQ(FwScenePro::Instance()->gameObject()->name(), "Level");

  Ref<FwScene> placedRef(placed);
  // Both objects live in the scene being replaced, so neither Ref may survive the load.
  engine.scenes().loadNow("FwEmpty");
  EXPECT_FALSE(placedRef);
  EXPECT_FALSE(extraRef);
  FwScene* made = FwScene::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "FwScene");
  EXPECT_EQ(made->gameObject()->scene(), engine.activeScene());  // not kept across loads
}

TEST_F(SingletonTest, ProSingletonSharesTheRegisterOrDestroyStep) {
  FwPro* made = FwPro::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "FwPro");
  EXPECT_TRUE(made->type().isA(Kestrum::ROL::staticType()));
  // A hand-made duplicate is marked for destruction as soon as AddComponent returns, as with the
  // plain persistent kind.
  GameObject* dup = GameObject::Create("dup");
  dup->AddComponent<FwPro>();
  EXPECT_TRUE(dup->isDestroying());
  EXPECT_EQ(made->gameObject()->scene(), engine.persistentScene());
}

TEST_F(SingletonTest, InternalSingletonRemembersTheFirstOnly) {
  auto* first = GameObject::Create("a")->AddComponent<FwInternal>();
  auto* second = GameObject::Create("b")->AddComponent<FwInternal>();
  EXPECT_EQ(FwInternal::registered(), first);
  // The second component is ignored rather than destroyed, and the first stays in the active scene
  // instead of moving to the persistent one.
  EXPECT_FALSE(second->isDestroying());
  EXPECT_EQ(first->gameObject()->scene(), engine.activeScene());
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedByANewOne) {
  FwPersistent* first = FwPersistent::Instance();
  GameObject::Destroy(first->gameObject());
  FwPersistent* second = FwPersistent::Instance();  // pending destruction counts as absent
  EXPECT_NE(second, first);
  // The first object's destruction finishes during this step and must not clear the registration
  // its replacement already holds.
  engine.step(0.1f);
  EXPECT_EQ(FwPersistent::Instance(), second);
  EXPECT_EQ(countNamed("FwPersistent"), 1);
}

}  // namespace
