#pragma once
// The coin store's companion: the coin count in the store's and the main menu's texts, and the
// store's free-coins video (1000 coins, saved at once), with the no-video panel when none is
// ready.
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

class CoinsStoreManager : public engine::Component {
  ENGINE_COMPONENT(CoinsStoreManager, engine::Component)
 public:
  static constexpr float kNoVideoPanelSeconds = 2.0f;

  engine::Ref<engine::Text> CoinsText;          // optional
  engine::Ref<engine::Text> MainMenuCoinsText;  // optional
  engine::Ref<engine::GameObject> NoVideoPanel;
  engine::Ref<engine::Text> InfoText;  // optional: receives "AD NOT FOUND"

  void UpdateCoins();
  /// Adds 1000 coins, saves and refreshes the texts.
  void RewardVideoCompleted();
  /// Hides the no-video panel.
  void Delay();
  /// Shows a rewarded video when one is ready and pays 1000 coins when it is earned; otherwise
  /// says "AD NOT FOUND" and shows the no-video panel for 2 seconds.
  void ShowRewardedVideo();
  /// The reward handler: detaches one attachment of itself, then RewardVideoCompleted.
  void OnStoreVideoRewarded();

  void Start() override;
  static void reflect(engine::TypeBuilder<CoinsStoreManager>& t);
};
