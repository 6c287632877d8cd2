/*
 * Prepares the run and holds the splash for WaitTime before the next scene. Start loads the saved
 * progress before it starts the StartGame routine, so that step is done when the next scene opens.
 * StartGame adds up frame times and shows their share of WaitTime as text and bar fill.
 */
#include "menus/SplashScreen.h"

#include <cmath>
#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/Screen.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(SplashScreen)

void SplashScreen::reflect(engine::TypeBuilder<SplashScreen>& t) {
  t.field("NextSceneName", &SplashScreen::NextSceneName)
      .field("percentTxt", &SplashScreen::percentTxt)
      .field("fillImg", &SplashScreen::fillImg)
      .field("WaitTime", &SplashScreen::WaitTime);
}

void SplashScreen::Start() {
  engine::Time::setTimeScale(1);
  engine::AudioListener::setPause(false);
  engine::Application::setTargetFrameRate(kTargetFrameRate);
  engine::Screen::setSleepTimeout(engine::Screen::kNeverSleep);
  if (!GameManager::Instance().Initialized) InitializeGame();
  StartCoroutine(StartGame());
}

void SplashScreen::InitializeGame() {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

engine::Routine SplashScreen::StartGame() {
  float time = 0;
  // A WaitTime of 0 or less skips the loop, so nothing is divided by zero and the scene load
  // follows at once.
  while (time < WaitTime) {
    // Nearest whole percent, an exact half to the even neighbour (the default rounding mode).
    long percent = std::lrint(time / WaitTime * 100.0f);
    if (engine::Text* t = percentTxt.get()) t->text = std::to_string(percent) + "%";
    // A filled bar shows the same share as the read-out; a plain picture is left as it is.
    if (engine::Image* bar = fillImg.get(); bar && bar->imageType == engine::Image::Type::Filled)
      bar->setFillAmount(time / WaitTime);
    // Added after the read-out is written, so the first pass shows 0%.
    time += engine::Time::deltaTime();
    co_await engine::nextFrame();
  }
  // The last pass ran with time still below WaitTime, so its fill may have been short of 1.
  if (engine::Image* bar = fillImg.get(); bar && bar->imageType == engine::Image::Type::Filled) bar->setFillAmount(1);
  engine::SceneManager::get().LoadScene(NextSceneName, fieldOf("NextSceneName"));
}
