#pragma once
// The full-screen ad as the player sees it, in the game's UI skin like every other screen: a
// dimmed backdrop that takes every tap (nothing under an ad can be pressed unseen), a panel with the
// video icon, the kind of ad in the title font ("ADVERTISEMENT", "VIDEO PLAYING", "REWARD
// EARNED!"), a bar of how far it has played and the seconds left, and the close button once
// the ad offers one (a back button: the back key presses it then, and before that it goes to
// nothing under the ad). The local ad network has no pictures of its own, so this is how a video
// is seen running. It lives under the ad manager and survives scene loads with it; it follows
// the showing ad every frame, whatever the time scale (ads freeze the game).
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class AdOverlay : public engine::Component {
  ENGINE_COMPONENT(AdOverlay, engine::Component)
 public:
  engine::Ref<engine::GameObject> screen;       // shown while an ad is up
  engine::Ref<engine::Text> title;              // the kind of ad, or that the reward was earned
  engine::Ref<engine::Text> caption;            // seconds left (and what a rewarded video pays for)
  engine::Ref<engine::Image> progress;          // filled by how far the ad has played
  engine::Ref<engine::GameObject> closeButton;  // shown once the ad can be closed

  /// The close button: closes the showing ad (a rewarded video closed early pays nothing).
  void Close();

  void Update() override;

  static void reflect(engine::TypeBuilder<AdOverlay>& t);
};
