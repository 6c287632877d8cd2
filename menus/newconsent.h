#pragma once
// A consent-and-splash screen in one scene: on the first run it shows the splash for 3 seconds
// under the consent panel and waits for the accept button; on later runs it goes on by itself.
// Either way it loads "HomeMenu_Brassowl" 5 seconds after play.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class newconsent : public engine::Component {
  ENGINE_COMPONENT(newconsent, engine::Component)
 public:
  static constexpr const char* kNextScene = "HomeMenu_Brassowl";
  static constexpr float kSplashSeconds = 3.0f;
  static constexpr float kPlayDelaySeconds = 5.0f;

  engine::Ref<engine::GameObject> ConsentScreen;
  engine::Ref<engine::GameObject> splash;
  engine::Ref<engine::GameObject> lOADINGiMAGE;

  /// The accept button: same as play.
  void accepte();
  /// Shows the loading picture and loads the next scene 5 seconds of game time later.
  void play();
  void Privacy();
  void Exit();
  void TurnOfFSplash();

  void Start() override;
  static void reflect(engine::TypeBuilder<newconsent>& t);

 private:
  engine::Routine PlayCall();
};
