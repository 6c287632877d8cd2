/*
 * Runs the car choice from first display to scene load. `current` indexes Players, and
 * GetPlayerInfo redraws the cars, bars, price and buttons from that entry, so Previous, Next and a
 * purchase call it after their change. Coins live in SaveData and are shown by a separate call,
 * UpdateCoins. A purchase changes both the saved list and Players at the same index, so the two
 * must stay in the same order. PlayLevel hands the choice to GameManager and starts LevelStart,
 * whose load operation Update polls for the percentage.
 */
#include "menus/PlayerSelection.h"

#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/UpperCase.h"
#include "services/LogEvents.h"
#include "services/My_Ads_Manager.h"
#include "state/GameManager.h"
#include "state/PlayerDataHandler.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(PlayerSelection)

namespace {

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// A rating of 100 fills the bar and 75 gives 0.75. The cast keeps this from being an integer
// division, which would give 0 for every rating from 0 to 99.
void setFill(const engine::Ref<engine::Image>& bar, int32_t rating) {
  if (engine::Image* i = bar.get()) i->setFillAmount(static_cast<float>(rating) / 100.0f);
}

}  // namespace

void PlayerSelection::reflect(engine::TypeBuilder<PlayerSelection>& t) {
  t.field("mainAudio", &PlayerSelection::mainAudio)
      .field("vehicles", &PlayerSelection::vehicles)
      .field("PreviousScene", &PlayerSelection::PreviousScene)
      .field("NextScene", &PlayerSelection::NextScene)
      .field("Selection_UI", &PlayerSelection::Selection_UI)
      .field("Players", &PlayerSelection::Players)
      .field("LoadingCheck", &PlayerSelection::LoadingCheck)
      .method("Previous", &PlayerSelection::Previous)
      .method("Next", &PlayerSelection::Next)
      .method("BuyPlayerWithCoins", &PlayerSelection::BuyPlayerWithCoins)
      .method("ClosePurchaseDialog", &PlayerSelection::ClosePurchaseDialog)
      .method("PlayLevel", &PlayerSelection::PlayLevel)
      .method("BackBtn", &PlayerSelection::BackBtn)
      .method("WatchVideo", &PlayerSelection::WatchVideo)
      .method("UpdateCoins", &PlayerSelection::UpdateCoins)
      .method("SoundValueChange", &PlayerSelection::SoundValueChange)
      .method("ShowAds", &PlayerSelection::ShowAds);
}

void PlayerSelection::Start() {
  LogEvents::Instance().Event("player_selection_started", "player_selection_started", "started");
  engine::Time::setTimeScale(1);
  GameManager& game = GameManager::Instance();
  engine::AudioListener::setVolume(game.SoundVal);
  if (engine::Slider* slider = Selection_UI.SoundSlider.get()) {
    // The slider takes the stored volume before the listener is attached, so this first setting
    // does not go through SoundValueChange.
    slider->setValue(game.SoundVal);
    slider->onValueChanged.AddListener([self = engine::Ref<PlayerSelection>(this)](float) {
      if (PlayerSelection* s = self.get()) s->SoundValueChange();
    }, this);
  }
  setActive(Selection_UI.LoadingScreen, false);
  // This has to precede UpdateCoins, which needs SaveData::Instance to be set. The second test
  // covers a run marked as initialized that has no record.
  if (!game.Initialized || !SaveData::Instance) InitializeGame();
  UpdateCoins();
  GetPlayerInfo();
  // After the first display on purpose: car 0 first shows the lock set in the scene.
  CheckSaveDataPlayers();
}

void PlayerSelection::InitializeGame() {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveLoad::LoadProgress();
  GameManager::Instance().Initialized = true;
}

void PlayerSelection::CheckSaveDataPlayers() { Players = PlayerDataHandler().CheckSaveDataPlayers(Players); }

void PlayerSelection::GetPlayerInfo() {
  // Guards the Players[current] access below; an empty list ends here too and leaves the display
  // as it was.
  if (current < 0 || current >= static_cast<int32_t>(Players.size())) {
    engine::Log::warning("PlayerSelection: no car at index " + std::to_string(current) + " of " +
                         std::to_string(Players.size()));
    return;
  }
  // The shown car is lifted from where the scene placed it, not from where the last refresh
  // left it, so stepping through the cars keeps each on its spot.
  if (baseY_.size() != Players.size()) {
    // Taken before the loop below lifts anything. An entry without a car object keeps height 0,
    // which is not used while the object is missing.
    baseY_.assign(Players.size(), 0.0f);
    for (size_t i = 0; i < Players.size(); ++i)
      if (engine::GameObject* car = Players[i].PlayerObject.get()) baseY_[i] = car->transform()->position().y;
  }
  for (size_t i = 0; i < Players.size(); ++i) {
    engine::GameObject* car = Players[i].PlayerObject.get();
    if (!car) continue;
    if (static_cast<int32_t>(i) == current) {
      engine::Vector3 p = car->transform()->position();
      // Computed from the recorded height, so repeated refreshes do not add up: a car placed at
      // 1.0 stands at 1.35 each time, not at 1.7 after the second.
      p.y = baseY_[i] + kShowRaise;
      car->transform()->setPosition(p);
      car->SetActive(true);
    } else {
      car->SetActive(false);
    }
  }
  const PlayerValues& shown = Players[current];
  engine::Button* buy = Selection_UI.BuyButton.get();
  if (buy) buy->onClick.RemoveAllListeners();
  setFill(Selection_UI.Speed_Bar, shown.Speed);
  setFill(Selection_UI.Handling_Bar, shown.Handling);
  setFill(Selection_UI.Grip_Bar, shown.Grip);
  setFill(Selection_UI.Torque_Bar, shown.Torque);
  if (engine::Text* name = Selection_UI.CarNameTxt.get()) name->text = engine::upperCase(shown.Name);
  // The price label is the buy button's first child; a button without children, or whose first
  // child has no Text, is left as it is.
  if (buy && buy->transform()->childCount() > 0)
    if (auto* price = buy->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
      price->text = std::to_string(shown.CoinsPrice);
  if (engine::Button* play = Selection_UI.PlayBtn.get()) play->gameObject()->SetActive(!shown.Locked);
  if (buy) buy->gameObject()->SetActive(shown.Locked);
  if (current == 0) {
    setActive(Selection_UI.PrevBtn, false);
    setActive(Selection_UI.NextBtn, true);
  } else {
    setActive(Selection_UI.PrevBtn, true);
    // In a list of ten, Next is shown at index 8 and hidden at index 9.
    setActive(Selection_UI.NextBtn, current != static_cast<int32_t>(Players.size()) - 1);
  }
}

void PlayerSelection::Previous() {
  // Tested before the step, so a refused move leaves `current` as it was and does not refresh the
  // display.
  if (current - 1 < 0 || current - 1 >= static_cast<int32_t>(Players.size())) {
    engine::Log::warning("PlayerSelection: Previous from car " + std::to_string(current) + " leaves the list of " +
                         std::to_string(Players.size()) + " cars; nothing changes");
    return;
  }
  --current;
  GetPlayerInfo();
}

void PlayerSelection::Next() {
  if (current + 1 < 0 || current + 1 >= static_cast<int32_t>(Players.size())) {
    engine::Log::warning("PlayerSelection: Next from car " + std::to_string(current) + " leaves the list of " +
                         std::to_string(Players.size()) + " cars; nothing changes");
    return;
  }
  ++current;
  GetPlayerInfo();
}

void PlayerSelection::BuyPlayerWithCoins() {
  if (current < 0 || current >= static_cast<int32_t>(Players.size())) {
    engine::Log::warning("PlayerSelection: no car at index " + std::to_string(current) + " to buy");
    return;
  }
  SaveData& save = *SaveData::Instance;
  const int32_t price = Players[current].CoinsPrice;
  // A balance equal to the price is enough: 500 coins buy a car at 500 and leave 0. With less, the
  // cars stay hidden behind the dialog until ClosePurchaseDialog or RewardPlayer shows them.
  if (save.Coins < price) {
    setActive(Selection_UI.PurchaseDialog, true);
    setActive(vehicles, false);
    engine::Log::info("less coins");
    return;
  }
  if (current >= static_cast<int32_t>(save.Players.size())) {
    // The saved list is brought into line at start-up; a gap here would lose the purchase.
    engine::Log::warning("PlayerSelection: the saved list has no car at index " + std::to_string(current) +
                         "; nothing is charged");
    return;
  }
  // Charge and unlock are both made in the record before SaveProgress, so one call stores them
  // together. Players holds the display's own lock flag, which GetPlayerInfo reads to swap Buy for
  // Play.
  save.Coins -= price;
  save.Players[current].Lock = false;
  Players[current].Locked = false;
  SaveLoad::SaveProgress();
  GetPlayerInfo();
  UpdateCoins();
}

void PlayerSelection::ClosePurchaseDialog() {
  setActive(Selection_UI.PurchaseDialog, false);
  setActive(vehicles, true);
}

void PlayerSelection::PlayLevel() {
  GameManager& game = GameManager::Instance();
  game.SessionStatus = 1;
  if (current <= 4)
    game.CurrentMat = 0;
  else if (current <= 9)
    game.CurrentMat = 1;
  // Turns the list index into a position within its group of five, so CurrentMat must be set
  // first: index 3 gives mat 0 and player 3, index 7 gives mat 1 and player 7 - 5 = 2.
  game.CurrentPlayer = current - 5 * game.CurrentMat;
  setActive(Selection_UI.LoadingScreen, true);
  StartCoroutine(LevelStart());
}

engine::Routine PlayerSelection::LevelStart() {
  if (LoadingCheck) co_await engine::waitSeconds(1);
  // Storing the operation in the member is what starts the percentage: Update leaves the text
  // alone while `async` is null.
  async = engine::SceneManager::get().LoadSceneAsync(NextScene, fieldOf("NextScene"));
  co_await engine::waitLoad(async);
}

void PlayerSelection::Update() {
  if (async)
    if (engine::Text* t = Selection_UI.percText.get()) t->text = menus::LoadingPercent(async->progress());
}

void PlayerSelection::BackBtn() {
  LogEvents::Instance().Event("player_selection_to_main_menu", "player_selection_to_main_menu", "completed");
  engine::SceneManager::get().LoadScene(PreviousScene, fieldOf("PreviousScene"));
}

void PlayerSelection::WatchVideo() {
  menus::RequestRewardedVideo(this, &PlayerSelection::RewardPlayer, Selection_UI.InfoText.get());
}

void PlayerSelection::RewardPlayer() {
  // Each shown video attaches this handler once more, so one attachment is taken off per reward;
  // left on, it would run again for the next video.
  menus::DetachRewardHandler(this, &PlayerSelection::RewardPlayer);
  setActive(Selection_UI.FreeCoinDialog, false);
  setActive(Selection_UI.PurchaseDialog, false);
  menus::GrantFreeCoins();
  UpdateCoins();
  // After a refused purchase the cars are hidden, and closing the dialog above does not bring them
  // back.
  setActive(vehicles, true);
  StartCoroutine(AudioReset());
}

void PlayerSelection::UpdateCoins() { menus::ShowCoins(Selection_UI.CoinsTxt); }

void PlayerSelection::SoundValueChange() { menus::ApplySoundSlider(Selection_UI.SoundSlider); }

void PlayerSelection::ShowAds() { My_Ads_Manager::ShowInterstitial(); }

engine::Routine PlayerSelection::AudioReset() { return menus::RestartMenuAudioNextFrame(mainAudio); }

void PlayerSelection::OnApplicationPause(bool paused) { menus::MenuApplicationPause(*this, paused, mainAudio); }
