/*
 * Fills the store's item buttons, sells items for coins and keeps the balance on screen. Start
 * writes each item's name, price and icon into its button, and a purchase is addressed by the
 * item's position in VirtualItems. PurchaseVirtualItem does not touch the coin text; the
 * FollowCoins routine, started in OnEnable, redraws it from SaveData frame by frame.
 */
#include "menus/StoreManager.h"

#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Image.h"
#include "services/LogEvents.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

ENGINE_REGISTER_COMPONENT(StoreManager)

void StoreManager::reflect(engine::TypeBuilder<StoreManager>& t) {
  t.field("Coins", &StoreManager::Coins)
      .field("VirtualItems", &StoreManager::VirtualItems)
      .method("PurchaseVirtualItem", &StoreManager::PurchaseVirtualItem)
      .method("UpdateCoins", &StoreManager::UpdateCoins)
      .method("CloseStore", &StoreManager::CloseStore)
      .method("InitializeStore", &StoreManager::InitializeStore);
}

void StoreManager::Start() { InitializeStore(); }

void StoreManager::OnEnable() {
  LogEvents::Instance().Event("store_opened", "store_opened", "started");
  StartCoroutine(FollowCoins());
}

void StoreManager::OnDisable() { LogEvents::Instance().Event("store_closed", "store_closed", "completed"); }

engine::Routine StoreManager::FollowCoins() {
  // At the end of each frame, after button clicks have run, so the read-out never lags.
  for (;;) {
    co_await engine::waitEndOfFrame();
    UpdateCoins();
    co_await engine::nextFrame();
  }
}

void StoreManager::InitializeStore() {
  // The labels are looked up by the child names "Name", "Price" and "Icon"; a missing child or
  // component is skipped and the rest are still filled.
  for (const VirtualItem& item : VirtualItems) {
    engine::Button* button = item.ItemButton.get();
    if (!button) continue;
    engine::Transform* t = button->transform();
    if (engine::Transform* name = t->Find("Name"))
      if (auto* text = name->gameObject()->GetComponent<engine::Text>()) text->text = item.Name;
    if (engine::Transform* price = t->Find("Price"))
      if (auto* text = price->gameObject()->GetComponent<engine::Text>()) text->text = std::to_string(item.Price);
    if (engine::Transform* icon = t->Find("Icon"))
      if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->sprite = item.Icon;
  }
}

// Without a record the answer is no, so a caller may use SaveData::Instance once this has returned
// true. A balance equal to the amount passes: 300 coins cover a price of 300.
bool StoreManager::CoinsCheck(int32_t amount) const { return SaveData::Instance && SaveData::Instance->Coins >= amount; }

void StoreManager::PurchaseVirtualItem(int id) {
  if (id < 0 || id >= static_cast<int>(VirtualItems.size())) {
    engine::Log::warning("StoreManager: no virtual item " + std::to_string(id) + " (the store has " +
                         std::to_string(VirtualItems.size()) + "); nothing bought");
    return;
  }
  const VirtualItem& item = VirtualItems[id];
  if (!CoinsCheck(item.Price)) return;
  SaveData::Instance->Coins -= item.Price;
  // Saved right after the charge, so the lower balance is handed to the save before
  // UpdateInventory runs.
  SaveLoad::SaveProgress();
  GameManager::Instance().UpdateInventory();
}

void StoreManager::UpdateCoins() {
  if (engine::Text* t = Coins.get()) t->text = SaveData::Instance ? std::to_string(SaveData::Instance->Coins) : "0";
}

// Time scale and listener pause are set outright, whatever they were before the store opened.
void StoreManager::CloseStore() {
  engine::Time::setTimeScale(1);
  engine::AudioListener::setPause(false);
  gameObject()->SetActive(false);
}
