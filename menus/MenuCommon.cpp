/*
 * Gives the menu screens one shared implementation of their loading text, coin texts, free coins,
 * volume and audio restart. The functions keep no state of their own: they work on the global
 * SaveData, GameManager and audio listener, and on the UI references the caller passes in.
 * References that no longer resolve are skipped or answered with an empty result. The functions
 * that show or add coins use SaveData::Instance unchecked, so a screen must have set it up first.
 */
#include "menus/MenuCommon.h"

#include <sstream>

#include "framework/Helper.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace menus {

std::string LoadingPercent(float progress) {
  // Below 0.9 the fraction is dropped, so 0.899 reads "89%" and the text then jumps straight to
  // "100%".
  if (progress >= 0.9f) return "100%";
  // Float arithmetic on purpose: 0.45f * 100 is exactly 45 in float, 44.99... in double.
  float percent = progress * 100.0f;
  return std::to_string(static_cast<int>(percent)) + "%";
}

void RestartMenuAudio(const std::vector<engine::Ref<engine::AudioSource>>& mainAudio) {
  engine::AudioSettings::Reset(engine::AudioSettings::GetConfiguration());
  engine::AudioListener::setPause(false);
  engine::AudioListener::setVolume(1.0f);
  for (const auto& source : mainAudio) {
    engine::AudioSource* s = source.get();
    if (!s) continue;
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
  }
}

void GrantFreeCoins() {
  SaveData::Instance->AddCoins(kFreeCoins);
  SaveLoad::SaveProgress();  // a reward is kept at once, like a purchase
}

void ShowCoins(const std::vector<engine::Ref<engine::Text>>& texts) {
  const std::string coins = std::to_string(SaveData::Instance->Coins);
  for (const auto& text : texts)
    if (engine::Text* t = text.get()) t->text = coins;
}

void ShowAdNotFound(engine::Text* infoText) {
  if (!infoText) return;
  Helper::ShowMessage(infoText, "AD NOT FOUND", engine::Color::red(), 2.0f);
  // The message arrives transparent; the text's own fade in the scene brings it up (and, as a
  // yoyo, takes it away again). Restarting it shows the message anew on every request.
  if (auto* fade = infoText->GetComponent<engine::TweenAnimation>()) fade->DORestart();
}

bool RewardedVideoReady() {
  AdsManager_Admob* ads = AdsManager_Admob::Instance();
  return ads && ads->IsRewardedVideoAvailable();
}

bool BackKeyHeld() {
  return engine::Application::platform() == "Android" && engine::Input::GetKey(engine::KeyCode::Escape);
}

std::string StorePageUrl() {
  return std::string(kStoreHost) + "/store/apps/details?id=" + engine::Application::identifier();
}

std::string FloatText(float value) {
  // The stream's default format drops trailing zeros: 0.4f becomes "0.4", where std::to_string
  // would give "0.400000".
  std::ostringstream out;
  out << value;
  return out.str();
}

// The list is taken by value so that the copy lives in the coroutine frame; a reference could
// dangle once the caller has returned, before the next frame comes.
engine::Routine RestartMenuAudioNextFrame(std::vector<engine::Ref<engine::AudioSource>> mainAudio) {
  co_await engine::nextFrame();
  RestartMenuAudio(mainAudio);
}

void MenuApplicationPause(engine::Component& screen, bool paused,
                          const std::vector<engine::Ref<engine::AudioSource>>& mainAudio) {
  if (paused)
    engine::Log::info("App is paused");
  else
    screen.StartCoroutine(RestartMenuAudioNextFrame(mainAudio));
}

std::optional<float> ApplySoundSlider(const engine::Ref<engine::Slider>& slider) {
  engine::Slider* s = slider.get();
  if (!s) return std::nullopt;
  // Read once, so SoundVal and the master volume get the same number.
  float value = s->value();
  GameManager::Instance().SoundVal = value;
  engine::AudioListener::setVolume(value);
  return value;
}

}  // namespace menus
