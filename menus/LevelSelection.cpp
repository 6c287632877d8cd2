/*
 * Leads the player from a mode to a level: SelectMode sets the current mode and its container,
 * Tolevels opens the panel, gathers the buttons and has LevelsInit set their state, and a click on
 * an open level goes through PlayLevel to a coroutine that loads the next scene. The chosen mode
 * and level are kept in GameManager, the progress counters in SaveData, whose record must exist
 * before the levels are drawn. Video rewards arrive through handlers that change the saved
 * progress or the coins and then redraw what depends on them.
 */
#include "menus/LevelSelection.h"

#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "services/LogEvents.h"
#include "services/My_Ads_Manager.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(LevelSelection)

namespace {

// An index past the last child gives null, so the helpers below quietly do nothing for a button
// with fewer children.
engine::GameObject* child(engine::Button* button, int index) {
  engine::Transform* t = button->transform();
  return index < t->childCount() ? t->GetChild(index)->gameObject() : nullptr;
}

void setChildText(engine::Button* button, int index, const std::string& text) {
  if (engine::GameObject* c = child(button, index))
    if (auto* t = c->GetComponent<engine::Text>()) t->text = text;
}

void setChildActive(engine::Button* button, int index, bool active) {
  if (engine::GameObject* c = child(button, index)) c->SetActive(active);
}

}  // namespace

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
  t.field("mainAudio", &LevelSelection::mainAudio)
      .field("PreviousScene", &LevelSelection::PreviousScene)
      .field("NextScene", &LevelSelection::NextScene)
      .field("Locked", &LevelSelection::Locked)
      .field("careerPlayableLevels", &LevelSelection::careerPlayableLevels)
      .field("freePlayableLevels", &LevelSelection::freePlayableLevels)
      .field("carStuntPlayableLevels", &LevelSelection::carStuntPlayableLevels)
      .field("CoinsTxt", &LevelSelection::CoinsTxt)
      .field("FreeCoinPanel", &LevelSelection::FreeCoinPanel)
      .field("InfoText", &LevelSelection::InfoText)
      .field("SoundSlider", &LevelSelection::SoundSlider)
      .field("ModeSelection", &LevelSelection::ModeSelection)
      .field("ModesBtn", &LevelSelection::ModesBtn)
      .field("LevelSelectionPanel", &LevelSelection::LevelSelectionPanel)
      .field("CareerLevelsPanel", &LevelSelection::CareerLevelsPanel)
      .field("CareerLevels", &LevelSelection::CareerLevels)
      .field("FreeLevelsPanel", &LevelSelection::FreeLevelsPanel)
      .field("FreeLevels", &LevelSelection::FreeLevels)
      .field("CarStuntLevelsPanel", &LevelSelection::CarStuntLevelsPanel)
      .field("CarStuntLevels", &LevelSelection::CarStuntLevels)
      .field("LoadingScreen", &LevelSelection::LoadingScreen)
      .field("percentText", &LevelSelection::percentText)
      .field("ButtonClick", &LevelSelection::ButtonClick)
      .field("LoadingCheck", &LevelSelection::LoadingCheck)
      .method("SelectMode", &LevelSelection::SelectMode)
      .method("Tolevels", &LevelSelection::Tolevels)
      .method("ToModes", &LevelSelection::ToModes)
      .method("PlayLevel", &LevelSelection::PlayLevel)
      .method("BackBtn", &LevelSelection::BackBtn)
      .method("WatchVideoForLevel", &LevelSelection::WatchVideoForLevel)
      .method("WatchVideo", &LevelSelection::WatchVideo)
      .method("UpdateCoins", &LevelSelection::UpdateCoins)
      .method("SoundValueChange", &LevelSelection::SoundValueChange)
      .method("ShowAds", &LevelSelection::ShowAds);
}

void LevelSelection::Start() {
  // The time scale is shared by all scenes, and an earlier one may have left it changed, for
  // example at 0 by a pause.
  engine::Time::setTimeScale(1);
  GameManager& game = GameManager::Instance();
  engine::AudioListener::setVolume(game.SoundVal);
  if (engine::Slider* slider = SoundSlider.get()) {
    // Set before the listener is added, so that this first value does not run SoundValueChange.
    slider->setValue(game.SoundVal);
    // Holds a Ref and looks it up at each call, so a slider event after this component is gone
    // does nothing.
    slider->onValueChanged.AddListener([self = engine::Ref<LevelSelection>(this)](float) {
      if (LevelSelection* s = self.get()) s->SoundValueChange();
    }, this);
  }
  if (!SaveData::Instance) InitializeGame();  // entered without the start-up screens
  UpdateCoins();
  if (LoadingScreen) LoadingScreen->SetActive(false);
  // Does not load a second time after the call above, because InitializeGame sets this flag.
  if (!game.Initialized) InitializeGame();
  ShowNewModes();
}

void LevelSelection::ShowNewModes() {
  const int played = engine::Preferences::GetInt(kPlayedModesKey, 0);
  // One bit per mode: with played = 5 (binary 101) modes 0 and 2 have been started, so of the
  // first three only mode 1 shows its tag. Buttons from index 3 on have no bit and show theirs
  // each time.
  for (size_t i = 0; i < ModesBtn.size(); ++i) {
    engine::GameObject* m = ModesBtn[i].get();
    if (m && m->transform()->childCount() > 0)
      m->transform()->GetChild(0)->gameObject()->SetActive(i >= 3 || (played & (1 << i)) == 0);
  }
}

// Puts a fresh record in place and then loads into the game's state. A record held before is
// replaced, so changes not yet saved are lost.
void LevelSelection::InitializeGame() {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

void LevelSelection::SelectMode(int modeIndex) {
  for (auto& mode : ModesBtn) {
    engine::GameObject* m = mode.get();
    if (m && m->transform()->childCount() > 0) m->transform()->GetChild(0)->gameObject()->SetActive(false);
  }
  GameManager& game = GameManager::Instance();
  // Mode and container must change together: Tolevels picks the panel by the mode, while
  // CacheButtons reads the container. For another index both stay as they were, and the levels of
  // the earlier choice open again.
  switch (modeIndex) {
    case 2: game.currentmode = CurrentMode::CarStuntMode; Levels = CarStuntLevels; break;
    case 1: game.currentmode = CurrentMode::FreeMode; Levels = FreeLevels; break;
    case 0: game.currentmode = CurrentMode::CareerMode; Levels = CareerLevels; break;
    default: break;
  }
  Tolevels();
}

void LevelSelection::Tolevels() {
  // Only switches a panel on. ToModes hides all of them, so going back through it keeps two modes
  // from showing at once.
  switch (GameManager::Instance().currentmode) {
    case CurrentMode::CareerMode: if (CareerLevelsPanel) CareerLevelsPanel->SetActive(true); break;
    case CurrentMode::FreeMode: if (FreeLevelsPanel) FreeLevelsPanel->SetActive(true); break;
    case CurrentMode::CarStuntMode: if (CarStuntLevelsPanel) CarStuntLevelsPanel->SetActive(true); break;
  }
  if (ModeSelection) ModeSelection->SetActive(false);
  if (LevelSelectionPanel) LevelSelectionPanel->SetActive(true);
  // LevelsInit works on the list filled here, so the order of these two calls matters.
  CacheButtons();
  LevelsInit();
}

void LevelSelection::ToModes() {
  for (auto* panel : {&CareerLevelsPanel, &FreeLevelsPanel, &CarStuntLevelsPanel, &LevelSelectionPanel})
    if (*panel) (*panel)->SetActive(false);
  if (ModeSelection) ModeSelection->SetActive(true);
}

void LevelSelection::CacheButtons() {
  for (auto& button : LevelButtons)
    if (engine::Button* b = button.get()) b->onClick.RemoveAllListeners();
  LevelButtons.clear();
  engine::GameObject* container = Levels.get();
  // Happens when Tolevels runs before a mode was picked. The list is then empty, and LevelsInit
  // has no button to work on.
  if (!container) {
    engine::Log::warning("LevelSelection: no level container chosen yet (SelectMode not called); no level buttons");
    return;
  }
  for (engine::Button* b : container->GetComponentsInChildren<engine::Button>(false)) LevelButtons.push_back(b);
}

// Reads the record without a null check, so it needs the one that Start makes sure of. The counter
// is the number of levels opened so far, which is also the 1-based number of the newest one.
bool LevelSelection::CurrentCounter(int32_t& counter, int32_t& playable) const {
  const SaveData& save = *SaveData::Instance;
  switch (GameManager::Instance().currentmode) {
    case CurrentMode::CareerMode: counter = save.CareerLevel; playable = careerPlayableLevels; return true;
    case CurrentMode::FreeMode: counter = save.FreeLevel; playable = freePlayableLevels; return true;
    case CurrentMode::CarStuntMode: counter = save.CarStuntLevel; playable = carStuntPlayableLevels; return true;
  }
  return false;
}

void LevelSelection::LevelsInit() {
  if (!Locked) {
    // This branch goes by the mode flags of GameManager, not by currentmode, and career wins if
    // several are set. With 6 playable levels the buttons at index 0 to 5 can be pressed.
    const GameManager& game = GameManager::Instance();
    int32_t playable = 0;
    if (game.CareerMode) playable = careerPlayableLevels;
    else if (game.FreeMode) playable = freePlayableLevels;
    else if (game.CarStuntMode) playable = carStuntPlayableLevels;
    else return;  // no flag set: the buttons keep their state from the scene
    for (size_t i = 0; i < LevelButtons.size(); ++i)
      if (engine::Button* b = LevelButtons[i].get()) b->interactable = static_cast<int32_t>(i) < playable;
    return;
  }

  // The first pass gives all buttons the locked look, whatever an earlier call left; the second
  // opens those the player has reached.
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    engine::Button* b = LevelButtons[i].get();
    if (!b) continue;
    if (b->transform()->childCount() <= kMarkerChild)
      engine::Log::warning("LevelSelection: level button '" + b->gameObject()->name() + "' has fewer than 5 children");
    setChildActive(b, kHighlightChild, false);
    setChildText(b, kStatusChild, "LOCKED");
    setChildActive(b, kLockChild, true);
    setChildText(b, kNumberChild, std::to_string(i + 1));
    setChildActive(b, kMarkerChild, false);
    // LevelsInit runs again after a video reward. Without this, an open button would collect a
    // second PlayLevel call.
    b->onClick.RemoveAllListeners();
  }

  engine::Ref<LevelSelection> self(this);
  // With a counter of 3 and 6 playable levels, index 0 and 1 become COMPLETED, index 2 (level 3)
  // SELECTED with the highlight, and index 3 stays LOCKED but gets the marker.
  for (size_t j = 0; j < LevelButtons.size(); ++j) {
    engine::Button* b = LevelButtons[j].get();
    int32_t counter = 0, playable = 0;
    if (!b || !CurrentCounter(counter, playable)) continue;
    const int32_t index = static_cast<int32_t>(j);
    // Both limits are needed, because a video reward raises the counter without an upper bound.
    // With a counter of 8 and 6 playable levels, six buttons open and all read COMPLETED, since
    // level 8 is not among them.
    if (index < counter && index < playable) {
      b->interactable = true;
      setChildText(b, kStatusChild, "COMPLETED");
      setChildActive(b, kLockChild, false);
      // Copied into the listener, so each button keeps its own level number.
      const int level = index + 1;
      // The level starts first, then the click sounds.
      b->onClick.AddListener([self, level] {
        if (LevelSelection* s = self.get()) s->PlayLevel(level);
      }, this);
      b->onClick.AddListener([self] {
        if (LevelSelection* s = self.get())
          if (engine::AudioSource* click = s->ButtonClick.get()) click->Play();
      }, this);
      if (level == counter) {
        setChildText(b, kStatusChild, "SELECTED");
        setChildActive(b, kHighlightChild, true);
      }
    }
    // Stands outside the branch above because the index equal to the counter is the first one that
    // fails its test.
    if (index == counter) setChildActive(b, kMarkerChild, true);
  }
}

void LevelSelection::PlayLevel(int level) {
  LogEvents::Instance().Event("level_selection_completed", "level_selection_completed", "completed");
  GameManager& game = GameManager::Instance();
  // Level and status are set before the load begins, so they are in place when the next scene
  // starts.
  game.CurrentLevel = level;
  game.SessionStatus = 1;
  // The mode is no longer new from its first level start on, in this run and the next ones.
  const int mode = static_cast<int>(game.currentmode);
  // The range keeps the shift within the three known bits. Started mode 0 gives played = 1; mode 2
  // then makes it 1 | 4 = 5. The preferences are written only when the bit is new.
  if (mode >= 0 && mode < 3) {
    const int played = engine::Preferences::GetInt(kPlayedModesKey, 0);
    if ((played & (1 << mode)) == 0) {
      engine::Preferences::SetInt(kPlayedModesKey, played | (1 << mode));
      engine::Preferences::Save();
    }
  }
  // Shown before the coroutine starts, so it also covers the optional second of waiting.
  if (LoadingScreen) LoadingScreen->SetActive(true);
  StartCoroutine(LevelStart());
}

engine::Routine LevelSelection::LevelStart() {
  if (LoadingCheck) co_await engine::waitSeconds(1);
  // Kept in a member so that Update can show the progress while this routine waits for the load.
  async = engine::SceneManager::get().LoadSceneAsync(NextScene, fieldOf("NextScene"));
  co_await engine::waitLoad(async);
}

void LevelSelection::Update() {
  if (menus::BackKeyHeld()) engine::SceneManager::get().LoadScene(PreviousScene, fieldOf("PreviousScene"));
  // Null until LevelStart begins the load, so the percentage text is left alone before that.
  if (async)
    if (engine::Text* t = percentText.get()) t->text = menus::LoadingPercent(async->progress());
}

void LevelSelection::BackBtn() { engine::SceneManager::get().LoadScene(PreviousScene, fieldOf("PreviousScene")); }

void LevelSelection::WatchVideoForLevel() {
  // The counter is raised in the handler named here, not by this call. The handler must detach
  // itself with the same method pointer.
  menus::RequestRewardedVideo(this, &LevelSelection::UnlockLeveldReward, InfoText.get());
}

void LevelSelection::WatchVideo() { menus::RequestRewardedVideo(this, &LevelSelection::RewardPlayer, InfoText.get()); }

void LevelSelection::UnlockLeveldReward() {
  // Detached before the reward is granted, so that this attachment does not grant again with a
  // later video.
  menus::DetachRewardHandler(this, &LevelSelection::UnlockLeveldReward);
  SaveData& save = *SaveData::Instance;
  // Raising the counter from 3 to 4 opens index 3 and moves the marker to index 4.
  switch (GameManager::Instance().currentmode) {
    case CurrentMode::CareerMode: ++save.CareerLevel; break;
    case CurrentMode::FreeMode: ++save.FreeLevel; break;
    case CurrentMode::CarStuntMode: ++save.CarStuntLevel; break;
  }
  // Saved before the redraw. LevelsInit reads the same record and reuses the cached buttons, so
  // CacheButtons need not run again.
  SaveLoad::SaveProgress();
  LevelsInit();
  StartCoroutine(AudioReset());
}

void LevelSelection::RewardPlayer() {
  menus::DetachRewardHandler(this, &LevelSelection::RewardPlayer);
  if (FreeCoinPanel) FreeCoinPanel->SetActive(false);
  // The coins must be granted before UpdateCoins, or the texts would show the old amount.
  menus::GrantFreeCoins();
  UpdateCoins();
  StartCoroutine(AudioReset());
}

void LevelSelection::UpdateCoins() { menus::ShowCoins(CoinsTxt); }

void LevelSelection::SoundValueChange() {
  // Logs only if the helper returned a value.
  if (auto value = menus::ApplySoundSlider(SoundSlider)) engine::Log::info(menus::FloatText(*value));
}

void LevelSelection::ShowAds() { My_Ads_Manager::ShowInterstitial(); }

engine::Routine LevelSelection::AudioReset() { return menus::RestartMenuAudioNextFrame(mainAudio); }

void LevelSelection::OnApplicationPause(bool paused) { menus::MenuApplicationPause(*this, paused, mainAudio); }
