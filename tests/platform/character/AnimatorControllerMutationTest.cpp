// Damaged animator controller data: every damaged copy of the shipped "Driver" controller is
// either refused with an error that names the file (and the field, when the text parses), or
// accepted as a controller an Animator can run without a fault. Run under AddressSanitizer too.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/character/Animator.h"
#include "platform/core/Core.h"
#include "support/Mutations.h"

using namespace testsupport;

using namespace engine;

namespace {

// Given to the reader as the name of its source, and so the prefix that every refusal must begin
// with.
const char* kSource = "animators/Driver.json";

// A file that cannot be opened gives an empty string rather than an error; SetUp turns that into a
// failure.
std::string shippedDriver(const std::string& contentDir) {
  std::ifstream in(contentDir + "/animators/Driver.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when no float in the parameters, states, motions, transitions or conditions is infinite or
// NaN. One bad number anywhere ends the walk.
bool allFinite(const AnimatorControllerData& d) {
  for (const AnimatorParameter& p : d.parameters)
    if (!std::isfinite(p.defaultFloat)) return false;
  for (const AnimatorLayer& layer : d.layers) {
    for (const AnimatorStateData& s : layer.states) {
      if (!std::isfinite(s.length) || !std::isfinite(s.speed)) return false;
      for (const AnimatorMotion& m : s.motions)
        if (!std::isfinite(m.threshold) || !std::isfinite(m.length)) return false;
    }
    for (const AnimatorTransition& t : layer.transitions) {
      if (!std::isfinite(t.exitTime)) return false;
      for (const AnimatorCondition& c : t.conditions)
        if (!std::isfinite(c.threshold)) return false;
    }
  }
  return true;
}

class AnimatorControllerMutationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text = shippedDriver(engine.assets().contentDir());
    // A fatal failure in SetUp keeps the test body from running, so no test damages an empty text
    // and passes for nothing.
    ASSERT_FALSE(text.empty()) << "content/animators/Driver.json is not readable";
    // One Animator serves every damaged copy in a test, so each accepted controller also replaces
    // the one before it on a component that has already run.
    animator = GameObject::Create("Driver")->AddComponent<Animator>();
  }

  // Reads `damaged`; an accepted controller is run through every state with its parameters
  // swept, which is where a bad index or a division by a bad length would show.
  // Returns whether it was accepted.
  bool readAndRun(const std::string& damaged, const std::string& what) {
    std::shared_ptr<AnimatorController> controller;
    try {
      controller = AnimatorController::fromJson("Driver", damaged, kSource);
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the file's name.
      EXPECT_EQ(message.rfind(std::string(kSource) + ": ", 0), 0u) << what << "\n" << message;
      // The 2 is the length of ": ", so at least one character has to follow the prefix.
      EXPECT_GT(message.size(), std::string(kSource).size() + 2) << what << "\nthe error says nothing";
      return false;
    } catch (const std::exception& e) {
      // This handler has to come second, because a runtime_error is an exception too. What lands
      // here, such as an out_of_range from a container, escaped the reader's own checks.
      ADD_FAILURE() << what << "\nnot a runtime_error naming the file: " << e.what();
      return false;
    }
    if (!controller) {
      ADD_FAILURE() << what << "\nno controller and no error";
      return false;
    }
    EXPECT_TRUE(allFinite(controller->data())) << what << "\na number beyond float range was taken as infinity";

    animator->setController(controller);
    const AnimatorControllerData& d = controller->data();
    for (size_t l = 0; l < d.layers.size(); ++l) {
      for (const AnimatorStateData& s : d.layers[l].states) {
        // States are entered by name instead of through transitions, since damage may have left
        // some of them unreachable.
        animator->Play(s.name, static_cast<int>(l));
        for (const AnimatorParameter& p : d.parameters) {
          // The values are not put back between states, so they drift: by the third state visited,
          // each Float has gone up by 3 and each Bool has flipped three times. Different states
          // therefore meet different parameter values.
          if (p.type == "Bool") animator->SetBool(p.name, !animator->GetBool(p.name));
          else animator->SetFloat(p.name, animator->GetFloat(p.name) + 1.0f);
        }
        // Five frames are about 0.083 s. A transition may fire during them, so the info read next
        // can belong to another state than the one played; the failure text names the state the
        // run started from.
        for (int frame = 0; frame < 5; ++frame) animator->Advance(1.0f / 60.0f);
        AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(static_cast<int>(l));
        EXPECT_FALSE(std::isnan(info.normalizedTime)) << what << "\nstate " << s.name;
      }
    }
    return true;
  }

  Engine engine;
  std::string text;
  Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorControllerMutationTest, TheShippedControllerReadsAndRuns) { readAndRun(text, "as shipped"); }

TEST_F(AnimatorControllerMutationTest, SeededRandomDamage) {
  int refused = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    testsupport::Mutator mutator(seed);
    const std::string damaged = mutator.damage(text, true);
    if (!readAndRun(damaged, "seed " + std::to_string(seed) + ": " + mutator.describe())) ++refused;
  }
  // Both ends matter. With nothing refused the reader would be checking nothing, and with
  // everything refused no damaged controller would ever reach the Animator.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 600) << "some damage (a dropped optional member, another valid number) should still read";
}

TEST_F(AnimatorControllerMutationTest, EveryNumberAndNameReplacedByEveryKindOfValue) {
  // Each member of the first motion, state, condition and transition in turn.
  const char* members[] = {"\"defaultFloat\": ", "\"length\": ", "\"selector\": ", "\"motions\": ",
                           "\"exitTime\": ",     "\"mode\": ",   "\"from\": ",     "\"parameters\": ",
                           "\"layers\": ",       "\"type\": "};
  for (const char* member : members) {
    // Finds the first occurrence only. The key includes the colon and one space, so the shipped
    // file has to keep that spacing or the assertion below stops the test.
    const size_t at = text.find(member);
    ASSERT_NE(at, std::string::npos) << member;
    const size_t start = at + std::string(member).size();
    size_t end = start;
    // An array is replaced whole, by counting brackets: in "[[1], 2]" the depth goes 1, 2, 1, 0
    // and the scan stops at the last bracket. The step after the loop takes that bracket in. Other
    // values end before the next comma, closing brace or line end.
    if (text[start] == '[') {
      int depth = 0;
      for (end = start; end < text.size(); ++end) {
        if (text[end] == '[') ++depth;
        if (text[end] == ']' && --depth == 0) break;
      }
      ++end;
    } else {
      while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != '\n') ++end;
    }
    for (const std::string& value : testsupport::Mutator::replacementValues()) {
      // Each value goes into a new copy of the shipped text, so `start` and `end` stay right
      // whatever the length of the value before.
      std::string damaged = text;
      damaged.replace(start, end - start, value);
      // Either outcome is fine here, so the result is dropped; readAndRun records the failures
      // itself. The label keeps at most 40 characters of the value.
      readAndRun(damaged, std::string(member) + value.substr(0, 40));
    }
  }
}
