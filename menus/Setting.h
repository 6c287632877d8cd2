#pragma once
// The settings panel: tabs, graphics quality, steering scheme and the sound switch, each taking
// effect at once and shown by selected/unselected sprites. Nothing here is saved.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class Setting : public engine::Component {
  ENGINE_COMPONENT(Setting, engine::Component)
 public:
  std::vector<engine::Ref<engine::Image>> mainButtons;
  std::vector<engine::Ref<engine::Image>> qualitybtns;    // position = quality level
  std::vector<engine::Ref<engine::Image>> Controllsbtns;  // 0 left/right buttons, 1 tilt
  engine::Ref<engine::GameObject> SoundbtnsOn;
  engine::Ref<engine::GameObject> SoundbtnsOff;
  std::vector<engine::Ref<engine::GameObject>> ButtonsFunctionality;  // pages, as mainButtons
  std::shared_ptr<engine::Sprite> mainButtonsSelected;
  std::shared_ptr<engine::Sprite> mainButtonsUnSelected;
  std::shared_ptr<engine::Sprite> QualitySelected;
  std::shared_ptr<engine::Sprite> QualityUnSelected;
  std::shared_ptr<engine::Sprite> ControlSelected;
  std::shared_ptr<engine::Sprite> ControlUnSelected;
  engine::Ref<engine::Text> coinText;

  void MainButtonsSelect(int nbr);
  /// Marks button `quality` and sets the quality level for 0, 1 or 2.
  void SetQuality(int quality);
  /// Marks button `index`; 0 steers by on-screen buttons, 1 by tilt.
  void SelectGameControlls(int index);
  void SoundActiveDisactive();
  void ShowRateUs();
  void PrivacyPolicy();

  void Start() override;
  static void reflect(engine::TypeBuilder<Setting>& t);

 private:
  void ShowSoundState(bool on);
};
