#pragma once
// The widgets of the vehicle-selection screen, filled in the scene.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

struct Ui_Elements {
  static constexpr const char* kRecordName = "Ui_Elements";

  engine::Ref<engine::Slider> SoundSlider;
  std::vector<engine::Ref<engine::Text>> CoinsTxt;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Text> percText;
  engine::Ref<engine::GameObject> FreeCoinDialog;
  engine::Ref<engine::GameObject> PurchaseDialog;  // opened when the coins do not cover a price
  engine::Ref<engine::Image> Speed_Bar;            // filled images, 0..1
  engine::Ref<engine::Image> Handling_Bar;
  engine::Ref<engine::Image> Grip_Bar;
  engine::Ref<engine::Image> Torque_Bar;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::GameObject> PrevBtn;
  engine::Ref<engine::GameObject> NextBtn;
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::Button> BuyButton;  // child 0 carries the price text
  engine::Ref<engine::Text> CarNameTxt;   // the shown car's name, so the cars can be told apart by more than their look

  static void reflect(engine::RecordBuilder<Ui_Elements>& r) {
    r.field("SoundSlider", &Ui_Elements::SoundSlider)
        .field("CoinsTxt", &Ui_Elements::CoinsTxt)
        .field("LoadingScreen", &Ui_Elements::LoadingScreen)
        .field("percText", &Ui_Elements::percText)
        .field("FreeCoinDialog", &Ui_Elements::FreeCoinDialog)
        .field("PurchaseDialog", &Ui_Elements::PurchaseDialog)
        .field("Speed_Bar", &Ui_Elements::Speed_Bar)
        .field("Handling_Bar", &Ui_Elements::Handling_Bar)
        .field("Grip_Bar", &Ui_Elements::Grip_Bar)
        .field("Torque_Bar", &Ui_Elements::Torque_Bar)
        .field("InfoText", &Ui_Elements::InfoText)
        .field("PrevBtn", &Ui_Elements::PrevBtn)
        .field("NextBtn", &Ui_Elements::NextBtn)
        .field("PlayBtn", &Ui_Elements::PlayBtn)
        .field("BuyButton", &Ui_Elements::BuyButton)
        .field("CarNameTxt", &Ui_Elements::CarNameTxt);
  }
};
