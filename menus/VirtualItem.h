#pragma once
// One item of the coin store, filled in the scene.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

struct VirtualItem {
  static constexpr const char* kRecordName = "VirtualItem";

  std::string Name;      // label on the item's button
  std::string ItemKey;   // kind of item, for example "Bullets"
  int32_t Price = 0;     // coins
  int32_t AmountToGive = 0;
  std::shared_ptr<engine::Sprite> Icon;
  engine::Ref<engine::Button> ItemButton;  // direct children "Name", "Price" (texts), "Icon" (image)

  static void reflect(engine::RecordBuilder<VirtualItem>& r) {
    r.field("Name", &VirtualItem::Name)
        .field("ItemKey", &VirtualItem::ItemKey)
        .field("Price", &VirtualItem::Price)
        .field("AmountToGive", &VirtualItem::AmountToGive)
        .field("Icon", &VirtualItem::Icon)
        .field("ItemButton", &VirtualItem::ItemButton);
  }
};
