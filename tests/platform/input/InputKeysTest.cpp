/*
 * Checks key state over frames: held keys, their down and up edges, what fixed steps see, events
 * placed on chosen frames, key names, loss of focus and quitting. Events that are queued or
 * scripted take effect in the input phase of a step, feed() delivers one and runs a frame, and
 * apply() changes the state at once. The tests then read the static Input calls for the frame just
 * run. A press and release that arrive together are spread over two frames, so that neither edge
 * is lost.
 */
#include <string>
#include <vector>

#include "support/InputFixture.h"
#include "platform/io/Application.h"

using namespace testsupport;

using namespace engine;

namespace {

using InputKeys = InputFixture;

// What GetKey, GetKeyDown and GetKeyUp must return after one step, in that order.
struct KeyFrame {
  bool held, down, up;
};

TEST(InputKeyEdges, DownAndUpAreEachTrueForExactlyOneFrame) {
  constexpr float kFrame = 1.0f / 60.0f;
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // frame offset, down?
    std::vector<KeyFrame> expected;
  };
  // Each row of expected is one step, and an event's offset counts from the first of them. In the
  // second case both events have offset 0: the down is applied in frame 0 and the up waits for
  // frame 1, which gives held and down, then only up.
  const std::vector<Case> cases = {
      {"press, hold, release", {{0, true}, {2, false}},
       {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
      {"press and release in one frame: held for a frame, then up", {{0, true}, {0, false}},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"a repeated down of a held key is no new edge", {{0, true}, {1, true}, {2, false}},
       {{true, true, false}, {true, false, false}, {false, false, true}}},
      {"a release of a key never pressed is nothing", {{0, false}}, {{false, false, false}, {false, false, false}}},
      {"release and press again in one frame: up, then down the frame after",
       {{0, true}, {1, false}, {2, false}, {2, true}},
       {{true, true, false}, {false, false, true}, {true, true, false}, {true, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, made before Input is fetched, so that the case starts with F up.
    Engine fresh;
    Input& in = Input::get();
    // The next step runs as frameCount() + 1, so offset 0 lands in the first step of the loop
    // below.
    uint64_t start = Time::frameCount() + 1;
    for (auto [offset, down] : c.events)
      in.queueAt(start + static_cast<uint64_t>(offset), down ? InputEvent::keyDown(KeyCode::F) : InputEvent::keyUp(KeyCode::F));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      fresh.step(kFrame);
      SCOPED_TRACE("frame " + std::to_string(i));
      EXPECT_EQ(Input::GetKey(KeyCode::F), c.expected[i].held);
      EXPECT_EQ(Input::GetKeyDown(KeyCode::F), c.expected[i].down);
      EXPECT_EQ(Input::GetKeyUp(KeyCode::F), c.expected[i].up);
    }
  }
}

// Reads a key in every fixed step and every frame.
class KeyReader : public Component {
  ENGINE_COMPONENT(KeyReader, Component)
 public:
  // One entry is added per call, so the sizes also tell how many fixed steps and updates ran.
  std::vector<bool> fixedDowns, updateDowns;
  void FixedUpdate() override { fixedDowns.push_back(Input::GetKeyDown(KeyCode::Space)); }
  void Update() override { updateDowns.push_back(Input::GetKeyDown(KeyCode::Space)); }
};
ENGINE_REGISTER_COMPONENT(KeyReader)

TEST_F(InputKeys, EveryFixedStepOfTheFrameSeesTheFramesEdges) {
  auto* reader = GameObject::Create("Reader")->AddComponent<KeyReader>();
  step();  // Start
  // The first step has already recorded some calls. They are dropped so that the counts below
  // belong to the frame of the press alone.
  reader->fixedDowns.clear();
  reader->updateDowns.clear();
  input.queue(InputEvent::keyDown(KeyCode::Space));
  step();  // 1/60 s at 1/120 s steps: two fixed steps
  // The edge belongs to the frame, not to the fixed step. Code that acts on GetKeyDown in
  // FixedUpdate therefore acts twice in this frame.
  ASSERT_EQ(reader->fixedDowns.size(), 2u);
  EXPECT_TRUE(reader->fixedDowns[0]);
  EXPECT_TRUE(reader->fixedDowns[1]);
  EXPECT_EQ(reader->updateDowns, std::vector<bool>{true});
  step();
  EXPECT_FALSE(reader->fixedDowns.back());
}

TEST_F(InputKeys, EventsWaitForTheNextFrameButApplyAppliesAtOnce) {
  input.queue(InputEvent::keyDown(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "queued events take effect in the input phase";
  step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));

  input.apply(InputEvent::keyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  // The down came in this same frame, so the release is kept back. The key reads held until the
  // next step, which brings the up edge.
  input.apply(InputEvent::keyUp(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A)) << "the same edge rule holds for direct setting";
  step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputKeys, ScriptPlacesEventsOnFrameNumbers) {
  // Counting from the current frame, the press lands in the third step and the release two frames
  // later in the fifth. So only entries 2 and 3 of held are true.
  script().at(Time::frameCount() + 3).holdKey(KeyCode::Return, 2);
  std::vector<bool> held;
  for (int i = 0; i < 6; ++i) {
    step();
    held.push_back(Input::GetKey(KeyCode::Return));
  }
  EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, false, false}));

  // An event for a frame that has already passed is applied in the next frame.
  input.queueAt(1, InputEvent::keyDown(KeyCode::Escape));
  // Frame 1 is long past by now. The late event still produces a normal down edge, and Escape is
  // what backKeyDown() answers to.
  step();
  EXPECT_TRUE(Input::backKeyDown());
}

TEST_F(InputKeys, AnyKeyAndKeyNames) {
  EXPECT_FALSE(Input::anyKey());
  feed(InputEvent::keyDown(KeyCode::Alpha3));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  step();
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());

  // keyName and keyFromName must undo each other, which saved bindings depend on because they
  // store keys by name.
  for (KeyCode k : {KeyCode::F, KeyCode::Escape, KeyCode::LeftArrow, KeyCode::Alpha0, KeyCode::F12, KeyCode::Space,
                    KeyCode::LeftShift, KeyCode::Return}) {
    EXPECT_TRUE(isKnownKey(k));
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  // A name outside the table gives None rather than an error. Names must match in full: LeftShift
  // is a key, but Shift alone is not.
  EXPECT_EQ(keyFromName("F13"), KeyCode::None);
  EXPECT_EQ(keyFromName("Shift"), KeyCode::None);
  EXPECT_FALSE(isKnownKey(static_cast<KeyCode>(200)));
}

TEST_F(InputKeys, AnEventForAKeyOutsideTheTableIsRefusedWithAWarning) {
  LogCapture log;
  feed(InputEvent::keyDown(static_cast<KeyCode>(5000)));
  // The key is refused with exactly one warning and leaves no state behind, so anyKey() stays
  // false.
  EXPECT_EQ(log.count(LogLevel::Warning, "unknown key 5000"), 1);
  EXPECT_FALSE(Input::anyKey());
}

// Records application pauses.
class PauseProbe : public Component {
  ENGINE_COMPONENT(PauseProbe, Component)
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
ENGINE_REGISTER_COMPONENT(PauseProbe)

TEST_F(InputKeys, LosingFocusLetsGoOfEverythingAndPausesTheApplication) {
  auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
  feed(InputEvent::keyDown(KeyCode::W));
  feed(InputEvent::touchBegin(4, {10, 10}));
  input.controls().press(TouchControl::Accelerate);
  // One more step takes W past its down edge and the finger past Began, so the loss of focus meets
  // input that is simply being held.
  step();
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  ASSERT_TRUE(Input::controls().held(TouchControl::Accelerate));

  // One event clears keys, fingers and on-screen controls in the same frame. W still gets its up
  // edge, and the finger stays listed as Canceled for this frame, so code waiting for an end is
  // told of it.
  feed(InputEvent::focusLost());
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(Input::controls().held(TouchControl::Accelerate));
  EXPECT_FALSE(input.hasFocus());
  EXPECT_EQ(probe->pauses, std::vector<bool>{true});

  feed(InputEvent::focusLost());  // a second loss is not a second pause
  feed(InputEvent::focusGained());
  // Only changes of focus reach the component: two losses and one gain make one pause and one
  // resume.
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputKeys, QuitEventAsksTheApplicationToQuit) {
  // The request is kept in static state, so it is cleared before the check to make it count, and
  // again afterwards for the tests that follow.
  Application::resetQuit();
  feed(InputEvent::quit());
  EXPECT_TRUE(Application::quitRequested());
  Application::resetQuit();
}

}  // namespace
