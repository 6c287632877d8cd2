/*
 * Groups references to UI objects in one plain record and describes them to the reflection by
 * name. It has no logic of its own: whoever holds the record shows, hides and fills what it points
 * to.
 */
#pragma once
// The gameplay UI the level controller drives: HUD, banners and dialogs, countdown displays,
// pause and loading screens, timer and instruction texts.
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Not a component: it has no Start or Update, so another object has to hold it and act on it.
struct Game_Dialogues {
  static constexpr const char* kRecordName = "Game_Dialogues";
  // Like the Refs below, this one starts empty and can read null again once its object is
  // destroyed, so it needs a test before use.
  engine::Ref<engine::GameObject> Hud;
  engine::Ref<engine::GameObject> Controlls;
  // This, LevelComplete and FinalComplete are three separate references, as are LevelDefeat and
  // LevelFailed below; setting or hiding one does not stand in for another.
  engine::Ref<engine::GameObject> LevelVictory;
  engine::Ref<engine::GameObject> LevelComplete;
  engine::Ref<engine::GameObject> FinalComplete;
  // Held as the Button component, not as its object; the object is reached through the component.
  engine::Ref<engine::Button> DoubleRewardBtn;
  engine::Ref<engine::GameObject> LevelDefeat;
  engine::Ref<engine::GameObject> LevelFailed;
  engine::Ref<engine::GameObject> ReasonObject;
  engine::Ref<engine::Button> ReviveChancesBtn;
  engine::Ref<engine::Button> ReviveTimeBtn;
  engine::Ref<engine::Image> GameOverLogo;
  engine::Ref<engine::Text> countdownText;
  // Four objects, one for each step, beside the single text in countdownText.
  engine::Ref<engine::GameObject> countdown_3;
  engine::Ref<engine::GameObject> countdown_2;
  engine::Ref<engine::GameObject> countdown_1;
  engine::Ref<engine::GameObject> countdown_Go;
  engine::Ref<engine::GameObject> CheckPoint_obj;
  engine::Ref<engine::Text> GameOverText;
  engine::Ref<engine::GameObject> GameExit;
  engine::Ref<engine::GameObject> PauseMenu;
  engine::Ref<engine::GameObject> HelpScreen;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::Text> percText;
  // The timer has two references: an object that can be activated as a whole, and a text whose
  // string can be written.
  engine::Ref<engine::GameObject> Timer;
  engine::Ref<engine::Text> Timer_txt;
  engine::Ref<engine::Text> InstructionText;
  // The pause button of the countdown (the HUD's comes with the controls at GO), so the back
  // key pauses before the drive too.
  engine::Ref<engine::GameObject> CountdownPause;

  // Each field is listed with its own name as the key, spelling included, so a renamed member such
  // as Controlls needs a decision about its key too. A new field needs an entry here as well, or
  // the reflection does not know it and its Ref stays empty until code sets it.
  static void reflect(engine::RecordBuilder<Game_Dialogues>& r) {
    r.field("Hud", &Game_Dialogues::Hud)
        .field("Controlls", &Game_Dialogues::Controlls)
        .field("LevelVictory", &Game_Dialogues::LevelVictory)
        .field("LevelComplete", &Game_Dialogues::LevelComplete)
        .field("FinalComplete", &Game_Dialogues::FinalComplete)
        .field("DoubleRewardBtn", &Game_Dialogues::DoubleRewardBtn)
        .field("LevelDefeat", &Game_Dialogues::LevelDefeat)
        .field("LevelFailed", &Game_Dialogues::LevelFailed)
        .field("ReasonObject", &Game_Dialogues::ReasonObject)
        .field("ReviveChancesBtn", &Game_Dialogues::ReviveChancesBtn)
        .field("ReviveTimeBtn", &Game_Dialogues::ReviveTimeBtn)
        .field("GameOverLogo", &Game_Dialogues::GameOverLogo)
        .field("countdownText", &Game_Dialogues::countdownText)
        .field("countdown_3", &Game_Dialogues::countdown_3)
        .field("countdown_2", &Game_Dialogues::countdown_2)
        .field("countdown_1", &Game_Dialogues::countdown_1)
        .field("countdown_Go", &Game_Dialogues::countdown_Go)
        .field("CheckPoint_obj", &Game_Dialogues::CheckPoint_obj)
        .field("GameOverText", &Game_Dialogues::GameOverText)
        .field("GameExit", &Game_Dialogues::GameExit)
        .field("PauseMenu", &Game_Dialogues::PauseMenu)
        .field("HelpScreen", &Game_Dialogues::HelpScreen)
        .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .field("percText", &Game_Dialogues::percText)
        .field("Timer", &Game_Dialogues::Timer)
        .field("Timer_txt", &Game_Dialogues::Timer_txt)
        .field("InstructionText", &Game_Dialogues::InstructionText)
        .field("CountdownPause", &Game_Dialogues::CountdownPause);
  }
};
