#pragma once
// The privacy consent dialog of the first start: asks until the player accepts once (kept in
// the preferences as "IsFirsttime" = 1), then goes on to the splash scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class ConsentScript : public engine::Component {
  ENGINE_COMPONENT(ConsentScript, engine::Component)
 public:
  static constexpr const char* kAcceptedKey = "IsFirsttime";

  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  std::string SplashScreen = "SplashScreen";  // scene loaded after the dialog
  engine::Ref<engine::GameObject> dialog;      // the first child of this object, found at start

  /// Remembers the acceptance, hides the dialog and loads the splash scene.
  void Yes();
  /// Hides the dialog and loads the splash scene; the dialog shows again at the next start.
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();
  void Exit();

  void Start() override;
  static void reflect(engine::TypeBuilder<ConsentScript>& t);
};
