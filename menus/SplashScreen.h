#pragma once
// The splash screen: sets the run-wide settings, loads the saved progress once per run, counts
// a percentage up for WaitTime seconds of game time, then loads the next scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class SplashScreen : public engine::Component {
  ENGINE_COMPONENT(SplashScreen, engine::Component)
 public:
  static constexpr int kTargetFrameRate = 300;

  std::string NextSceneName = "CarMenu";
  engine::Ref<engine::Text> percentTxt;
  engine::Ref<engine::Image> fillImg;  // the loading bar; a Filled image fills with the percentage
  float WaitTime = 0;                  // seconds of game time

  void Start() override;
  static void reflect(engine::TypeBuilder<SplashScreen>& t);

 private:
  void InitializeGame();
  engine::Routine StartGame();
};
