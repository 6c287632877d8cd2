/*
 * Drives the settings panel by marking one image in a button group and applying the matching
 * setting. The panel keeps no selection of its own: Start reads the listener's pause flag, the
 * quality level and the GameManager steering flag, then shows them through the same methods that
 * apply a change. The pause flag decides whether sound counts as on, while isSoundOn only receives
 * the result. The button groups and the pages are separate lists whose lengths need not match, so
 * an index is checked against the list it is used on.
 */
#include "menus/Setting.h"

#include <string>

#include "menus/MenuCommon.h"
#include "platform/audio/AudioListener.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/QualitySettings.h"
#include "state/GameManager.h"
#include "state/SaveData.h"

ENGINE_REGISTER_COMPONENT(Setting)

namespace {

// Puts `unselected` on every image of a button group and `selected` on the one at `index`.
// An index outside the group marks none (with a warning naming the group).
void markSelected(const std::vector<engine::Ref<engine::Image>>& group, int index,
                  const std::shared_ptr<engine::Sprite>& selected, const std::shared_ptr<engine::Sprite>& unselected,
                  const char* groupName) {
  // The whole group is cleared first, so no caller has to remember which button was marked before.
  for (auto& image : group)
    if (engine::Image* i = image.get()) i->sprite = unselected;
  if (index < 0 || index >= static_cast<int>(group.size())) {
    engine::Log::warning(std::string("Setting: no button ") + std::to_string(index) + " in " + groupName);
    return;
  }
  if (engine::Image* i = group[index].get()) i->sprite = selected;
}

}  // namespace

void Setting::reflect(engine::TypeBuilder<Setting>& t) {
  t.field("mainButtons", &Setting::mainButtons)
      .field("qualitybtns", &Setting::qualitybtns)
      .field("Controllsbtns", &Setting::Controllsbtns)
      .field("SoundbtnsOn", &Setting::SoundbtnsOn)
      .field("SoundbtnsOff", &Setting::SoundbtnsOff)
      .field("ButtonsFunctionality", &Setting::ButtonsFunctionality)
      .field("mainButtonsSelected", &Setting::mainButtonsSelected)
      .field("mainButtonsUnSelected", &Setting::mainButtonsUnSelected)
      .field("QualitySelected", &Setting::QualitySelected)
      .field("QualityUnSelected", &Setting::QualityUnSelected)
      .field("ControlSelected", &Setting::ControlSelected)
      .field("ControlUnSelected", &Setting::ControlUnSelected)
      .field("coinText", &Setting::coinText)
      .method("MainButtonsSelect", &Setting::MainButtonsSelect)
      .method("SetQuality", &Setting::SetQuality)
      .method("SelectGameControlls", &Setting::SelectGameControlls)
      .method("SoundActiveDisactive", &Setting::SoundActiveDisactive)
      .method("ShowRateUs", &Setting::ShowRateUs)
      .method("PrivacyPolicy", &Setting::PrivacyPolicy);
}

void Setting::Start() {
  if (engine::Text* t = coinText.get())
    t->text = SaveData::Instance ? std::to_string(SaveData::Instance->Coins) : "0";
  ShowSoundState(!engine::AudioListener::pause());
  // Passing the level already in force only marks its button, because SetQuality calls Choose for
  // a different level alone.
  SetQuality(engine::QualitySettings::GetQualityLevel());
  // Maps the flag to its button index; the call then writes the same flag back, which changes
  // nothing.
  SelectGameControlls(GameManager::Instance().isLeftRightControlls ? 0 : 1);
}

void Setting::MainButtonsSelect(int nbr) {
  markSelected(mainButtons, nbr, mainButtonsSelected, mainButtonsUnSelected, "mainButtons");
  for (auto& page : ButtonsFunctionality)
    if (page) page->SetActive(false);
  // Checked against the page list itself, since it may be shorter than mainButtons. An index
  // without a page leaves them all hidden.
  if (nbr >= 0 && nbr < static_cast<int>(ButtonsFunctionality.size()) && ButtonsFunctionality[nbr])
    ButtonsFunctionality[nbr]->SetActive(true);
}

void Setting::SetQuality(int quality) {
  markSelected(qualitybtns, quality, QualitySelected, QualityUnSelected, "qualitybtns");
  // A different level is the player's choice, kept for the next start; showing the panel
  // with the current one keeps nothing.
  if (quality >= 0 && quality < engine::QualitySettings::kLevelCount && quality != engine::QualitySettings::GetQualityLevel())
    engine::QualitySettings::Choose(quality);
}

void Setting::SelectGameControlls(int index) {
  markSelected(Controllsbtns, index, ControlSelected, ControlUnSelected, "Controllsbtns");
  // Other indexes mark at most a button and leave the steering scheme as it was.
  if (index == 0) GameManager::Instance().isLeftRightControlls = true;
  if (index == 1) GameManager::Instance().isLeftRightControlls = false;
}

void Setting::SoundActiveDisactive() {
  // The present pause flag is also the wanted sound state: while paused it is true, so turnOn is
  // true and the pause is lifted; the next press finds false and pauses again.
  bool turnOn = engine::AudioListener::pause();
  engine::AudioListener::setPause(!turnOn);
  GameManager::Instance().isSoundOn = turnOn;
  ShowSoundState(turnOn);
}

void Setting::ShowSoundState(bool on) {
  if (SoundbtnsOn) SoundbtnsOn->SetActive(on);
  if (SoundbtnsOff) SoundbtnsOff->SetActive(!on);
}

void Setting::ShowRateUs() { engine::Application::OpenURL(menus::StorePageUrl()); }
void Setting::PrivacyPolicy() { engine::Application::OpenURL(menus::kPrivacyPolicyUrl); }
