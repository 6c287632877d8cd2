#pragma once
// The vehicle-selection screen: one car shown at a time with its four rating bars, previous and
// next buttons, buying a locked car with coins (saved at once), 1000 free coins by video, the
// volume slider, and the start button that stores the car and paint and loads the next scene.
#include <memory>
#include <string>
#include <vector>

#include "state/PlayerValues.h"
#include "menus/Ui_Elements.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

class PlayerSelection : public engine::Component {
  ENGINE_COMPONENT(PlayerSelection, engine::Component)
 public:
  static constexpr float kShowRaise = 0.35f;  // the shown car stands this much above where the scene put it

  std::vector<engine::Ref<engine::AudioSource>> mainAudio;
  engine::Ref<engine::GameObject> vehicles;  // root of the car display
  std::string PreviousScene;
  std::string NextScene;
  Ui_Elements Selection_UI;
  std::vector<PlayerValues> Players;  // display order
  bool LoadingCheck = false;          // true: wait 1 second before the load starts
  std::shared_ptr<engine::AsyncOperation> async;
  int32_t current = 0;  // index of the shown car

  /// Steps to the previous or next car; at either end nothing changes and a warning is logged.
  void Previous();
  void Next();
  void BuyPlayerWithCoins();
  /// The purchase dialog's close control: hides the dialog and shows the cars again.
  void ClosePurchaseDialog();
  void PlayLevel();
  void BackBtn();
  void WatchVideo();
  void UpdateCoins();
  void SoundValueChange();
  void ShowAds();
  /// The reward handler: detaches one attachment of itself, then grants 1000 coins and saves them at once.
  void RewardPlayer();
  /// Refreshes the whole display for `current`.
  void GetPlayerInfo();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  static void reflect(engine::TypeBuilder<PlayerSelection>& t);

 private:
  std::vector<float> baseY_;  // each car's height as the scene placed it, taken at the first refresh
  void InitializeGame();
  void CheckSaveDataPlayers();
  engine::Routine LevelStart();
  engine::Routine AudioReset();
};
