#pragma once
// Reports screens, panels, consent answers and level moments to the analytics. The scenes call
// these operations from buttons and from the enable and disable relays of screens and panels;
// each composes one event name and hands it to FbAnalytics, and sends nothing until the
// analytics is ready.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

class FireBaseListener : public engine::Component {
  ENGINE_COMPONENT(FireBaseListener, engine::Component)
 public:
  /// The most recently created listener.
  static engine::Ref<FireBaseListener> Instance;

  int32_t currentLevelIndex = 0;      // copied from GameManager.CurrentLevel when enabled
  int32_t currentLevelIndexPark = 0;  // used when "selectmode" is 1; nothing sets it
  int32_t currentLevelIndexTaxi = 0;  // used when "selectmode" is 2; nothing sets it

  static constexpr const char* kSelectModeKey = "selectmode";

  void UserConsent_Panel_Opened();
  void UserConsent_Panel_Closed();
  void UserConsentYes_BtnClick();
  void UserConsentNo_BtnClick();
  void MenuScreenOpen();
  void MenuScreenClose();
  void Exit_Panel_Opened();
  void Exit_Panel_Closed();
  void carSelectionOpen();
  void carSelectionclose();
  void ModeSelectionOpen();
  void ModeSelectionClose();
  void LevelSelectionOpen();
  void LevelSelectionClose();
  void GamePlay_Scene_Opened();
  void GamePlay_Scene_Closed();
  void Pause_Panel_Opened();
  void Pause_Panel_Closed();
  void LevelComplete_Panel_Opened();
  void LevelComplete_Panel_Closed();
  void LevelFailed_Panel_Opened();
  void LevelFailed_Panel_Closed();

  void Awake() override;
  void OnEnable() override;

  static void reflect(engine::TypeBuilder<FireBaseListener>& t);

 private:
  /// Hands `name` to FbAnalytics when it is ready; otherwise sends and queues nothing.
  static void Send(const std::string& name);
  /// "Mode_" + the "selectmode" preference.
  static std::string SelectModePrefix();
  /// "Mode_" + the current mode's name + "_Level_" + currentLevelIndex.
  std::string ModeLevelPrefix() const;
  /// The level index for the "selectmode" preference, or false for an unknown mode.
  bool SelectModeLevel(int32_t& level) const;
};
