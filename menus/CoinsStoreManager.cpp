/*
 * Shows the saved coin balance and pays out for watched videos. ShowRewardedVideo hands
 * OnStoreVideoRewarded to the shared menu helper; once the reward is earned, that handler grants
 * the coins and rewrites both texts. The balance itself lives in SaveData, so the texts are copies
 * that need UpdateCoins after a change.
 */
#include "menus/CoinsStoreManager.h"

#include <string>

#include "menus/MenuCommon.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(CoinsStoreManager)

void CoinsStoreManager::reflect(engine::TypeBuilder<CoinsStoreManager>& t) {
  t.field("CoinsText", &CoinsStoreManager::CoinsText)
      .field("MainMenuCoinsText", &CoinsStoreManager::MainMenuCoinsText)
      .field("NoVideoPanel", &CoinsStoreManager::NoVideoPanel)
      .field("InfoText", &CoinsStoreManager::InfoText)
      .method("UpdateCoins", &CoinsStoreManager::UpdateCoins)
      .method("RewardVideoCompleted", &CoinsStoreManager::RewardVideoCompleted)
      .method("Delay", &CoinsStoreManager::Delay)
      .method("ShowRewardedVideo", &CoinsStoreManager::ShowRewardedVideo);
}

void CoinsStoreManager::Start() { UpdateCoins(); }

void CoinsStoreManager::UpdateCoins() {
  // With no save record, both texts keep what they showed before.
  if (!SaveData::Instance) return;
  std::string coins = std::to_string(SaveData::Instance->Coins);
  if (engine::Text* t = CoinsText.get()) t->text = coins;
  if (engine::Text* t = MainMenuCoinsText.get()) t->text = coins;
}

void CoinsStoreManager::RewardVideoCompleted() {
  menus::GrantFreeCoins();
  UpdateCoins();
}

void CoinsStoreManager::Delay() {
  if (NoVideoPanel) NoVideoPanel->SetActive(false);
}

void CoinsStoreManager::ShowRewardedVideo() {
  if (menus::RequestRewardedVideo(this, &CoinsStoreManager::OnStoreVideoRewarded, InfoText.get())) return;
  if (NoVideoPanel) {
    NoVideoPanel->SetActive(true);
    // The method is given by name, so this string must match the one registered in reflect.
    Invoke("Delay", kNoVideoPanelSeconds);
  }
}

void CoinsStoreManager::OnStoreVideoRewarded() {
  // Detached before paying, so this attachment cannot pay again for a later video.
  menus::DetachRewardHandler(this, &CoinsStoreManager::OnStoreVideoRewarded);
  RewardVideoCompleted();
}
