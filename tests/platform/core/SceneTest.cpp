/*
 * Loads scenes by name and checks what is built from them, which errors bad files give, and what
 * becomes of the scene that was there before. loadNow replaces the scene within the call and
 * throws a SceneError on failure, LoadScene waits for the end of the frame and logs a failure, and
 * LoadSceneAsync spreads the work over frames and returns an operation to poll or await. Further
 * tests copy objects, build a prefab directly and send pause messages. Many expected values come
 * from the CoreBasic, CoreSecond and CoreCoin data, so a change there has to be matched here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CoreProbes.h"
#include "support/TempFolder.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneError.h"

using namespace testsupport;

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Scenes : public ::testing::Test {
 protected:
  // Scenes are asked for by bare name, so the data folder must be on the search path before the
  // first load.
  Scenes() { engine.scenes().addSearchPath(STUNTCAR_TEST_DATA_DIR); }
  Engine engine;
};

TEST_F(Scenes, LoadsObjectsFieldsReferencesPrefabsAndCallLists) {
  engine.scenes().loadNow("CoreBasic");
  GameObject* ctrl = GameObject::FindWithTag("GameController");
  ASSERT_NE(ctrl, nullptr);
  EXPECT_TRUE(Approximately(ctrl->transform()->position(), Vector3(1, 2, 3)));
  EXPECT_NEAR(ctrl->transform()->eulerAngles().y, 90.0f, 1e-3f);
  auto* p = ctrl->GetComponent<Probe>();
  EXPECT_EQ(p->value, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->other.get(), GameObject::Find("Panel"));

  GameObject* coin1 = GameObject::Find("Coin 1");
  ASSERT_NE(coin1, nullptr);
  // The field refers to a component, so it has to hold the Probe found on the coin and not the
  // coin object.
  EXPECT_EQ(p->peer.get(), coin1->GetComponent<Probe>());
  EXPECT_EQ(coin1->GetComponent<Probe>()->value, 11);                // overridden
  EXPECT_EQ(GameObject::Find("Coin 2")->GetComponent<Probe>()->value, 1);  // prefab default
  // Ids inside a prefab are its own: each coin points at its own spinner.
  EXPECT_EQ(coin1->GetComponent<Probe>()->other.get(), coin1->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin").size(), 2u);

  // One Invoke runs the whole list: it adds 5 to the overridden 11, giving 16, and switches off
  // the first child of Canvas. That child is then reached through its parent, because Find skips
  // inactive objects.
  p->onPoke.Invoke();
  EXPECT_EQ(coin1->GetComponent<Probe>()->value, 16);
  EXPECT_FALSE(GameObject::Find("Canvas")->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(Scenes, LoadSceneTakesEffectAtTheEndOfTheFrameAndSurvivorsStay) {
  engine.scenes().loadNow("CoreBasic");
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject::DontDestroyOnLoad(keeper);
  engine.scenes().LoadScene("CoreSecond");
  // The request alone changes nothing: the old scene can still be searched for the rest of the
  // frame.
  EXPECT_NE(GameObject::Find("Controller"), nullptr);
  engine.step(kFrame);
  EXPECT_EQ(GameObject::Find("Controller"), nullptr);
  EXPECT_NE(GameObject::Find("Second"), nullptr);
  // The same pointer as before, so the object was carried over and not built again.
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(engine.scenes().activeSceneName(), "CoreSecond");
}

TEST_F(Scenes, AsyncLoadReportsRisingProgressAndSwitchesWhenDone) {
  engine.scenes().loadNow("CoreSecond");
  auto op = engine.scenes().LoadSceneAsync("CoreBasic");
  std::vector<float> progress;
  // The limit of 20 frames lets a load that never finishes fail at the assertion below instead of
  // hanging the run.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    engine.step(kFrame);
    progress.push_back(op->progress());
    // Asked again after the step, since the step that completes the load also removes the old
    // scene.
    if (!op->isDone()) {
      EXPECT_NE(GameObject::Find("Second"), nullptr) << "the old scene stays until activation";
    }
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  // At least three readings show that the work is spread over frames. The order check below allows
  // equal neighbours, so a frame without progress is accepted.
  EXPECT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_NE(GameObject::Find("Controller"), nullptr);
}

TEST_F(Scenes, BadFilesGiveErrorsNamingFileObjectAndField) {
  struct Case {
    std::string text;
    std::vector<std::string> fragments;
  };
  // Each text holds one mistake, and its message must contain all the fragments beside it. Only
  // fragments are compared, so the rest of the wording may change without touching this table.
  std::vector<Case> cases = {
      {R"({"objects": [ {"name": "A", "components": [ {"type": "NoSuchThing"} ]} ]})", {"object 'A'", "NoSuchThing", "unknown component"}},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "valu": 1} ]} ]})", {"object 'A'", "Probe", "field 'valu'"}},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "value": "x"} ]} ]})", {"field 'value'", "integer"}},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "value": 1.5} ]} ]})", {"field 'value'", "integer"}},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "other": "Nowhere"} ]} ]})", {"field 'other'", "Nowhere"}},
      {R"({"objects": [ {"name": "A", "children": [ {"name": "B", "components": [ {"type": "Probe", "peer": "A"} ]} ]} ]})", {"object 'A/B'", "field 'peer'", "has no Probe"}},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "onPoke": [ {"target": "A", "component": "Probe", "method": "Nope"} ]} ]} ]})", {"onPoke", "no method Nope"}},
      {R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "onPoke": [ {"target": "A", "component": "Probe", "method": "Add", "arg": "five"} ]} ]} ]})", {"onPoke'[0].arg", "integer"}},
      {R"({"objects": [ {"name": "A", "colour": 1} ]})", {"object 'A'", "colour"}},
      {R"({"objects": [ {"name": "A", "prefab": "Missing"} ]})", {"unknown prefab 'Missing'"}},
      {R"({"objects": [ {"name": "A", "position": [1, 2]} ]})", {"position", "3 numbers"}},
      {R"({"objects": [ )", {"not valid JSON"}},
  };
  // A folder of this run's own: runs of the suite side by side must not share the files.
  testsupport::TempFolder folder;
  std::filesystem::path dir = folder.path();
  std::filesystem::create_directories(dir / "scenes");
  engine.scenes().addSearchPath(dir.string());
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string name = "Bad" + std::to_string(i);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before loadNow reads it.
    std::ofstream(dir / "scenes" / (name + ".json")) << cases[i].text;
    try {
      engine.scenes().loadNow(name);
      // Reached only when the bad file loaded without an exception. The loop then goes on, so one
      // run shows every case that fails.
      ADD_FAILURE() << "case " << i << " loaded";
    } catch (const SceneError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(name + ".json"), std::string::npos) << msg;
      for (auto& f : cases[i].fragments) EXPECT_NE(msg.find(f), std::string::npos) << "case " << i << ": " << msg;
    }
  }
  // A failed load leaves nothing behind.
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(Scenes, AFailedLoadKeepsTheCurrentScene) {
  engine.scenes().loadNow("CoreSecond");
  engine.scenes().LoadScene("DoesNotExist");
  // Set up after the request and before the step, because the step is where the load is tried and
  // its failure logged.
  LogCapture log;
  engine.step(kFrame);
  EXPECT_NE(GameObject::Find("Second"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "DoesNotExist"), 1);
}

TEST_F(Scenes, InstantiateCopiesFieldsAndRedirectsInnerReferences) {
  engine.scenes().loadNow("CoreBasic");
  GameObject* coin = GameObject::Find("Coin 1");
  GameObject* copy = GameObject::Instantiate(coin, Vector3(5, 0, 0), Identity());
  EXPECT_EQ(copy->name(), "Coin 1(Clone)");
  auto* p = copy->GetComponent<Probe>();
  // The copy takes the live coin's 11, which the scene had overridden, and not the prefab's own 1.
  EXPECT_EQ(p->value, 11);
  // A reference to something inside the copied object must lead to the copy's own child. Were it
  // kept as it was, the clone would go on pointing into the original coin.
  EXPECT_EQ(p->other.get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_NE(p->other.get(), coin->GetComponent<Probe>()->other.get());
  EXPECT_TRUE(Approximately(copy->transform()->position(), Vector3(5, 0, 0)));

  // Built from the prefab and not from a placed coin, so the scene's override has no part in it
  // and the value is 1.
  GameObject* spawned = SceneBuild::instantiatePrefab(engine, "CoreCoin", nullptr);
  EXPECT_EQ(spawned->GetComponent<Probe>()->value, 1);
  EXPECT_EQ(spawned->CompareTag("Coin"), true);
}

}  // namespace

namespace {

struct LoadWatch {
  bool resumed = false;
  std::string sceneAtResume;
};

// The operation is passed by value, so the suspended routine holds its own share of it. The watch
// is a plain pointer and must outlive the routine.
engine::Routine waitForLoad(LoadWatch* w, std::shared_ptr<engine::AsyncOperation> op) {
  co_await engine::waitLoad(op);
  w->resumed = true;
  // Read at the moment of resuming, so the test can tell whether the new scene was already active
  // by then.
  w->sceneAtResume = engine::SceneManager::get().activeSceneName();
}

TEST_F(Scenes, ARoutineWaitingForALoadGoesOnOnceTheNewSceneIsActive) {
  engine.scenes().loadNow("CoreSecond");
  // A survivor runs the routine, as a loading screen that stays across the load would.
  GameObject* keeper = GameObject::Create("Keeper");
  // Without this the keeper would go away with CoreSecond, and its routine with it, so the wait
  // could never end.
  GameObject::DontDestroyOnLoad(keeper);
  auto* p = keeper->AddComponent<Probe>();
  LoadWatch w;
  auto op = engine.scenes().LoadSceneAsync("CoreBasic");
  p->StartCoroutine(waitForLoad(&w, op));
  // Minus one means not seen yet. Both are set from the loop index, so they can be compared as
  // frames.
  int doneFrame = -1, resumedFrame = -1;
  for (int i = 0; i < 20 && !w.resumed; ++i) {
    engine.step(kFrame);
    // Isdone stays true once the load is over, so the second condition keeps the first frame in
    // which it was seen.
    if (op->isDone() && doneFrame < 0) doneFrame = i;
    if (w.resumed) resumedFrame = i;
  }
  ASSERT_TRUE(w.resumed);
  EXPECT_EQ(resumedFrame, doneFrame + 1) << "the routine goes on in the frame after the scene became active";
  EXPECT_EQ(w.sceneAtResume, "CoreBasic");
}

TEST_F(Scenes, ApplicationPauseReachesEnabledComponentsOfActiveObjectsOnly) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  auto* pa = a->AddComponent<testsupport::CorePauseProbe>();
  auto* pb = b->AddComponent<testsupport::CorePauseProbe>();
  c->AddComponent<testsupport::CorePauseProbe>();
  // The two ways to be left out are tested apart: a disabled component on an active object, and an
  // enabled component on an inactive one.
  pb->setEnabled(false);
  c->SetActive(false);
  engine.applicationPause(true);
  engine.applicationPause(false);
  EXPECT_EQ(pa->pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(pb->pauses.empty());
  // The component is fetched through the pointer kept from creation, as Find would not return the
  // inactive object.
  EXPECT_TRUE(c->GetComponent<testsupport::CorePauseProbe>()->pauses.empty());
}

}  // namespace
