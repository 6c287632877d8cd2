/*
 * Feeds hand-made SDL events to the pump and checks both of its outputs: the request flags in the
 * result it fills, and the state that game code reads through Input, Application and a component
 * callback. That second kind is checked only after an engine step, so the tests send first, step
 * one frame, then look.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/window/SdlEventPump.h"

using namespace engine;

namespace {

// The pump's translation needs no window: events are made up and handed to it directly.
class PumpPauseProbe : public Component {
  ENGINE_COMPONENT(PumpPauseProbe, Component)
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
ENGINE_REGISTER_COMPONENT(PumpPauseProbe)

class SdlEventPumpTest : public ::testing::Test {
 protected:
  // Each call starts from a fresh result, so a flag seen in a test comes from that one event and
  // not from an earlier one.
  SdlEventPump::Result send(const SDL_Event& e) {
    SdlEventPump::Result r;
    pump.handle(e, r);
    return r;
  }
  SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // A `which` of SDL_TOUCH_MOUSEID marks the mouse events that SDL makes from touches; the default
  // 0 passes for a real mouse.
  SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }

  Engine engine;
  SdlEventPump pump{nullptr};
};

TEST_F(SdlEventPumpTest, KeysReachTheInputRepeatsDoNotF11AsksForFullScreenAndF12ForAShot) {
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDLK_a)).toggleFullscreen);
  send(key(SDL_KEYDOWN, SDLK_LEFT));
  engine.step(1.0f / 60);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  send(key(SDL_KEYDOWN, SDLK_a, true));  // the key held down: SDL repeats it
  // This step begins a new frame. The repeat adds no press to it, so GetKeyDown is false again.
  engine.step(1.0f / 60);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDLK_F11, true)).toggleFullscreen);
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDLK_F12)).takeScreenshot);
  EXPECT_FALSE(send(key(SDL_KEYUP, SDLK_F12)).takeScreenshot);
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDLK_F12, true)).takeScreenshot) << "a held F12 would fill the folder";
}

TEST_F(SdlEventPumpTest, MouseClicksCountButTheMouseEventsSdlMakesFromFingersDoNot) {
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID));
  engine.step(1.0f / 60);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "a finger would be counted twice";
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  engine.step(1.0f / 60);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));
}

TEST_F(SdlEventPumpTest, FocusPausesAndResumesTheApplicationAndClosingQuits) {
  auto* probe = GameObject::Create("probe")->AddComponent<PumpPauseProbe>();
  send(window(SDL_WINDOWEVENT_FOCUS_LOST));
  engine.step(1.0f / 60);
  send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  engine.step(1.0f / 60);
  // Comparing the whole list also catches a doubled call or one made before the focus changed.
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));

  // The quit request is reached through static calls, so it is cleared first to prove that the
  // close event sets it, and again afterwards for the tests that follow.
  Application::resetQuit();
  EXPECT_TRUE(send(window(SDL_WINDOWEVENT_CLOSE)).quit);
  engine.step(1.0f / 60);
  EXPECT_TRUE(Application::quitRequested());
  Application::resetQuit();
}

}  // namespace
