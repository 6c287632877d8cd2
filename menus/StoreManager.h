#pragma once
// The coin store panel: labels its item buttons, sells an item when the coins cover its price
// (saved at once), keeps its coin read-out current by the end of every frame, and reports its
// opening and closing.
#include <vector>

#include "menus/VirtualItem.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Text.h"

class StoreManager : public engine::Component {
  ENGINE_COMPONENT(StoreManager, engine::Component)
 public:
  engine::Ref<engine::Text> Coins;
  std::vector<VirtualItem> VirtualItems;  // position = item id

  /// Buys item `id`; too few coins changes nothing, an id outside the list logs a warning.
  void PurchaseVirtualItem(int id);
  bool CoinsCheck(int32_t amount) const;
  void UpdateCoins();
  /// Time scale 1, sound un-paused, and the panel deactivated.
  void CloseStore();
  void InitializeStore();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  static void reflect(engine::TypeBuilder<StoreManager>& t);

 private:
  engine::Routine FollowCoins();
};
