/*
 * Turns parameterless scene calls into event names and passes them through Send, which drops them
 * while the analytics is not ready. Names for menus and consent are fixed texts. Level selection
 * and gameplay names take their mode number from the "selectmode" preference, while pause,
 * complete and failed names take the mode's name from GameManager. The level in these names comes
 * from fields of this object, so OnEnable has to run before currentLevelIndex reflects the game.
 */
#include "services/FireBaseListener.h"

#include "platform/io/Preferences.h"
#include "services/FbAnalytics.h"
#include "state/GameManager.h"

ENGINE_REGISTER_COMPONENT(FireBaseListener)

engine::Ref<FireBaseListener> FireBaseListener::Instance;

void FireBaseListener::reflect(engine::TypeBuilder<FireBaseListener>& t) {
  // The scenes call these operations through the registered names, so a changed string here cuts
  // off the buttons and relays that use it.
  t.field("currentLevelIndex", &FireBaseListener::currentLevelIndex)
      .field("currentLevelIndexPark", &FireBaseListener::currentLevelIndexPark)
      .field("currentLevelIndexTaxi", &FireBaseListener::currentLevelIndexTaxi)
      .method("UserConsent_Panel_Opened", &FireBaseListener::UserConsent_Panel_Opened)
      .method("UserConsent_Panel_Closed", &FireBaseListener::UserConsent_Panel_Closed)
      .method("UserConsentYes_BtnClick", &FireBaseListener::UserConsentYes_BtnClick)
      .method("UserConsentNo_BtnClick", &FireBaseListener::UserConsentNo_BtnClick)
      .method("MenuScreenOpen", &FireBaseListener::MenuScreenOpen)
      .method("MenuScreenClose", &FireBaseListener::MenuScreenClose)
      .method("Exit_Panel_Opened", &FireBaseListener::Exit_Panel_Opened)
      .method("Exit_Panel_Closed", &FireBaseListener::Exit_Panel_Closed)
      .method("carSelectionOpen", &FireBaseListener::carSelectionOpen)
      .method("carSelectionclose", &FireBaseListener::carSelectionclose)
      .method("ModeSelectionOpen", &FireBaseListener::ModeSelectionOpen)
      .method("ModeSelectionClose", &FireBaseListener::ModeSelectionClose)
      .method("LevelSelectionOpen", &FireBaseListener::LevelSelectionOpen)
      .method("LevelSelectionClose", &FireBaseListener::LevelSelectionClose)
      .method("GamePlay_Scene_Opened", &FireBaseListener::GamePlay_Scene_Opened)
      .method("GamePlay_Scene_Closed", &FireBaseListener::GamePlay_Scene_Closed)
      .method("Pause_Panel_Opened", &FireBaseListener::Pause_Panel_Opened)
      .method("Pause_Panel_Closed", &FireBaseListener::Pause_Panel_Closed)
      .method("LevelComplete_Panel_Opened", &FireBaseListener::LevelComplete_Panel_Opened)
      .method("LevelComplete_Panel_Closed", &FireBaseListener::LevelComplete_Panel_Closed)
      .method("LevelFailed_Panel_Opened", &FireBaseListener::LevelFailed_Panel_Opened)
      .method("LevelFailed_Panel_Closed", &FireBaseListener::LevelFailed_Panel_Closed);
}

// The latest listener to wake takes over Instance; an earlier one stays alive and can still send.
void FireBaseListener::Awake() { Instance = this; }

// The level is a copy taken at enabling; a later change of CurrentLevel shows in event names only
// after the next enable.
void FireBaseListener::OnEnable() { currentLevelIndex = GameManager::Instance().CurrentLevel; }

void FireBaseListener::Send(const std::string& name) {
  // Reaching FbAnalytics creates it when no scene holds one; it is not ready then.
  FbAnalytics* analytics = FbAnalytics::Instance();
  // Returning here matters because LogEvent would otherwise queue the name and send it later, once
  // the service is ready.
  if (!analytics || !analytics->InitSuccessful) return;
  analytics->LogEvent(name);
}

// A preference that was never saved reads as 0, which gives "Mode_0".
std::string FireBaseListener::SelectModePrefix() {
  return "Mode_" + std::to_string(engine::Preferences::GetInt(kSelectModeKey, 0));
}

// Unlike SelectModePrefix, this puts a mode name, not a number, after "Mode_". The mode is read at
// the moment of the call, while the level is the copy from OnEnable.
std::string FireBaseListener::ModeLevelPrefix() const {
  return std::string("Mode_") + modeName(GameManager::Instance().currentmode) + "_Level_" +
         std::to_string(currentLevelIndex);
}

// On false, `level` is left unchanged, so callers must test the result before using it.
bool FireBaseListener::SelectModeLevel(int32_t& level) const {
  switch (engine::Preferences::GetInt(kSelectModeKey, 0)) {
    case 0: level = currentLevelIndex; return true;
    case 1: level = currentLevelIndexPark; return true;
    case 2: level = currentLevelIndexTaxi; return true;
    default: return false;
  }
}

// The consent, menu, exit, car and mode selection events carry no mode or level, so they read
// neither the preference nor GameManager.
void FireBaseListener::UserConsent_Panel_Opened() { Send("UserConsent_Panel_Opened"); }
void FireBaseListener::UserConsent_Panel_Closed() { Send("UserConsent_Panel_Closed"); }
void FireBaseListener::UserConsentYes_BtnClick() { Send("UserConsent_Panel_Yes_BtnClick"); }
void FireBaseListener::UserConsentNo_BtnClick() { Send("UserConsent_Panel_No_BtnClick"); }
void FireBaseListener::MenuScreenOpen() { Send("MainMenu_Screen_Opened"); }
void FireBaseListener::MenuScreenClose() { Send("MainMenu_Screen_Closed"); }
void FireBaseListener::Exit_Panel_Opened() { Send("MainMenu_Exit_Panel_Opened"); }
void FireBaseListener::Exit_Panel_Closed() { Send("MainMenu_Exit_Panel_Closed"); }
void FireBaseListener::carSelectionOpen() { Send("CarSelection_Screen_Opened"); }
void FireBaseListener::carSelectionclose() { Send("CarSelection_Screen_closed"); }
void FireBaseListener::ModeSelectionOpen() { Send("ModeSelection_Screen_Opened"); }
void FireBaseListener::ModeSelectionClose() { Send("ModeSelection_Screen_Closed"); }

// No level is looked up, so a mode outside 0 to 2 is still reported: a preference of 7 gives
// "Mode_7_LevelSelection_Screen_Opened".
void FireBaseListener::LevelSelectionOpen() {
  Send(SelectModePrefix() + "_LevelSelection_Screen_Opened");
}

void FireBaseListener::LevelSelectionClose() {
  Send(SelectModePrefix() + "_LevelSelection_Screen_Closed");
}

// With preference 0 and currentLevelIndex 3 the name is "Mode_0_Level_3_Started". A mode outside 0
// to 2 has no level field, and nothing is sent.
void FireBaseListener::GamePlay_Scene_Opened() {
  int32_t level = 0;
  if (!SelectModeLevel(level)) return;
  Send(SelectModePrefix() + "_Level_" + std::to_string(level) + "_Started");
}

// The preference is read afresh here, so if it changed during play, the closing event carries the
// new mode and that mode's level.
void FireBaseListener::GamePlay_Scene_Closed() {
  int32_t level = 0;
  if (!SelectModeLevel(level)) return;
  Send(SelectModePrefix() + "_Level_:" + std::to_string(level) + "_closed");
}

// The remaining events add only a suffix to the shared prefix: at level 4 the name ends in
// "_Level_4_Paused".
void FireBaseListener::Pause_Panel_Opened() { Send(ModeLevelPrefix() + "_Paused"); }
void FireBaseListener::Pause_Panel_Closed() { Send(ModeLevelPrefix() + "_Paused_Closed"); }
void FireBaseListener::LevelComplete_Panel_Opened() { Send(ModeLevelPrefix() + "_Complete"); }
void FireBaseListener::LevelComplete_Panel_Closed() { Send(ModeLevelPrefix() + "_Complete_Panel_Close"); }
void FireBaseListener::LevelFailed_Panel_Opened() { Send(ModeLevelPrefix() + "_Failed"); }
void FireBaseListener::LevelFailed_Panel_Closed() { Send(ModeLevelPrefix() + "_Fail_Panel_Close"); }
