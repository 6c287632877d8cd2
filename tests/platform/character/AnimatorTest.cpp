/*
 * Checks the Animator on the shipped "Driver" controller, then without a controller, and then the
 * errors for bad controller data. The fixture loads the controller through the engine's assets,
 * and its tests set parameters, step the engine in 1/60 s frames and read layer 0 back. State
 * changes and time need a frame to show, while the chosen motion follows its parameter at once.
 * The data tests pass JSON text straight to the reader and look for the field's path in the error.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/character/Animator.h"
#include "platform/core/Core.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("Driver");
    animator = go->AddComponent<Animator>();
    animator->setController(engine.assets().load<AnimatorController>("Driver"));
  }
  AnimatorStateInfo info() const { return animator->GetCurrentAnimatorStateInfo(0); }
  /// Frames until the current state's normalised time reaches 1 (at most `limit`).
  int framesToEnd(int limit = 1000) {
    // Steps before it looks, so the smallest answer is 1 even if the time was already past the
    // end. The -1 for a state that never gets there falls outside what the callers accept as a
    // frame count.
    for (int i = 1; i <= limit; ++i) {
      engine.step(kFrame);
      if (info().normalizedTime >= 1) return i;
    }
    return -1;
  }

  Engine engine;
  Animator* animator = nullptr;
};

TEST_F(AnimatorRun, TheShippedDriverStartsOnTheGroundWithItsParameterDefaults) {
  EXPECT_TRUE(info().IsName("Grounded"));
  EXPECT_EQ(info().motion, "Idle");
  EXPECT_TRUE(animator->GetBool("OnGround"));
  EXPECT_FLOAT_EQ(animator->GetFloat("CarStatus"), 0);
  EXPECT_FALSE(animator->GetBool("DriveCar"));
}

// The boarding sequence's pattern: set "CarStatus" to n, force the time to 0, wait for 1.
TEST_F(AnimatorRun, EachCarStatusStepIsATimedMotionThatReachesOne) {
  // Set before the state is played: with DriveCar false, the state could be left as soon as its
  // motion ran out, and the later steps would then run in "Grounded".
  animator->SetBool("DriveCar", true);
  animator->Play("Drive Car", 0);
  const std::vector<std::string> motions = {"OpenDoor", "GetIn", "RollDoor", "Sit", "GetOut", "CloseDoor"};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("CarStatus " + std::to_string(n));
    animator->SetFloat("CarStatus", static_cast<float>(n));
    // Needed because the time runs on past 1 after a motion ends. Without it, every step after the
    // first would count as finished on its first frame.
    animator->ForceNormalizedTime(0, 0);
    // Read with no frame in between, so the new CarStatus has to select its motion at once.
    AnimatorStateInfo now = info();
    EXPECT_TRUE(now.IsName("Drive Car"));
    EXPECT_EQ(now.motion, motions[static_cast<size_t>(n - 1)]);
    EXPECT_FLOAT_EQ(now.normalizedTime, 0);
    ASSERT_GT(now.length, 0);
    int frames = framesToEnd();
    // A motion ends on the first frame at or after its length: 0.99 s is 59.4 frames, so 60. One
    // frame either way allows for rounding in the summed time.
    int expected = static_cast<int>(std::ceil(now.length / kFrame));
    EXPECT_NEAR(frames, expected, 1) << now.length << " s";
    EXPECT_TRUE(info().IsName("Drive Car")) << "DriveCar holds the state";
  }
  // Past 1 the time goes on while the state stays.
  engine.run(30, kFrame);
  EXPECT_GT(info().normalizedTime, 1.3f);
}

TEST_F(AnimatorRun, DriveCarEndsOnlyAfterItsMotionHasRunOut) {
  animator->SetBool("DriveCar", true);
  animator->SetFloat("CarStatus", 6);
  animator->Play("Drive Car", 0);
  engine.run(20, kFrame);
  // From here the condition for leaving holds, but only 30 frames, 0.5 s, have run by the check
  // below. The state has to wait for the end of its motion.
  animator->SetBool("DriveCar", false);
  engine.run(10, kFrame);
  EXPECT_TRUE(info().IsName("Drive Car")) << "the exit time of 1 is not reached yet";
  framesToEnd();
  // The loop above stops on the frame that brings the time to 1; this step gives the transition a
  // frame to be taken.
  engine.step(kFrame);
  EXPECT_TRUE(info().IsName("Grounded"));
  EXPECT_LT(info().normalizedTime, 0.1f) << "a transition starts the state at 0";
}

TEST_F(AnimatorRun, ParametersSwitchStatesAndSelectMotions) {
  animator->SetBool("OnGround", false);
  engine.step(kFrame);
  EXPECT_TRUE(info().IsName("Airborne"));
  animator->SetBool("OnGround", true);
  engine.step(kFrame);
  EXPECT_TRUE(info().IsName("Grounded"));
  // No step follows, because selecting a motion inside the current state does not wait for a
  // frame.
  animator->SetFloat("Forward", 0.6f);
  EXPECT_EQ(info().motion, "Walk") << "the nearest threshold";
  animator->SetFloat("Forward", 0.9f);
  EXPECT_EQ(info().motion, "Run");
}

TEST_F(AnimatorRun, TimeFollowsTheGameClock) {
  // Keeps the state from changing back to "Grounded" while the time is measured.
  animator->SetBool("OnGround", false);
  animator->Play("Airborne", 0);  // 0.8 s per run
  Time::setTimeScale(0);
  engine.run(10, kFrame);
  EXPECT_FLOAT_EQ(info().normalizedTime, 0) << "paused game, paused animation";
  Time::setTimeScale(0.5f);
  // 48 frames are 0.8 s of real time, halved by the time scale; 0.4 of the 0.8 s run is 0.5.
  engine.run(48, kFrame);  // 0.4 s of game time
  EXPECT_NEAR(info().normalizedTime, 0.5f, 1e-4);
  Time::setTimeScale(1);
  animator->speed = 2;
  // 0.2 s at speed 2 advances the motion by 0.4 s, another 0.5, which brings the total to 1.
  engine.run(12, kFrame);  // 0.2 s at double speed
  EXPECT_NEAR(info().normalizedTime, 1.0f, 1e-4);
}

TEST_F(AnimatorRun, WhatTheControllerDoesNotHaveIsWarnedOnceAndIgnored) {
  LogCapture log;
  animator->SetFloat("Speed", 1);
  // A different value for the same missing parameter: the warning is given once per name, not once
  // per value.
  animator->SetFloat("Speed", 2);
  animator->SetBool("CarStatus", true);  // a Float parameter
  animator->Play("Swim", 0);
  animator->Play("Grounded", 3);
  EXPECT_EQ(log.count(LogLevel::Warning, "Animator on 'Driver': SetFloat: parameter 'Speed' does not exist"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "parameter 'CarStatus' is not a Bool"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "no state 'Swim'"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning, "no layer 3"), 1);
  // The refused SetBool must not have been stored as 1 in the Float.
  EXPECT_FLOAT_EQ(animator->GetFloat("CarStatus"), 0);
  EXPECT_TRUE(info().IsName("Grounded"));
  EXPECT_FALSE(animator->HasParameter("Speed"));
  EXPECT_TRUE(animator->HasParameter("CarStatus"));
}

TEST(AnimatorWithoutController, ReadsAsPlayingNothing) {
  Engine engine;
  LogCapture log;
  auto* a = GameObject::Create("Bare")->AddComponent<Animator>();
  engine.run(3, kFrame);
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "");
  // The name is empty here, yet asking for an empty name gives false: having no state matches
  // nothing. The two reads above and here share one warning.
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName(""));
  EXPECT_EQ(log.count(LogLevel::Warning, "there is no layer 0 (no controller)"), 1);
}

TEST(AnimatorControllerData, BadDataIsRefusedNamingTheField) {
  // A fragment without outer braces, put in place of PARAMS in the cases below. It has one Bool
  // and one Float, so a case can name a parameter of the wrong type.
  const std::string base = R"("parameters": [{"name": "On", "type": "Bool"}, {"name": "Step", "type": "Float"}])";
  struct Case {
    const char* json;
    const char* error;
  };
  // Each error is a part of the message, with indices counted from 0. The "Int" case also has no
  // layers, so it shows that parameters are checked first. The last case pins only the field's
  // name, not the wording.
  const Case cases[] = {
      {R"({"layers": [{"defaultState": "A", "states": [{"name": "A", "length": 0}]}]})",
       "layers[0].states[0].length: must be above 0"},
      {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "layers[0].defaultState: no state 'B'"},
      {R"({"layers": []})", "layers: there must be at least one layer"},
      {R"({"layers": [{"defaultState": "A", "states": [{"name": "A"}, {"name": "A"}]}]})",
       "layers[0].states[1].name: 'A' is defined twice"},
      {R"({"layers": [{"defaultState": "A", "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "C", "hasExitTime": true}]}]})",
       "layers[0].transitions[0].to: no state 'C'"},
      {R"({PARAMS, "layers": [{"defaultState": "A", "states": [{"name": "A"}],
           "transitions": [{"from": "Any State", "to": "A", "conditions": [{"parameter": "Step", "mode": "If"}]}]}]})",
       "layers[0].transitions[0].conditions[0].mode: 'If' does not fit the Float parameter 'Step'"},
      {R"({PARAMS, "layers": [{"defaultState": "A", "states": [{"name": "A", "selector": "On",
           "motions": [{"name": "m"}]}]}]})",
       "layers[0].states[0].selector: 'On' is not a Float parameter"},
      {R"({PARAMS, "layers": [{"defaultState": "A", "states": [{"name": "A", "selector": "Step",
           "motions": [{"name": "m", "length": -1}]}]}]})",
       "layers[0].states[0].motions[0].length: must be above 0"},
      {R"({"parameters": [{"name": "x", "type": "Int"}], "layers": []})", "parameters[0].type: 'Int' is not Float or Bool"},
      {R"({"layers": [{"defaultState": "A", "states": [{"name": "A", "length": "long"}]}]})", "length"},
  };
  for (const Case& c : cases) {
    std::string json = c.json;
    // The 6 is the length of "PARAMS"; cases without that word stay as written. This comes before
    // the trace so that a failure shows the full text.
    if (auto at = json.find("PARAMS"); at != std::string::npos) json.replace(at, 6, base);
    SCOPED_TRACE(json);
    try {
      AnimatorController::fromJson("Test", json, "animators/Test.json");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind("animators/Test.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
  }
}

TEST(AnimatorControllerData, AMissingControllerFileNamesIt) {
  Engine engine;
  try {
    engine.assets().load<AnimatorController>("Nobody");
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    // Any exception type will do, as long as the message has the path made from the asset's name.
    EXPECT_NE(std::string(e.what()).find("animators/Nobody.json"), std::string::npos) << e.what();
  }
}

}  // namespace
