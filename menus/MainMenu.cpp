/*
 * Sets up the main menu's volume, save record and coin texts at start, then answers its buttons:
 * play starts a coroutine that loads the next scene, the link and exit buttons call the platform,
 * and a video request leads to RewardPlayer. SaveData and GameManager are shared with the other
 * menus, so Start loads progress only where they show it is missing. Update polls the back key and
 * reports the progress of a running load.
 */
#include "menus/MainMenu.h"

#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(MainMenu)

void MainMenu::reflect(engine::TypeBuilder<MainMenu>& t) {
  t.field("NextSceneName", &MainMenu::NextSceneName)
      .field("mainAudio", &MainMenu::mainAudio)
      .field("InfoText", &MainMenu::InfoText)
      .field("SoundSlider", &MainMenu::SoundSlider)
      .field("CoinsTxt", &MainMenu::CoinsTxt)
      .field("ExitDialogue", &MainMenu::ExitDialogue)
      .field("FreeCoinPanel", &MainMenu::FreeCoinPanel)
      .field("LoadingScreen", &MainMenu::LoadingScreen)
      .field("PercTxt", &MainMenu::PercTxt)
      .field("LoadingCheck", &MainMenu::LoadingCheck)
      .method("PlayBtn", &MainMenu::PlayBtn)
      .method("WatchVideo", &MainMenu::WatchVideo)
      .method("ShowRateUs", &MainMenu::ShowRateUs)
      .method("MoreFunBtn", &MainMenu::MoreFunBtn)
      .method("PrivacypolicyBtn", &MainMenu::PrivacypolicyBtn)
      .method("Exit", &MainMenu::Exit)
      .method("ResetSaveData", &MainMenu::ResetSaveData)
      .method("UpdateCoins", &MainMenu::UpdateCoins)
      .method("SoundValueChange", &MainMenu::SoundValueChange);
}

void MainMenu::Start() {
  engine::Time::setTimeScale(1);
  StartCoroutine(AudioReset());
  GameManager& game = GameManager::Instance();
  engine::AudioListener::setVolume(game.SoundVal);
  if (engine::Slider* slider = SoundSlider.get()) {
    // The listener is added after this, so restoring the saved volume does not count as a change
    // by the player.
    slider->setValue(game.SoundVal);
    slider->onValueChanged.AddListener([self = engine::Ref<MainMenu>(this)](float) {
      if (MainMenu* m = self.get()) m->SoundValueChange();
    }, this);
  }
  // Without the start-up screens no record exists yet: load it before showing the coins.
  if (!SaveData::Instance) InitializeGame();
  UpdateCoins();
  // Takes effect when a record exists but the game was never marked as initialised; the call above
  // has already set the flag.
  if (!game.Initialized) InitializeGame();
  InitializeUI();
}

void MainMenu::InitializeGame() {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

void MainMenu::InitializeUI() {
  if (ExitDialogue) ExitDialogue->SetActive(false);
}

void MainMenu::Update() {
  // Without an exit dialogue the back key does nothing here.
  if (menus::BackKeyHeld() && ExitDialogue) ExitDialogue->SetActive(true);
  if (async)
    if (engine::Text* t = PercTxt.get()) t->text = menus::LoadingPercent(async->progress());
}

void MainMenu::PlayBtn() {
  if (LoadingScreen) LoadingScreen->SetActive(true);
  StartCoroutine(LevelStart());
}

engine::Routine MainMenu::LevelStart() {
  if (LoadingCheck) co_await engine::waitSeconds(1);
  // The operation is stored in the component, where Update reads it; until then the percentage
  // text keeps its content.
  async = engine::SceneManager::get().LoadSceneAsync(NextSceneName, fieldOf("NextSceneName"));
  co_await engine::waitLoad(async);
}

void MainMenu::ShowRateUs() { engine::Application::OpenURL(menus::StorePageUrl()); }
void MainMenu::MoreFunBtn(std::string MoreUrl) { engine::Application::OpenURL(MoreUrl); }
void MainMenu::PrivacypolicyBtn(std::string privacyUrl) { engine::Application::OpenURL(privacyUrl); }
void MainMenu::Exit() { engine::Application::Quit(); }

void MainMenu::ResetSaveData() {
  // The stored progress must be deleted before LoadProgress runs, or the old values would come
  // back. Code that still holds the earlier shared pointer keeps the old record, so the current
  // one should be fetched through Instance.
  SaveData::Instance.reset();
  SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
}

void MainMenu::UpdateCoins() { menus::ShowCoins(CoinsTxt); }

void MainMenu::WatchVideo() { menus::RequestRewardedVideo(this, &MainMenu::RewardPlayer, InfoText.get()); }

void MainMenu::RewardPlayer() {
  // Takes this attachment off first, so one request does not pay out again with a later video. The
  // coins are then granted before the texts are refreshed.
  menus::DetachRewardHandler(this, &MainMenu::RewardPlayer);
  if (FreeCoinPanel) FreeCoinPanel->SetActive(false);
  menus::GrantFreeCoins();
  UpdateCoins();
  StartCoroutine(AudioReset());
}

void MainMenu::SoundValueChange() {
  if (auto value = menus::ApplySoundSlider(SoundSlider)) engine::Log::info(menus::FloatText(*value));
}

engine::Routine MainMenu::AudioReset() { return menus::RestartMenuAudioNextFrame(mainAudio); }

void MainMenu::OnApplicationPause(bool paused) { menus::MenuApplicationPause(*this, paused, mainAudio); }
