#pragma once
// The mode and level selection screen: a mode panel, then the level grid of the chosen mode
// with locked, completed and current buttons from the saved counters, a marker on the first
// locked level, unlock-by-video, free coins by video, the volume slider and the back key.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class LevelSelection : public engine::Component {
  ENGINE_COMPONENT(LevelSelection, engine::Component)
 public:
  // Children of a level button, by position.
  static constexpr int kHighlightChild = 0;
  static constexpr int kStatusChild = 1;
  static constexpr int kLockChild = 2;
  static constexpr int kNumberChild = 3;
  static constexpr int kMarkerChild = 4;
  /// Preferences key: the modes a level was started in, bit 0 career, 1 free, 2 car stunt.
  static constexpr const char* kPlayedModesKey = "PlayedModes";

  std::vector<engine::Ref<engine::AudioSource>> mainAudio;
  std::string PreviousScene;
  std::string NextScene;
  bool Locked = false;  // true: lock and unlock the buttons from the saved progress
  int32_t careerPlayableLevels = 6;
  int32_t freePlayableLevels = 6;
  int32_t carStuntPlayableLevels = 6;
  std::vector<engine::Ref<engine::Text>> CoinsTxt;
  engine::Ref<engine::GameObject> FreeCoinPanel;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Slider> SoundSlider;
  engine::Ref<engine::GameObject> ModeSelection;
  std::vector<engine::Ref<engine::GameObject>> ModesBtn;
  engine::Ref<engine::GameObject> LevelSelectionPanel;
  engine::Ref<engine::GameObject> Levels;  // container of the current mode, set by SelectMode
  engine::Ref<engine::GameObject> CareerLevelsPanel;
  engine::Ref<engine::GameObject> CareerLevels;
  engine::Ref<engine::GameObject> FreeLevelsPanel;
  engine::Ref<engine::GameObject> FreeLevels;
  engine::Ref<engine::GameObject> CarStuntLevelsPanel;
  engine::Ref<engine::GameObject> CarStuntLevels;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::AudioSource> ButtonClick;
  bool LoadingCheck = false;  // true: wait 1 second before the load starts
  std::vector<engine::Ref<engine::Button>> LevelButtons;  // current mode, level order
  std::shared_ptr<engine::AsyncOperation> async;

  /// 0 career, 1 free, 2 car stunt; any other value keeps the mode. Then opens its levels.
  void SelectMode(int modeIndex);
  void Tolevels();
  void ToModes();
  /// Starts level `level` (1-based) of the current mode.
  void PlayLevel(int level);
  void BackBtn();
  void WatchVideoForLevel();
  void WatchVideo();
  void UpdateCoins();
  void SoundValueChange();
  void ShowAds();
  /// Reward handlers: each detaches one attachment of itself, then grants its reward.
  void UnlockLeveldReward();
  void RewardPlayer();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  static void reflect(engine::TypeBuilder<LevelSelection>& t);

 private:
  void InitializeGame();
  /// The first child of each mode button is its NEW tag: shown on the modes the player has
  /// not started a level of yet (SelectMode still hides them all while the screen is up).
  void ShowNewModes();
  void CacheButtons();
  void LevelsInit();
  /// Saved counter and playable count of the current mode; false for a mode outside 0..2.
  bool CurrentCounter(int32_t& counter, int32_t& playable) const;
  engine::Routine LevelStart();
  engine::Routine AudioReset();
};
