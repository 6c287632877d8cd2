/*
 * Mirrors the ad network's currently showing ad onto a panel by polling it in each update instead
 * of listening for events. Every pass switches the screen on or off and, while an ad is up,
 * rewrites the title, bar, caption and close button from one snapshot. References that are not set
 * are skipped. Closing runs the other way: Close only asks the network, and the screen goes at the
 * next update that finds no ad.
 */
#include "services/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISkin.h"

ENGINE_REGISTER_COMPONENT(AdOverlay)

void AdOverlay::reflect(engine::TypeBuilder<AdOverlay>& t) {
  t.field("screen", &AdOverlay::screen)
      .field("title", &AdOverlay::title)
      .field("caption", &AdOverlay::caption)
      .field("progress", &AdOverlay::progress)
      .field("closeButton", &AdOverlay::closeButton)
      .method("Close", &AdOverlay::Close);
}

void AdOverlay::Close() { engine::AdNetwork::current().closeCurrent(); }

void AdOverlay::Update() {
  const std::optional<engine::ShowingAd> ad = engine::AdNetwork::current().currentShowing();
  if (engine::GameObject* s = screen.get())
    if (s->activeSelf() != ad.has_value()) s->SetActive(ad.has_value());
  if (!ad) return;
  const bool rewarded = ad->format == engine::AdFormat::Rewarded;
  if (engine::Text* t = title.get()) {
    t->text = rewarded ? (ad->rewardEarned ? "REWARD EARNED!" : "VIDEO PLAYING") : "ADVERTISEMENT";
    // The earned reward shines in the coins' colour of the skin.
    engine::Color gold{1.0f, 0.78f, 0.16f, 1};
    // The colour above is the fallback when there is no canvas, no skin or no "coin" entry.
    if (auto* canvas = GetComponent<engine::Canvas>(); canvas && canvas->skin)
      if (auto it = canvas->skin->palette.find("coin"); it != canvas->skin->palette.end()) gold = it->second;
    t->color = ad->rewardEarned ? gold : engine::Color::white();
  }
  if (engine::Image* bar = progress.get()) {
    // A length of zero or less counts as fully played and avoids the division; 7.5 s of a 30 s ad
    // fills 0.25.
    const double played = ad->lengthSeconds > 0 ? std::clamp(ad->elapsedSeconds / ad->lengthSeconds, 0.0, 1.0) : 1.0;
    bar->setFillAmount(static_cast<float>(played));
  }
  if (engine::Text* c = caption.get()) {
    // Rounding up shows 5 for 4.2 s left and "1 second left" for 0.3 s.
    const int left = static_cast<int>(std::ceil(std::max(0.0, ad->remainingSeconds)));
    std::string text = rewarded && !ad->rewardEarned ? "Watch to the end for the reward - " : "";
    c->text = text + std::to_string(left) + (left == 1 ? " second left" : " seconds left");
  }
  if (engine::GameObject* close = closeButton.get())
    if (close->activeSelf() != ad->closeButtonVisible) close->SetActive(ad->closeButtonVisible);
}
