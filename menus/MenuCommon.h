#pragma once
// What the menu screens share: the loading read-out, the sound restart after an advert, the
// rewarded-video request with its "AD NOT FOUND" answer, the free coins it pays and the coin
// read-outs, the Android back key and the links opened outside the game.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AdsManager_Admob.h"
#include "services/My_Ads_Manager.h"

namespace menus {

/// The loading read-out for a scene-load progress of 0..1: the whole percent cut down, and
/// "100%" from 0.9 on (a load stands at 0.9 until its scene is activated).
std::string LoadingPercent(float progress);

/// Re-applies the audio configuration, un-pauses the listener at master volume 1.0, then
/// deactivates and activates again the object of each source, in order, so that each one
/// starts over. Sources that are gone are skipped.
void RestartMenuAudio(const std::vector<engine::Ref<engine::AudioSource>>& mainAudio);
/// RestartMenuAudio one frame from now (the screens' AudioReset, after an advert or a resume).
engine::Routine RestartMenuAudioNextFrame(std::vector<engine::Ref<engine::AudioSource>> mainAudio);
/// A menu screen's answer to the application pausing ("App is paused") or resuming (its audio
/// restarts on the next frame, run as a routine of `screen`).
void MenuApplicationPause(engine::Component& screen, bool paused,
                          const std::vector<engine::Ref<engine::AudioSource>>& mainAudio);
/// Sets GameManager.SoundVal and the master volume from a volume slider; returns the value, or
/// nothing when the slider is not set.
std::optional<float> ApplySoundSlider(const engine::Ref<engine::Slider>& slider);

/// Puts "AD NOT FOUND" in red into `infoText` (when it is set) the way the menus report a
/// missing video, and restarts the fade (a TweenAnimation) on the text's object that makes it
/// visible.
void ShowAdNotFound(engine::Text* infoText);

/// When a rewarded video is ready, attaches `handler` of `screen` to the ad manager's reward
/// event and shows the video; otherwise reports "AD NOT FOUND" in `infoText`. Returns whether
/// a video was shown.
template <class Screen>
bool RequestRewardedVideo(Screen* screen, void (Screen::*handler)(), engine::Text* infoText);

/// Detaches one attachment of `handler` of `screen` from the reward event, if the ad manager
/// still exists.
template <class Screen>
void DetachRewardHandler(Screen* screen, void (Screen::*handler)());

/// Coins that a rewarded video watched in a menu pays.
inline constexpr int32_t kFreeCoins = 1000;
/// Adds kFreeCoins to the saved balance and writes the save file at once, as a purchase is kept.
void GrantFreeCoins();
/// Shows the saved coin balance in each of `texts` that is set.
void ShowCoins(const std::vector<engine::Ref<engine::Text>>& texts);

/// True while the platform back key (Escape) is held, on Android only.
bool BackKeyHeld();

/// The game's app-details page in the store: ".../store/apps/details?id=<application id>".
std::string StorePageUrl();

/// The privacy-policy page opened by the settings panel and the consent screens.
inline constexpr const char* kPrivacyPolicyUrl = "https://www.example-studio.com/privacy-policy";
/// Host of the store whose app-details page the rate-us buttons open.
inline constexpr const char* kStoreHost = "https://play.google.com";

/// Writes a float as the log shows it ("0.4", "1").
std::string FloatText(float value);

// ---- templates ----

/// True when the ad manager exists and says a rewarded video is ready (asking also makes it
/// load a new one when none is).
bool RewardedVideoReady();

template <class Screen>
bool RequestRewardedVideo(Screen* screen, void (Screen::*handler)(), engine::Text* infoText) {
  if (!RewardedVideoReady()) {
    ShowAdNotFound(infoText);
    return false;
  }
  AdsManager_Admob::Instance()->onRewardedVideoCompleteEvent.add(screen, handler);
  My_Ads_Manager::ShowRewardedVideo();
  return true;
}

template <class Screen>
void DetachRewardHandler(Screen* screen, void (Screen::*handler)()) {
  if (AdsManager_Admob* ads = AdsManager_Admob::Instance()) ads->onRewardedVideoCompleteEvent.remove(screen, handler);
}

}  // namespace menus
