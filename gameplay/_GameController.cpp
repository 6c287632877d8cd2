/*
 * Runs one attempt at a level, from choosing the level list of the game mode to leaving the scene.
 * Start resets time and sound, then Init keeps the current level, destroys the others, places the
 * car and starts the clock if the level is timed. Reports reach OnLevelCheck, which weighs the
 * objectives and status held in GameManager; two latches keep an outcome from being handled twice.
 * The outcome coroutine shows the dialog, freezes game time and asks for an interstitial. A revive
 * lifts the loss latch and restarts the clock, while leaving goes through LoadScene.
 */
#include "gameplay/_GameController.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "framework/Helper.h"
#include "gameplay/CarDetector.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/SteeringChoice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "services/AdsManager_Admob.h"
#include "services/My_Ads_Manager.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(_GameController)

using engine::GameObject;
using engine::Ref;

namespace {

// An empty reference is skipped, so a scene may leave optional objects unset.
void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

void show(const Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->text = value;
}

// Null for an empty reference as well as for an object without an audio source, so callers need
// one test.
engine::AudioSource* sourceOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}


}  // namespace

void _GameController::reflect(engine::TypeBuilder<_GameController>& t) {
  t.field("NextBtn", &_GameController::NextBtn)
      .field("CoinObj", &_GameController::CoinObj)
      .field("CoinTxt", &_GameController::CoinTxt)
      .field("Level_No_Text", &_GameController::Level_No_Text)
      .field("L_reward", &_GameController::L_reward)
      .field("B_reward", &_GameController::B_reward)
      .field("T_reward", &_GameController::T_reward)
      .field("InfoText", &_GameController::InfoText)
      .field("PreviousScene", &_GameController::PreviousScene)
      .field("NextScene", &_GameController::NextScene)
      .field("Game_Elements", &_GameController::Game_Elements)
      .field("SFX_Elements", &_GameController::SFX_Elements)
      .field("engineSound", &_GameController::engineSound)
      .field("LevelCelebrate", &_GameController::LevelCelebrate)
      .field("LevelPauseAudio", &_GameController::LevelPauseAudio)
      .field("allPlayers", &_GameController::allPlayers)
      .field("PlayableLevels", &_GameController::PlayableLevels)
      .field("CareerModeLevels", &_GameController::CareerModeLevels)
      .field("FreeModeLevels", &_GameController::FreeModeLevels)
      .field("CarStuntModeLevels", &_GameController::CarStuntModeLevels)
      .field("GameWinDelay", &_GameController::GameWinDelay)
      .field("GameLooseDelay", &_GameController::GameLooseDelay)
      .field("cutsceneCamera", &_GameController::cutsceneCamera)
      .field("_RCCCamera", &_GameController::_RCCCamera);
  // "GameTimer" and "DisableCheckpointIndicator" are also passed as strings to Invoke,
  // InvokeRepeating and CancelInvoke below; a rename has to cover those too.
  t.method("GameTimer", &_GameController::GameTimer)
      .method("DisableCheckpointIndicator", &_GameController::DisableCheckpointIndicator)
      .method("StartCountDown", &_GameController::StartCountDown)
      .method("OnLevelCheck", &_GameController::OnLevelCheck)
      .method("ShowInstruction", &_GameController::ShowInstruction)
      .method("EnableCheckPoint", &_GameController::EnableCheckPoint)
      .method("FinishReached", &_GameController::FinishReached)
      .method("EnableControls", &_GameController::EnableControls)
      .method("DisableControls", &_GameController::DisableControls)
      .method("ChangeCarCam", &_GameController::ChangeCarCam)
      .method("UpdateCoins", &_GameController::UpdateCoins)
      .method("LevelComplete", &_GameController::LevelComplete)
      .method("ActiveEndCutScene", &_GameController::ActiveEndCutScene)
      .method("WatchVideoDouble", &_GameController::WatchVideoDouble)
      .method("WatchVideoToReviveChances", &_GameController::WatchVideoToReviveChances)
      .method("WatchVideoToReviveTime", &_GameController::WatchVideoToReviveTime)
      .method("WatchVideoToskip", &_GameController::WatchVideoToskip)
      .method("NextLevel", &_GameController::NextLevel)
      .method("RetryLevel", &_GameController::RetryLevel)
      .method("MainMenu", &_GameController::MainMenu)
      .method("LoadScene", &_GameController::LoadScene)
      .method("PauseGame", &_GameController::PauseGame)
      .method("ResumeGame", &_GameController::ResumeGame)
      .method("InterStitialIsClosed", &_GameController::InterStitialIsClosed)
      .method("InterStitialIsClosed_pause", &_GameController::InterStitialIsClosed_pause)
      .method("ChangeMusic", &_GameController::ChangeMusic);
}

// Levels are numbered from 1, so level 3 is Levels[2]; 0 or a number past the end gives null,
// which callers have to test. The pointer leads into Levels and must not be kept across Init,
// which assigns that list anew.
const Level_Data* _GameController::currentLevelData() const {
  if (currentLevel < 1 || currentLevel > static_cast<int32_t>(Levels.size())) return nullptr;
  return &Levels[currentLevel - 1];
}

namespace {

// A float clock counts down by whole seconds only up to 2^24 s; above that a second taken off
// leaves it where it was, and the display's conversion to int would overflow soon after.
constexpr int64_t kLongestBudget = int64_t{1} << 24;

// The level's time budget in seconds, in 64 bits: Minutes * 60 overflows an int32 from about
// 35 791 395 minutes.
int64_t budgetOf(const Level_Data& level) { return int64_t{level.Minutes} * 60 + level.Seconds; }

// What makes a level unplayable as the scene gives it (one that can be finished but never won,
// one lost or paid wrongly from the start), or empty. `at` names the level's record.
std::string levelProblem(const Level_Data& level, const std::string& at, size_t number) {
  // The message counts from 1 as the player does, while `at` carries the list index:
  // CareerModeLevels[0] is level 1.
  const std::string which = "level " + std::to_string(number);
  // The win waits for the end cut-scene's report: a level without one could be finished and
  // never won, the game standing still after the finish line. So could an empty entry, when it
  // is the one picked.
  if (level.EndCutObject.empty()) return at + ".EndCutObject: " + which + " needs at least one end cut-scene, which reports the win";
  for (size_t k = 0; k < level.EndCutObject.size(); ++k)
    if (!level.EndCutObject[k].id().valid())
      return at + ".EndCutObject[" + std::to_string(k) + "]: an empty entry; when picked, " + which +
             " would wait for ever for its win";
  for (const auto& [field, value] : {std::pair<const char*, int32_t>{"Minutes", level.Minutes}, {"Seconds", level.Seconds}})
    if (value < 0) return at + "." + field + ": " + std::to_string(value) + " is below 0; a time budget cannot be negative";
  // Negative parts are already ruled out above, so a sum of 0 means both are 0; otherwise -1
  // minute and 60 seconds would look the same.
  if (level.isTimeBased && budgetOf(level) == 0)
    return at + ".Seconds: " + which + " is timed with a budget of 0:00, so it would be lost at its first second";
  // Tested for untimed levels too, since ActivateLevel turns every budget into a float. 300000
  // minutes make 18000000 s, over the limit of 16777216.
  if (budgetOf(level) > kLongestBudget)
    return at + ".Minutes: a budget of " + std::to_string(budgetOf(level)) + " s is more than the level clock counts down (" +
           std::to_string(kLongestBudget) + " s at most)";
  for (size_t t = 0; t < level.RewardLevels.size(); ++t)
    for (size_t e = 0; e < level.RewardLevels[t].RewardInfo.size(); ++e)
      if (int32_t amount = level.RewardLevels[t].RewardInfo[e].RewardAmount; amount < 0)
        return at + ".RewardLevels[" + std::to_string(t) + "].RewardInfo[" + std::to_string(e) + "].RewardAmount: " +
               std::to_string(amount) + " is below 0; winning " + which + " would take coins";
  return {};
}

}  // namespace

// Returns the first problem found, or an empty string. It looks at the three lists as the scene
// gives them, not at Levels, which is filled only in Init.
std::string _GameController::validate() const {
  // CountdownRoutine cuts between cameras 0, 1 and 2.
  if (cutsceneCamera.size() < 3)
    return "_GameController.cutsceneCamera: the countdown needs at least 3 cameras (has " +
           std::to_string(cutsceneCamera.size()) + ")";
  if (SFX_Elements.BGMusicLoops.empty()) return "_GameController.SFX_Elements.BGMusicLoops: needs the music player";
  if (SFX_Elements.BGMusic.empty()) return "_GameController.SFX_Elements.BGMusic: needs at least one music clip";
  for (const auto& [field, levels] : {std::pair<const char*, const std::vector<Level_Data>*>{"CareerModeLevels", &CareerModeLevels},
                                      {"FreeModeLevels", &FreeModeLevels},
                                      {"CarStuntModeLevels", &CarStuntModeLevels}})
    for (size_t i = 0; i < levels->size(); ++i)
      if (std::string problem = levelProblem((*levels)[i], std::string("_GameController.") + field + "[" + std::to_string(i) + "]", i + 1);
          !problem.empty())
        return problem;
  return {};
}

// ---------------------------------------------------------------- set-up

void _GameController::Start() {
  GameManager& gm = GameManager::Instance();
  // The status lives in GameManager, not here: a loss left from the last attempt would make the
  // first report of this one count as a loss.
  gm.GameStatus.reset();
  engine::Time::setTimeScale(1);
  resetAudioOutput();
  engine::AudioListener::setPause(false);
  engine::AudioListener::setVolume(gm.SoundVal);
  Init();
  if (!SFX_Elements.BGMusicLoops.empty() && !SFX_Elements.BGMusic.empty())
    if (engine::AudioSource* music = sourceOf(SFX_Elements.BGMusicLoops[0])) {
      music->clip = SFX_Elements.BGMusic[0];
      music->Play();
    }
}

void _GameController::Init() {
  GameManager& gm = GameManager::Instance();
  // The flag is kept in GameManager, so a later scene goes on with the SaveData already in memory
  // instead of reading progress again. This comes before UpdateCoins, which needs that data.
  if (!gm.Initialized) InitializeGame();
  InitializeAudio(nullptr, "FX_AudioSource");
  // InitializeAudio creates the object without storing it, so it is looked up by name right after;
  // the two strings must match.
  FX_AudioSource = GameObject::Find("FX_AudioSource");
  switch (gm.currentmode) {
    case CurrentMode::CareerMode: Levels = CareerModeLevels; break;
    case CurrentMode::FreeMode:
      Levels = FreeModeLevels;
      UpdateCoins();
      setActive(CoinObj, true);
      break;
    case CurrentMode::CarStuntMode: Levels = CarStuntModeLevels; break;
  }
  // The order matters: the number picks the record, ActivateLevel takes objectives and budget from
  // it, and SpawnPlayer takes the spawn point. All of them need the list chosen above.
  SpecifyCurrentLevel();
  InitializeLevel();
  ActivateLevel();
  SpawnPlayer();
  const Level_Data* level = currentLevelData();
  isTimerEnabled = level && level->isTimeBased;
  setActive(Game_Elements.Timer, isTimerEnabled);
  if (isTimerEnabled) InvokeRepeating("GameTimer", 0, 1);
}

void _GameController::InitializeGame() {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

void _GameController::SpecifyCurrentLevel() {
  currentLevel = GameManager::Instance().CurrentLevel;
  show(Level_No_Text, std::to_string(currentLevel));
}

// Hides the dialogs whatever state the scene has them in, so the level opens on play.
void _GameController::InitializeLevel() {
  engine::Time::setTimeScale(1);
  setActive(Game_Elements.LevelComplete, false);
  setActive(Game_Elements.FinalComplete, false);
  setActive(Game_Elements.LevelFailed, false);
  setActive(Game_Elements.LoadingScreen, false);
  setActive(Game_Elements.PauseMenu, false);
}

// The other levels' roots are destroyed rather than hidden, so this scene cannot switch to another
// level later; NextLevel loads a scene for that.
void _GameController::ActivateLevel() {
  for (size_t i = 0; i < Levels.size(); ++i) {
    GameObject* root = Levels[i].LevelObject.get();
    if (!root) continue;
    if (static_cast<int32_t>(i) + 1 == currentLevel)
      root->SetActive(true);
    else
      GameObject::Destroy(root);
  }
  const Level_Data* level = currentLevelData();
  // With no matching number the loop above has destroyed every root, so only the log tells why the
  // scene is bare. Objectives and LevelTime keep their earlier values.
  if (!level) {
    engine::Log::error("_GameController: level " + std::to_string(currentLevel) + " is not in the level list of " +
                       modeName(GameManager::Instance().currentmode) + " (" + std::to_string(Levels.size()) +
                       " levels)");
    return;
  }
  // Three objectives start the count at 3; OnLevelCheck takes 0 as the win.
  GameManager::Instance().Objectives = static_cast<int32_t>(level->Objectives.size());
  // In seconds: 2 minutes and 30 seconds give 150. It is set on untimed levels as well, where no
  // repeating GameTimer is started.
  LevelTime = static_cast<float>(budgetOf(*level));
}

// The car at the spawn wears the paint chosen in vehicle selection (the second paint of each
// model is a car of its own there), when its record names the paints and the painted body.
void _GameController::paintPlayer(const Player_Attributes& car, int32_t paint) {
  GameObject* body = car.BodyObj.get();
  if (!body || car.Mats.empty()) return;
  auto* renderer = body->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  // The index is tested before the list is read. A bad index or an empty slot leaves the car in
  // the material it already has.
  if (paint < 0 || paint >= static_cast<int32_t>(car.Mats.size()) || !car.Mats[paint]) {
    engine::Log::warning("_GameController: car " + std::string(car.PlayerObject.get() ? car.PlayerObject->name() : "?") + " has no paint " + std::to_string(paint));
    return;
  }
  renderer->setMaterial(car.Mats[paint]);
}

void _GameController::SpawnPlayer() {
  const Level_Data* level = currentLevelData();
  if (!level) return;
  engine::Transform* spawn = level->PrimaryPlayer.SpawnPoint.get();
  // Without a spawn point the stored position and rotation stay as they were, and the car is
  // placed by those.
  if (spawn) {
    spawnPos = spawn->position();
    spawnRot = spawn->rotation();
  }
  const int32_t car = GameManager::Instance().CurrentPlayer;
  if (car < 0 || car >= static_cast<int32_t>(allPlayers.size())) {
    engine::Log::error("_GameController: no entry " + std::to_string(car) + " in allPlayers (" +
                       std::to_string(allPlayers.size()) + " cars)");
    return;
  }
  player = allPlayers[car].PlayerObject;
  paintPlayer(allPlayers[car], GameManager::Instance().CurrentMat);
  // The car is moved first and activated last, so one that was inactive wakes at the spawn point
  // and not where the scene left it.
  if (GameObject* p = player.get()) {
    p->transform()->setPosition(spawnPos);
    p->transform()->setRotation(spawnRot);
    p->SetActive(true);
  }
  // Reached only with a valid car index; otherwise the presentation keeps the car and spawn point
  // it had.
  if (auto* presentation = GetComponent<GamePlayController>()) {
    presentation->PlayerCar = player;
    presentation->spawnPoint = spawn;
  }
}

void _GameController::EnableControls() {
  setActive(Game_Elements.CountdownPause, false);
  setActive(Game_Elements.Hud, true);
  setActive(Game_Elements.Controlls, true);
  // The choice is read from the game state at this call, so whatever was chosen before the
  // countdown ended counts. It needs the player that SpawnPlayer has set.
  SteeringChoice::apply(player.get(), Game_Elements.Controlls.get());
  // The speedometer panel is the parent of the car detector's speed read-out.
  GameObject* car = player.get();
  // The detector on the player's own car is preferred; the scene-wide search serves a car that
  // carries none.
  CarDetector* detector = car ? car->GetComponent<CarDetector>() : nullptr;
  if (!detector) detector = GameObject::FindObjectOfType<CarDetector>();
  if (engine::Text* speed = detector ? detector->SpeedTxt.get() : nullptr)
    if (engine::Transform* panel = speed->transform()->parent()) panel->gameObject()->SetActive(true);
  // Turns back on the camera that DisableControls turned off. Just the Camera component is
  // switched, and the rig's object keeps its own state.
  if (GameObject* rig = _RCCCamera.get())
    if (auto* cam = rig->GetComponentInChildren<engine::Camera>(true)) cam->setEnabled(true);
  if (engine::AudioSource* s = engineSound.get()) s->Play();
}

void _GameController::DisableControls() {
  setActive(Game_Elements.Hud, false);
  setActive(Game_Elements.Controlls, false);
  if (GameObject* rig = _RCCCamera.get())
    if (auto* cam = rig->GetComponentInChildren<engine::Camera>(true)) cam->setEnabled(false);
}

void _GameController::ChangeCarCam() {
  GameObject* rig = _RCCCamera.get();
  auto* carCamera = rig ? rig->GetComponentInChildren<engine::CarCamera>(true) : nullptr;
  if (carCamera) carCamera->ChangeCamera();
}

void _GameController::UpdateCoins() {
  // Before any SaveData exists the text stays as it is.
  if (SaveData::Instance) show(CoinTxt, std::to_string(SaveData::Instance->Coins));
}

// ---------------------------------------------------------------- countdown, clock, objectives

void _GameController::StartCountDown() {
  // A second call would run two countdowns over the same displays and cameras.
  if (CountdownStarted) return;
  if (auto* presentation = GetComponent<GamePlayController>())
    if (GameObject* c = presentation->characterControllerObj.get()) c->SetActive(false);
  if (engine::AudioSource* s = engineSound.get()) s->Play();
  DisableControls();
  setActive(Game_Elements.CountdownPause, true);
  // The first camera is turned on here; the routine turns it off and handles the other two.
  if (!cutsceneCamera.empty()) setActive(cutsceneCamera[0], true);
  StartCoroutine(CountdownRoutine());
  CountdownStarted = true;
}

void _GameController::showNumber(const Ref<GameObject>& display, const std::shared_ptr<engine::AudioClip>& clip) {
  setActive(display, true);
  playEffect(clip);
  if (engine::Text* text = Game_Elements.countdownText.get()) {
    // All numbers share this one text, so its scale goes back to 0 each time. From the second
    // number on it would otherwise already be at 1 and not grow.
    text->transform()->setLocalScale(engine::Vector3(0));
    engine::Tweens::Scale(text->transform(), engine::Vector3(1), 0.5f).SetEase(engine::Ease::Linear).SetUpdate(true);
  }
}

void _GameController::playEffect(const std::shared_ptr<engine::AudioClip>& clip) {
  // A missing clip means silence, so a scene may leave any of these sounds out.
  if (!clip) return;
  if (engine::AudioSource* fx = sourceOf(FX_AudioSource)) fx->PlayOneShot(clip);
}

// Lasts 7 seconds of game time: 2 for each of the three numbers and 1 for the go sign. Freezing
// the time scale holds it where it is.
engine::Routine _GameController::CountdownRoutine() {
  // An index past the end gives an empty reference, which setActive skips, so a short camera list
  // costs a cut and not a crash.
  auto camera = [this](size_t i) -> Ref<GameObject> { return i < cutsceneCamera.size() ? cutsceneCamera[i] : Ref<GameObject>(); };
  showNumber(Game_Elements.countdown_3, SFX_Elements.three);
  co_await engine::waitSeconds(2);
  // The next camera comes on before the last goes off, so the cut leaves no moment without one.
  setActive(camera(1), true);
  setActive(camera(0), false);
  setActive(Game_Elements.countdown_3, false);
  showNumber(Game_Elements.countdown_2, SFX_Elements.two);
  co_await engine::waitSeconds(2);
  setActive(camera(2), true);
  setActive(camera(1), false);
  setActive(Game_Elements.countdown_2, false);
  showNumber(Game_Elements.countdown_1, SFX_Elements.one);
  co_await engine::waitSeconds(2);
  setActive(Game_Elements.countdown_1, false);
  showNumber(Game_Elements.countdown_Go, SFX_Elements.go);
  co_await engine::waitSeconds(1);
  setActive(camera(2), false);
  setActive(Game_Elements.countdown_Go, false);
  // No wait comes between this and switching off the last countdown camera, so the car's camera
  // takes over in the same step.
  EnableControls();
  if (const Level_Data* level = currentLevelData())
    for (const Ref<GameObject>& o : level->ActivateAtGo) setActive(o, true);
}

void _GameController::GameTimer() {
  if (TimerPaused) return;
  GameManager& gm = GameManager::Instance();
  const bool lost = gm.GameStatus == GameManager::kLost;
  // The clock stands still once the level is lost or no objective is left. From 61 a tick leaves
  // 60, shown as 01:00.
  if (LevelTime >= 0 && !lost && gm.Objectives >= 1) LevelTime -= 1;
  // The clock stops at zero: below it there is no time to show and the level is out of time.
  if (LevelTime < 0) LevelTime = 0;
  const int s = static_cast<int>(LevelTime);
  minutes = s / 60;
  seconds = s % 60;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
  time = buffer;
  show(Game_Elements.Timer_txt, time);
  // From 15 s down to 1 s the read-out is red and the warning sound is on. With the objectives
  // done the sound goes off again, although the time left is still low.
  if (LevelTime > 0 && LevelTime <= 15) {
    if (engine::Text* t = Game_Elements.Timer_txt.get()) t->color = engine::Color::red();
    setActive(SFX_Elements.CountDown, true);
    if (gm.Objectives <= 0) setActive(SFX_Elements.CountDown, false);
  } else if (LevelTime == 0 && !lost && gm.Objectives >= 1) {
    setActive(SFX_Elements.CountDown, false);
    // Reached only with an objective open and no loss yet, so a clock resting at 0 does not report
    // a loss already recorded.
    gm.GameLoose(0);
  }
}

void _GameController::OnLevelCheck(int /*reasonIndex*/) {
  // Once won, a late report (a second TaskComplete, a loss after the win) must not run the win
  // branch again: it would pay the reward twice.
  if (levelWon_) {
    engine::Log::info("OnLevelCheck: the level is already won; report ignored");
    return;
  }
  // Likewise a report after a loss (a finish point the car rolls through behind the dialog)
  // must not run the loss branch again: a second jingle, a second interstitial. A revive
  // reopens the attempt.
  if (levelLost_) {
    engine::Log::info("OnLevelCheck: the level is already lost; report ignored");
    return;
  }
  // Two readings decide the case. With 2 objectives left and no loss the next finish point is
  // shown; with 2 left and a loss the attempt ends; with 0 left the level is won.
  GameManager& gm = GameManager::Instance();
  const Level_Data* level = currentLevelData();
  const bool hasObjectives = level && !level->Objectives.empty();
  const bool lost = gm.GameStatus == GameManager::kLost;
  // Past the last finish the level is being completed: a kill zone or the clock in the glide
  // or the cut-scene cannot lose it any more.
  if (lost && finishReached_ && gm.Objectives != 0) {
    engine::Log::info("OnLevelCheck: the finish is reached; loss ignored");
    // OnLevelStatus picks its dialog by this status, so a loss left here would turn the coming win
    // into a defeat screen.
    gm.GameStatus.reset();
    return;
  }
  if (gm.Objectives >= 1 && !lost) {
    if (hasObjectives)
      ActivateFinishPoint();
    else
      engine::Log::warning("No Objectives have been defined in the inspector !");
    return;
  }
  if (gm.Objectives != 0) {
    // Latched at once, because the failed dialog waits for GameLooseDelay and more reports can
    // arrive in the meantime.
    levelLost_ = true;
    DisableAudio();
    playEffect(SFX_Elements.LevelFailedSFX);
    StartCoroutine(OnLevelStatus());
    return;
  }
  levelWon_ = true;
  if (hasObjectives)
    ActivateFinishPoint();
  else
    engine::Log::warning("No Objectives have been defined in the inspector !");
  // Paid and saved before the coroutine begins its waits, so leaving during the victory delay does
  // not lose the coins.
  GiveRewards();
  DisableAudio();
  playEffect(SFX_Elements.LevelCompleteSFX);
  StartCoroutine(OnLevelStatus());
}

void _GameController::ActivateFinishPoint() {
  const Level_Data* level = currentLevelData();
  if (!level) return;
  const auto& o = level->Objectives;
  const int n = static_cast<int>(o.size());
  // With 3 objectives, a count of 0 shows point 0, 1 hides point 0 and shows point 1, 2 moves on
  // to point 2, and 3 hides point 2. A count beyond that changes nothing.
  const int f = FinishCount;
  // Without this, an empty list and a count of 0 would read o[0].
  if (n == 0) return;
  if (f == 0) {
    setActive(o[0].FinishPoint, true);
  } else if (f < n) {
    setActive(o[f - 1].FinishPoint, false);
    setActive(o[f].FinishPoint, true);
  } else if (f == n) {
    setActive(o[n - 1].FinishPoint, false);
  }
}

void _GameController::ShowInstruction() {
  const Level_Data* level = currentLevelData();
  if (level && FinishCount >= 0 && FinishCount < static_cast<int32_t>(level->Objectives.size()))
    show(Game_Elements.InstructionText, level->Objectives[FinishCount].Instruction);
  // Advances even when no instruction was left to show, because ActivateFinishPoint chooses its
  // points by this count.
  FinishCount += 1;
}

void _GameController::FinishReached() {
  // From here OnLevelCheck drops a loss that comes in before the win is reported.
  finishReached_ = true;
  // Cancelled by name, so a checkpoint sign waiting to be hidden is still hidden.
  CancelInvoke("GameTimer");
  GameManager::Instance().PauseTimer();
  setActive(SFX_Elements.CountDown, false);
}

void _GameController::EnableCheckPoint() {
  setActive(Game_Elements.CheckPoint_obj, true);
  // Two seconds after the sign appears.
  Invoke("DisableCheckpointIndicator", 2);
}

void _GameController::DisableCheckpointIndicator() { setActive(Game_Elements.CheckPoint_obj, false); }

// ---------------------------------------------------------------- outcome

void _GameController::GiveRewards() {
  const Level_Data* level = currentLevelData();
  if (!level) return;
  const auto& tiers = level->RewardLevels;
  for (size_t k = 0; k < tiers.size(); ++k) {
    // Tier k pays its entry k; a tier with fewer entries has nothing to pay at that position.
    if (tiers[k].RewardInfo.size() <= k) {
      engine::Log::warning("GiveRewards: level " + std::to_string(currentLevel) + " of " +
                           modeName(GameManager::Instance().currentmode) + ": reward tier " + std::to_string(k) +
                           " has " + std::to_string(tiers[k].RewardInfo.size()) + " entries, needs at least " +
                           std::to_string(k + 1) + "; tier skipped");
      continue;
    }
    // These three members are overwritten for each tier paid. After the loop they hold the last
    // one, and DoubleReward works from that total.
    reward = tiers[k].RewardInfo[k].RewardAmount;
    // The upper bound is exclusive, as the cut-scene pick also relies on, so the bonus is 200 to
    // 499. A reward of 1000 with a bonus of 250 pays 1250.
    bonus = engine::Random::Range(200, 500);
    // A reward near the top of its range stays at the top with the bonus rather than wrapping
    // round to a debt.
    total = static_cast<int32_t>(std::min<int64_t>(int64_t{reward} + bonus, std::numeric_limits<int32_t>::max()));
    show(L_reward, std::to_string(reward));
    show(B_reward, std::to_string(bonus));
    show(T_reward, std::to_string(total));
    if (SaveData::Instance) SaveData::Instance->AddCoins(total);
  }
  UpdateCoins();  // the HUD's coin chip is the balance: the payout is in it from the dialog on
  // One save after the loop covers all the tiers.
  saveProgress();
}

void _GameController::saveProgress() {
  // Without a SaveData there is nothing to write, so callers such as OnApplicationPause need no
  // test of their own.
  if (SaveData::Instance) SaveLoad::SaveProgress();
}

engine::Routine _GameController::OnLevelStatus() {
  // Drops every pending call, the clock included, before the first wait. A revive therefore has to
  // start GameTimer again.
  CancelInvoke();
  GameManager::Instance().PauseTimer();
  setActive(SFX_Elements.CountDown, false);
  if (GameManager::Instance().GameStatus == GameManager::kLost) {
    setActive(Game_Elements.LevelDefeat, true);
    co_await engine::waitSeconds(GameLooseDelay);
    // Done before the failed dialog appears, so the player does not see the row of offers
    // rearrange.
    if (!isTimerEnabled) offerChancesOnly();
    // Say what ran out; a level without a clock can only run out of chances.
    if (GameObject* reason = Game_Elements.ReasonObject.get())
      if (auto* text = reason->GetComponent<engine::Text>())
        text->text = isTimerEnabled && LevelTime <= 0 ? "OUT OF TIME" : "OUT OF CHANCES";
    setActive(Game_Elements.LevelFailed, true);
  } else {
    setActive(Game_Elements.LevelVictory, true);
    // The unlock is saved before the wait, so it holds even if the player leaves before the dialog
    // opens.
    UpdateLevel();
    co_await engine::waitSeconds(GameWinDelay);
    if (currentLevel == PlayableLevels) {
      setActive(Game_Elements.FinalComplete, true);
      if (engine::Button* next = NextBtn.get()) {
        // After the last level there is nothing to go on to, and NextLevel would just return. The
        // button's old listeners go first, or they would run beside the new one.
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([this] { MainMenu(); }, this);
      }
    } else {
      setActive(Game_Elements.LevelComplete, true);
    }
  }
  // Counted in real time, so the time scale does not stretch it. Game time still runs behind the
  // dialog until the freeze on the next line.
  co_await engine::waitSecondsRealtime(2);
  engine::Time::setTimeScale(0);
  ShowAds();
}

void _GameController::UpdateLevel() {
  if (!SaveData::Instance) return;
  SaveData& save = *SaveData::Instance;
  int32_t* counter = nullptr;
  switch (GameManager::Instance().currentmode) {
    case CurrentMode::CareerMode: counter = &save.CareerLevel; break;
    case CurrentMode::FreeMode: counter = &save.FreeLevel; break;
    case CurrentMode::CarStuntMode: counter = &save.CarStuntLevel; break;
  }
  // Only the furthest level reached moves the counter: with the counter at 5, winning level 5
  // makes it 6, while replaying level 3 leaves it at 5.
  if (counter && currentLevel == *counter) {
    *counter = currentLevel + 1;
    SaveLoad::SaveProgress();
  }
}

// Ends the driving part without settling the outcome, which is left to OnLevelCheck.
void _GameController::LevelComplete() {
  DisableControls();
  ActiveEndCutScene();
}

void _GameController::ActiveEndCutScene() {
  engine::Log::info("ActiveEndCutScene");
  const Level_Data* level = currentLevelData();
  if (level && !level->EndCutObject.empty()) {
    // The upper bound is exclusive: three entries give 0, 1 or 2, each a valid index.
    const int pick = engine::Random::Range(0, static_cast<int>(level->EndCutObject.size()));
    setActive(level->EndCutObject[pick], true);
  } else {
    engine::Log::warning("ActiveEndCutScene: level " + std::to_string(currentLevel) + " has no end cut-scene");
  }
  setActive(player, false);
}

// Shared by all the video options. The grant is attached to the ad service's completion event and
// runs from there, not from the button press. Each grant begins with takeReward, which detaches it
// so that it does not answer a later video as well.
void _GameController::offerRewardedVideo(void (_GameController::*grant)()) {
  AdsManager_Admob* ads = AdsManager_Admob::instance.get();
  if (!ads || !ads->IsRewardedVideoAvailable()) {
    showAdNotFound();
    return;
  }
  // A video closed early leaves the grant attached; a second press must not attach it again,
  // or the next video watched to the end would pay the option twice.
  if (ads->onRewardedVideoCompleteEvent.count(this, grant) == 0) ads->onRewardedVideoCompleteEvent.add(this, grant);
  My_Ads_Manager::ShowRewardedVideo();
}

void _GameController::showAdNotFound() {
  engine::Text* info = InfoText.get();
  if (!info) return;
  Helper::ShowMessage(info, "AD NOT FOUND", engine::Color::red(), 2.0f);
  // The message is for the player to read: opaque, and gone again after two seconds of real
  // time (the dialogs it shows over have the game frozen).
  info->color.a = 1;
  // Each showing gets its own number. A press at 0 s takes 1 and another at 1.5 s takes 2; the
  // first timer finds 2 at 2 s and leaves the text, and the second clears it at 3.5 s.
  ++adMessageShown_;
  StartCoroutine(HideAdNotFound(adMessageShown_));
}

engine::Routine _GameController::HideAdNotFound(int shown) {
  co_await engine::waitSecondsRealtime(2);
  if (shown != adMessageShown_) co_return;  // a later press showed it again
  if (engine::Text* info = InfoText.get()) info->text.clear();
}

// The object and the method together identify the entry, so this must be given the same method
// that offerRewardedVideo attached.
void _GameController::takeReward(void (_GameController::*grant)()) {
  if (AdsManager_Admob* ads = AdsManager_Admob::instance.get()) ads->onRewardedVideoCompleteEvent.remove(this, grant);
}

void _GameController::WatchVideoDouble() { offerRewardedVideo(&_GameController::DoubleReward); }

void _GameController::DoubleReward() {
  takeReward(&_GameController::DoubleReward);
  // Hidden at once, so the same win is not offered for doubling again.
  if (engine::Button* b = Game_Elements.DoubleRewardBtn.get()) b->gameObject()->SetActive(false);
  show(T_reward, std::to_string(int64_t{2} * total));  // in 64 bits: twice a total near the top overflows an int32
  // GiveRewards has already paid this total once, so adding it once more makes the double: for
  // 1250 the text shows 2500 and 1250 is added.
  if (SaveData::Instance) SaveData::Instance->AddCoins(total);
  UpdateCoins();
  saveProgress();
  StartCoroutine(AudioReset());
}

void _GameController::WatchVideoToReviveChances() { offerRewardedVideo(&_GameController::RevivePlayerChances); }

void _GameController::RevivePlayerChances() {
  takeReward(&_GameController::RevivePlayerChances);
  // A clock with time left goes on from where it stood; one that ran out is refilled all the same.
  reviveCommon(false);
  if (auto* presentation = GetComponent<GamePlayController>()) {
    presentation->Chances = 3;
    if (engine::Text* t = presentation->ChancesText.get()) t->text = std::to_string(presentation->Chances);
  }
  // Left as lost, the status would keep GameTimer from counting and make the next report a loss
  // again.
  GameManager::Instance().GameStatus.reset();
  StartCoroutine(AudioResetRevive());
}

void _GameController::WatchVideoToReviveTime() { offerRewardedVideo(&_GameController::RevivePlayerTime); }

void _GameController::RevivePlayerTime() {
  takeReward(&_GameController::RevivePlayerTime);
  // Gives back the full time budget, however much was left. The chances stay as they are.
  reviveCommon(true);
  GameManager::Instance().GameStatus.reset();
  StartCoroutine(AudioResetRevive());
}

// Time cannot help on a level without a clock: its offer goes, and the chances offer takes the
// middle of the row the two shared, so it does not stand off to one side of the dialog.
void _GameController::offerChancesOnly() {
  engine::Button* time = Game_Elements.ReviveTimeBtn.get();
  if (!time || !time->gameObject()->activeSelf()) return;  // already gone: moved once only
  if (engine::Button* chances = Game_Elements.ReviveChancesBtn.get()) {
    auto* c = chances->GetComponent<engine::RectTransform>();
    auto* t = time->GetComponent<engine::RectTransform>();
    // The midpoint of the two: at -150 and 150 the remaining button lands on 0.
    if (c && t) c->anchoredPosition.x = (c->anchoredPosition.x + t->anchoredPosition.x) / 2;
  }
  time->gameObject()->SetActive(false);
}

void _GameController::reviveCommon(bool freshClock) {
  setActive(Game_Elements.ReasonObject, false);
  setActive(Game_Elements.LevelFailed, false);
  // Play resumes: the defeat banner goes too, or it would stay over the rest of the attempt.
  setActive(Game_Elements.LevelDefeat, false);
  // Both offers go whichever was taken, and no method here shows them again, so an attempt gets
  // one revive.
  if (engine::Button* b = Game_Elements.ReviveChancesBtn.get()) b->gameObject()->SetActive(false);
  if (engine::Button* b = Game_Elements.ReviveTimeBtn.get()) b->gameObject()->SetActive(false);
  // OnLevelStatus froze game time behind the dialog.
  engine::Time::setTimeScale(1);
  // A clock that ran out must be wound again, whichever revive was chosen: at zero it could
  // neither run nor run out.
  if (freshClock || (isTimerEnabled && LevelTime <= 0)) {
    // The last 15 seconds turned the read-out red; a full clock starts white again.
    if (engine::Text* t = Game_Elements.Timer_txt.get()) t->color = engine::Color::white();
    if (const Level_Data* level = currentLevelData()) LevelTime = static_cast<float>(budgetOf(*level));
  }
  // Reopens OnLevelCheck, which ignores every report while this is set.
  levelLost_ = false;
  // OnLevelStatus stopped the clock in two ways, by pausing the timer and by cancelling the
  // repeating call, so both are undone here.
  GameManager::Instance().ResumeTimer();
  if (isTimerEnabled) InvokeRepeating("GameTimer", 0, 1);
}

void _GameController::WatchVideoToskip() { offerRewardedVideo(&_GameController::SkipLevel); }

void _GameController::SkipLevel() {
  takeReward(&_GameController::SkipLevel);
  NextLevel();
}

void _GameController::NextLevel() {
  // Nothing follows the last level, so neither the level number nor the scene changes.
  if (currentLevel == PlayableLevels) return;
  // The new number is kept in GameManager across the load, and SpecifyCurrentLevel reads it in the
  // next scene.
  GameManager::Instance().CurrentLevel += 1;
  LoadScene(NextScene);
}

// Loads the same scene as NextLevel but leaves the level number alone, so the same level is set up
// afresh.
void _GameController::RetryLevel() { LoadScene(NextScene); }

void _GameController::MainMenu() { LoadScene(PreviousScene); }

void _GameController::LoadScene(std::string sceneName) {
  // Coins picked up in this attempt are kept when the level is left, won or not.
  saveProgress();
  setActive(Game_Elements.LoadingScreen, true);
  // Needed before the routine starts: its one-second wait runs on game time and would never end
  // while a dialog or the pause has it frozen.
  engine::Time::setTimeScale(1);
  StartCoroutine(LoadSceneRoutine(std::move(sceneName)));
}

engine::Routine _GameController::LoadSceneRoutine(std::string sceneName) {
  co_await engine::waitSeconds(1);
  // Tells the loader which scene field the name came from. If both fields hold the same name it is
  // reported as NextScene.
  const char* field = sceneName == NextScene ? "NextScene" : sceneName == PreviousScene ? "PreviousScene" : "LoadScene";
  // Once this is set, Update begins to show the percentage.
  async = engine::SceneManager::get().LoadSceneAsync(sceneName, fieldOf(field));
  co_await engine::waitLoad(async);
}

void _GameController::Update() {
  if (!async) return;
  const float progress = async->progress();
  // Progress from 0.9 up counts as finished: 0.5 shows 50%, 0.92 shows 100%.
  const int percent = progress >= 0.9f ? 100 : static_cast<int>(progress * 100);
  show(Game_Elements.percText, std::to_string(percent) + "%");
}

void _GameController::PauseGame() {
  setActive(Game_Elements.PauseMenu, true);
  DisableAudio();
  // The pause sound has an object of its own that DisableAudio leaves alone, so it can play while
  // the rest is silent.
  if (engine::AudioSource* s = sourceOf(LevelPauseAudio)) s->Play();
  engine::Time::setTimeScale(0);
  ShowAdPause();
}

void _GameController::ResumeGame() {
  setActive(Game_Elements.PauseMenu, false);
  engine::Time::setTimeScale(1);
  // Undoes the DisableAudio of PauseGame: music objects, car sounds and the celebration object
  // come back on.
  EnableAudio();
  if (engine::AudioSource* s = sourceOf(LevelPauseAudio)) s->Stop();
}

void _GameController::ShowAds() {
  // Listens before the ad is asked for, so its closing is not missed. The handler detaches itself
  // when it runs.
  if (AdsManager_Admob* ads = AdsManager_Admob::instance.get())
    ads->onInterstitialClosedEvent.add(this, &_GameController::InterStitialIsClosed);
  My_Ads_Manager::ShowInterstitial();
}

void _GameController::ShowAdPause() {
  // The pause has its own handler because the pause sound must be started again after the ad,
  // which the outcome dialogs do not need.
  if (AdsManager_Admob* ads = AdsManager_Admob::instance.get())
    ads->onInterstitialClosedEvent.add(this, &_GameController::InterStitialIsClosed_pause);
  My_Ads_Manager::ShowInterstitial();
}

void _GameController::InterStitialIsClosed() {
  // Detached first, so the next interstitial does not set off this reset too.
  if (AdsManager_Admob* ads = AdsManager_Admob::instance.get())
    ads->onInterstitialClosedEvent.remove(this, &_GameController::InterStitialIsClosed);
  StartCoroutine(AudioReset());
}

void _GameController::InterStitialIsClosed_pause() {
  if (AdsManager_Admob* ads = AdsManager_Admob::instance.get())
    ads->onInterstitialClosedEvent.remove(this, &_GameController::InterStitialIsClosed_pause);
  StartCoroutine(PauseAudioReset());
}

// ---------------------------------------------------------------- audio

void _GameController::InitializeAudio(GameObject* /*unused*/, const std::string& name) {
  AudioSource_Parent = GameObject::Find("SFXController");
  GameObject* fx = GameObject::Create(name);
  // Without the parent object the effects source is still created; it simply stays where it was
  // made.
  if (GameObject* parent = AudioSource_Parent.get()) {
    fx->transform()->setPosition(parent->transform()->position());
    fx->transform()->setRotation(parent->transform()->rotation());
    fx->transform()->SetParent(parent->transform());
  } else {
    engine::Log::warning("_GameController: no scene object named \"SFXController\" for the effects source");
  }
  fx->AddComponent<engine::AudioSource>()->priority = 128;
}

void _GameController::ChangeMusic() {
  Music_index += 1;
  // With three clips the index runs 0, 1, 2 and back to 0. An empty list leaves it at 0, and the
  // test below returns before any clip is read.
  if (Music_index >= static_cast<int32_t>(SFX_Elements.BGMusic.size())) Music_index = 0;
  if (SFX_Elements.BGMusicLoops.empty() || SFX_Elements.BGMusic.empty()) return;
  if (engine::AudioSource* music = sourceOf(SFX_Elements.BGMusicLoops[0])) {
    music->clip = SFX_Elements.BGMusic[Music_index];
    music->Play();
  }
}

void _GameController::DisableAudio() {
  // Switches the objects off rather than pausing their sources, so EnableAudio has to activate
  // them again before anything plays.
  for (auto& loop : SFX_Elements.BGMusicLoops) setActive(loop, false);
  setCarSounds(false);
  setActive(LevelCelebrate, false);
}

void _GameController::EnableAudio() {
  for (auto& loop : SFX_Elements.BGMusicLoops) setActive(loop, true);
  // The first player is started explicitly instead of relying on its activation to bring the music
  // back.
  if (!SFX_Elements.BGMusicLoops.empty())
    if (engine::AudioSource* music = sourceOf(SFX_Elements.BGMusicLoops[0])) music->Play();
  setCarSounds(true);
  setActive(LevelCelebrate, true);
}

// The engine sound is controlled by a flag on the car's controller, so the car object itself stays
// as it is. Without a player car nothing happens.
void _GameController::setCarSounds(bool on) {
  GameObject* car = player.get();
  if (auto* controller = car ? car->GetComponent<engine::CarController>() : nullptr) controller->engineSoundOn = on;
}

void _GameController::resetAudioOutput() { engine::AudioSettings::Reset(); }

engine::Routine _GameController::AudioReset() {
  // A frame wait also ends while game time is frozen, as it is behind the outcome dialog; a
  // waitSeconds would hang there.
  co_await engine::nextFrame();
  resetAudioOutput();
  engine::AudioListener::setPause(false);
  engine::AudioListener::setVolume(1.0f);
}

engine::Routine _GameController::PauseAudioReset() {
  co_await engine::nextFrame();
  resetAudioOutput();
  engine::AudioListener::setPause(false);
  engine::AudioListener::setVolume(1.0f);
  // Switched off and on so that the object is enabled afresh after the output reset, then played
  // explicitly.
  setActive(LevelPauseAudio, false);
  setActive(LevelPauseAudio, true);
  if (engine::AudioSource* s = sourceOf(LevelPauseAudio)) s->Play();
}

engine::Routine _GameController::AudioResetRevive() {
  co_await engine::nextFrame();
  resetAudioOutput();
  engine::AudioListener::setPause(false);
  engine::AudioListener::setVolume(1.0f);
  if (!SFX_Elements.BGMusicLoops.empty()) {
    // DisableAudio switched the music player off at the loss. Going through off first means it is
    // newly enabled even if something has turned it on since.
    setActive(SFX_Elements.BGMusicLoops[0], false);
    setActive(SFX_Elements.BGMusicLoops[0], true);
  }
}

// Used when the application comes back to the front. Unlike AudioReset it also turns the level's
// music and car sounds on.
engine::Routine _GameController::AudioResetBg() {
  co_await engine::nextFrame();
  resetAudioOutput();
  engine::AudioListener::setPause(false);
  engine::AudioListener::setVolume(1.0f);
  EnableAudio();
}

void _GameController::OnApplicationPause(bool paused) {
  if (paused) {
    engine::Log::info("App is paused");
    // The application may not come back: what was won or picked up so far is written now.
    saveProgress();
  } else
    StartCoroutine(AudioResetBg());
}
