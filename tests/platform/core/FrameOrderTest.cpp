// The frame order, recorded: every system hook and component phase of one frame writes to a
// journal, and the journal must read as the order written at Engine::step. A change to the loop
// that moves a phase fails here until the written order (and this table) say the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace {

std::vector<std::string>& frameJournal() {
  static std::vector<std::string> j;
  return j;
}
void note(const std::string& entry) { frameJournal().push_back(entry); }

class JournalSystem : public engine::EngineSystem {
 public:
  void beginFrame(float) override { note("systems: beginFrame"); }
  void fixedStep(float) override { note("systems: fixedStep"); }
  void afterFixedStep() override { note("systems: afterFixedStep"); }
  void lateFrame() override { note("systems: lateFrame"); }
  void uiFrame() override { note("systems: uiFrame"); }
  void render() override { note("systems: render"); }
  void audio() override { note("systems: audio"); }
};

// Only says when it is destroyed: the entry shows where a flush runs.
class FlushWitness : public engine::Component {
  ENGINE_COMPONENT(FlushWitness, engine::Component)
 public:
  std::string label;
  void OnDestroy() override { note("flush: " + label + " destroyed"); }
  static void reflect(engine::TypeBuilder<FlushWitness>&) {}
};

// Added during a fixed step: its Start shows the second round of starts.
class LateStarter : public engine::Component {
  ENGINE_COMPONENT(LateStarter, engine::Component)
 public:
  void Start() override { note("Start (added in the fixed step)"); }
  static void reflect(engine::TypeBuilder<LateStarter>&) {}
};

// Drives the recorded frame: its second frame waits, schedules and destroys so that each of
// the frame's points shows up once.
class FrameProbe : public engine::Component {
  ENGINE_COMPONENT(FrameProbe, engine::Component)
 public:
  bool recording = false;
  engine::GameObject* fixedVictim = nullptr;
  engine::GameObject* lateVictim = nullptr;

  void FixedUpdate() override {
    if (!recording) return;
    note("FixedUpdate");
    engine::GameObject::Destroy(fixedVictim);
    gameObject()->AddComponent<LateStarter>();
  }
  void Update() override {
    if (!recording) return;
    note("Update");
    StartCoroutine(atEndOfFrame());
    Invoke("Timed", 0);
  }
  void LateUpdate() override {
    if (!recording) {
      // The waits of the recorded frame are set up at the end of the one before it.
      StartCoroutine(afterFixedStep());
      StartCoroutine(nextFrame());
      return;
    }
    note("LateUpdate");
    engine::GameObject::Destroy(lateVictim);
  }
  void Timed() { note("timed calls"); }
  static void reflect(engine::TypeBuilder<FrameProbe>& t) { t.method("Timed", &FrameProbe::Timed); }

 private:
  engine::Routine afterFixedStep() {
    co_await engine::waitFixedStep();
    note("routines: fixed step");
  }
  engine::Routine nextFrame() {
    co_await engine::nextFrame();
    note("routines: next frame");
  }
  engine::Routine atEndOfFrame() {
    co_await engine::waitEndOfFrame();
    note("routines: end of frame");
  }
};

ENGINE_REGISTER_COMPONENT(FlushWitness)
ENGINE_REGISTER_COMPONENT(LateStarter)
ENGINE_REGISTER_COMPONENT(FrameProbe)

engine::GameObject* witness(const std::string& label) {
  engine::GameObject* o = engine::GameObject::Create(label);
  o->AddComponent<FlushWitness>()->label = label;
  return o;
}

TEST(FrameOrder, OneFrameRunsItsPhasesInTheWrittenOrder) {
  // One fixed step per frame: the frame lasts exactly one fixed step.
  engine::EngineOptions options;
  options.fixedDeltaTime = 1.0f / 60.0f;
  engine::Engine engine(options);
  engine.addSystem(std::make_unique<JournalSystem>());
  auto* probe = engine::GameObject::Create("probe")->AddComponent<FrameProbe>();
  probe->fixedVictim = witness("fixed-step victim");
  probe->lateVictim = witness("late victim");
  engine.step(1.0f / 60.0f);

  frameJournal().clear();
  probe->recording = true;
  engine.step(1.0f / 60.0f);

  const std::vector<std::string> written = {
      "systems: beginFrame",
      // each fixed step
      "FixedUpdate",
      "systems: fixedStep",
      "systems: afterFixedStep",
      "routines: fixed step",
      "flush: fixed-step victim destroyed",
      // after the fixed steps
      "Start (added in the fixed step)",
      "Update",
      "routines: next frame",
      "timed calls",
      "LateUpdate",
      "systems: lateFrame",
      "systems: uiFrame",
      "routines: end of frame",
      "flush: late victim destroyed",
      "systems: render",
      "systems: audio",
  };
  EXPECT_EQ(frameJournal(), written);
}

}  // namespace
