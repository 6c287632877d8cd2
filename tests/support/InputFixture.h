#pragma once
// An engine with its input system, stepped at 60 frames per second.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace testsupport {

class InputFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void step(int frames = 1) { engine.run(frames, kFrame); }
  /// Queues an event for the next frame and runs that frame.
  void feed(const engine::InputEvent& e) {
    input.queue(e);
    step();
  }
  engine::InputScript script() { return engine::InputScript(input); }

  engine::Engine engine;
  engine::Input& input = engine::Input::get();
};

}  // namespace testsupport
