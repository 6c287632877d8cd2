#pragma once
// The main menu: coin count, master-volume slider, the play button that loads the next scene
// behind a loading overlay, 1000 free coins for a rewarded video, the exit dialog (Android back
// key), the rate-us, more-games and privacy links, and a reset of the saved progress.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class MainMenu : public engine::Component {
  ENGINE_COMPONENT(MainMenu, engine::Component)
 public:
  std::string NextSceneName;
  std::vector<engine::Ref<engine::AudioSource>> mainAudio;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Slider> SoundSlider;
  std::vector<engine::Ref<engine::Text>> CoinsTxt;
  engine::Ref<engine::GameObject> ExitDialogue;
  engine::Ref<engine::GameObject> FreeCoinPanel;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Text> PercTxt;
  bool LoadingCheck = false;  // true: wait 1 second before the load starts
  std::shared_ptr<engine::AsyncOperation> async;

  void PlayBtn();
  void WatchVideo();
  void ShowRateUs();
  void MoreFunBtn(std::string MoreUrl);
  void PrivacypolicyBtn(std::string privacyUrl);
  void Exit();
  /// Deletes the save file and starts a fresh record; the coin texts keep the old count.
  void ResetSaveData();
  void UpdateCoins();
  void SoundValueChange();
  /// The reward handler: detaches one attachment of itself, then grants 1000 coins and saves them at once.
  void RewardPlayer();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  static void reflect(engine::TypeBuilder<MainMenu>& t);

 private:
  void InitializeGame();
  void InitializeUI();
  engine::Routine LevelStart();
  engine::Routine AudioReset();
};
