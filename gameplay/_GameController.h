#pragma once
// The level controller of the gameplay scene, on the object tagged "GameController" next to
// GamePlayController. It keeps the chosen level of the current mode and destroys the others,
// places the chosen car, runs the countdown, the level clock and the objectives, decides win
// or loss in OnLevelCheck, pays the reward, shows the result dialogs, offers the rewarded
// revives, reloads scenes behind the loading screen, and owns the level's music and effects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Game_Dialogues.h"
#include "gameplay/Level_Data.h"
#include "gameplay/Player_Attributes.h"
#include "gameplay/SFX_Objects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/LevelController.h"

class _GameController : public engine::Component, public LevelController {
  ENGINE_COMPONENT(_GameController, engine::Component)
 public:
  // ---- scene fields, in declared order ----
  engine::Ref<engine::Button> NextBtn;
  engine::Ref<engine::GameObject> CoinObj;  // coin counter panel, shown in FreeMode
  engine::Ref<engine::Text> CoinTxt;
  engine::Ref<engine::Text> Level_No_Text;
  engine::Ref<engine::Text> L_reward;
  engine::Ref<engine::Text> B_reward;
  engine::Ref<engine::Text> T_reward;
  engine::Ref<engine::Text> InfoText;  // optional: receives "AD NOT FOUND" when a video is asked for and none is ready
  std::string PreviousScene;  // loaded by MainMenu
  std::string NextScene;      // loaded by RetryLevel and NextLevel
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  engine::Ref<engine::AudioSource> engineSound;
  engine::Ref<engine::GameObject> LevelCelebrate;
  engine::Ref<engine::GameObject> LevelPauseAudio;
  std::vector<Player_Attributes> allPlayers;  // indexed by GameManager.CurrentPlayer
  int32_t PlayableLevels = 6;                 // the level whose number equals it is the last
  std::vector<Level_Data> Levels;             // runtime: the list of the current mode
  std::vector<Level_Data> CareerModeLevels;
  std::vector<Level_Data> FreeModeLevels;
  std::vector<Level_Data> CarStuntModeLevels;
  float GameWinDelay = 0;    // seconds of game time between victory banner and dialog
  float GameLooseDelay = 0;  // seconds of game time between defeat banner and dialog
  std::vector<engine::Ref<engine::GameObject>> cutsceneCamera;  // countdown cameras, at least 3
  engine::Ref<engine::GameObject> _RCCCamera;                   // vehicle camera rig

  // ---- run-time state ----
  engine::Ref<engine::GameObject> AudioSource_Parent;  // "SFXController"
  engine::Ref<engine::GameObject> FX_AudioSource;      // "FX_AudioSource"
  int32_t minutes = 0, seconds = 0;
  std::string time;  // last timer text, "MM:SS"
  int32_t reward = 0, bonus = 0, total = 0;
  int32_t currentLevel = 0;
  int32_t FinishCount = 0;
  bool isTimerEnabled = false;
  // TimerPaused comes from LevelController.
  float LevelTime = 0;  // seconds left on the clock
  bool CountdownStarted = false;
  int32_t Music_index = 0;
  engine::Ref<engine::GameObject> player;
  engine::Vector3 spawnPos{0};
  engine::Quaternion spawnRot{1, 0, 0, 0};
  std::shared_ptr<engine::AsyncOperation> async;  // the scene load in progress

  // ---- set-up ----
  void Init();
  void InitializeGame();
  void SpecifyCurrentLevel();
  void InitializeLevel();
  void ActivateLevel();
  void SpawnPlayer();
  static void paintPlayer(const Player_Attributes& car, int32_t paint);
  void EnableControls();
  void DisableControls();
  void ChangeCarCam();
  void UpdateCoins();

  // ---- countdown, clock, objectives ----
  void StartCountDown();
  void GameTimer();
  void OnLevelCheck(int reasonIndex) override;
  void ShowInstruction();
  void EnableCheckPoint();
  void DisableCheckpointIndicator();
  void ActivateFinishPoint();
  /// The car reached the last finish: the clock stops for good (the glide, the overhead shot and
  /// the end cut-scene are not timed) and the level can no longer be lost.
  void FinishReached();

  // ---- outcome ----
  void GiveRewards();
  void UpdateLevel();
  void LevelComplete();
  void ActiveEndCutScene();
  void WatchVideoDouble();
  void DoubleReward();
  void WatchVideoToReviveChances();
  void RevivePlayerChances();
  void WatchVideoToReviveTime();
  void RevivePlayerTime();
  void WatchVideoToskip();
  void SkipLevel();
  void NextLevel();
  void RetryLevel();
  void MainMenu();
  void LoadScene(std::string sceneName);
  void PauseGame();
  void ResumeGame();
  void ShowAds();
  void ShowAdPause();
  void InterStitialIsClosed();
  void InterStitialIsClosed_pause();

  // ---- audio ----
  void InitializeAudio(engine::GameObject* unused, const std::string& name);
  void ChangeMusic();
  void EnableAudio();
  void DisableAudio();
  engine::Routine AudioReset();
  engine::Routine PauseAudioReset();
  engine::Routine AudioResetRevive();
  engine::Routine AudioResetBg();

  /// The level in play (element currentLevel - 1 of Levels), or null outside the list.
  const Level_Data* currentLevelData() const;
  /// True once the win branch has run: later reports change nothing.
  bool levelWon() const { return levelWon_; }
  /// The car has reached the level's last finish: the level is being won.
  bool finishWasReached() const { return finishReached_; }

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  /// The scene must give at least three countdown cameras and at least one music player and clip.
  std::string validate() const override;

  static void reflect(engine::TypeBuilder<_GameController>& t);

 private:
  engine::Routine CountdownRoutine();
  engine::Routine OnLevelStatus();
  engine::Routine LoadSceneRoutine(std::string sceneName);
  void showNumber(const engine::Ref<engine::GameObject>& display, const std::shared_ptr<engine::AudioClip>& clip);
  void playEffect(const std::shared_ptr<engine::AudioClip>& clip);
  void restartClock();
  void reviveCommon(bool freshClock);
  void offerChancesOnly();
  void setCarSounds(bool on);
  /// Asks for a rewarded video for one option: when one is ready, attaches `grant` to the reward
  /// event (once, however often the option is pressed) and shows it; otherwise says "AD NOT FOUND".
  void offerRewardedVideo(void (_GameController::*grant)());
  /// "AD NOT FOUND" in red in InfoText, readable for two seconds.
  void showAdNotFound();
  engine::Routine HideAdNotFound(int shown);
  /// A grant's first step: detaches it from the reward event, so each offer pays once.
  void takeReward(void (_GameController::*grant)());
  /// Writes the saved progress, when there is a record in memory.
  static void saveProgress();
  static void resetAudioOutput();

  bool levelWon_ = false;
  bool levelLost_ = false;      // the loss branch ran and no revive has reopened the attempt
  bool finishReached_ = false;  // FinishReached was called
  int adMessageShown_ = 0;      // times "AD NOT FOUND" was shown; a hide is for the latest only
};
