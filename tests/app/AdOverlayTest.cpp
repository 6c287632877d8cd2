// The full-screen ad in the shipped game: drawn by a canvas in the game's skin that comes with
// the ad manager and stays over every scene; hidden with no ad up; while a rewarded video plays
// it says so, fills its bar with the time played and counts the seconds down, shows the earned
// reward at the end and its close button once the ad offers one; the close button closes the ad.
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISkin.h"
#include "platform/ui/UISystem.h"
#include "services/AdOverlay.h"
#include "services/AdsManager_Admob.h"
#include "services/My_Ads_Manager.h"
#include "support/GameRunFixture.h"

using namespace testsupport;

namespace {

class AdOverlayTest : public GameRunFixture {
 protected:
  static engine::AdNetwork& ads() { return engine::AdNetwork::current(); }
  bool runUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) step();
    return done();
  }
  static AdOverlay* overlay() {
    for (engine::GameObject* o : engine::loadedObjects(true))
      if (auto* a = o->GetComponent<AdOverlay>()) return a;
    return nullptr;
  }
};

TEST_F(AdOverlayTest, TheAdIsShownInTheGamesSkinOverEveryScene) {
  eng->scenes().loadNow("SplashScreen");
  runFor(1.0f);
  ASSERT_NE(AdsManager_Admob::instance.get(), nullptr);
  eng->scenes().loadNow("CarMenu");
  step(2);
  AdOverlay* o = overlay();
  ASSERT_NE(o, nullptr) << "the overlay goes with the ad manager";
  auto* canvas = o->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->skin, nullptr);
  EXPECT_EQ(canvas->skin, eng->assets().load<engine::UISkin>("Game")) << "the skin of the other screens";
  for (auto* image : o->gameObject()->GetComponentsInChildren<engine::Image>(true))
    EXPECT_NE(canvas->skin->style(image->style), nullptr) << image->gameObject()->name() << " style '" << image->style << "'";
  for (engine::Canvas* other : engine::GameObject::FindObjectsOfType<engine::Canvas>())
    if (other != canvas) { EXPECT_GT(canvas->sortingOrder, other->sortingOrder) << "drawn over " << other->gameObject()->name(); }
  ASSERT_NE(o->screen.get(), nullptr);
  EXPECT_FALSE(o->screen->activeSelf()) << "no ad, no overlay";

  My_Ads_Manager::ShowRewardedVideo();
  ASSERT_TRUE(ads().currentShowing()) << "a rewarded video is up";
  step();
  EXPECT_TRUE(o->screen->activeInHierarchy());
  EXPECT_EQ(o->title->text, "VIDEO PLAYING");
  EXPECT_EQ(static_cast<int>(o->title->fontStyle), 2) << "in the title font";
  const float early = o->progress->fillAmount();
  runFor(2);
  EXPECT_GT(o->progress->fillAmount(), early + 0.05f) << "the bar fills as it plays";
  EXPECT_NE(o->caption->text.find("seconds left"), std::string::npos) << o->caption->text;
  ASSERT_TRUE(runUntil([&] { return ads().currentShowing() && ads().currentShowing()->rewardEarned; }, 40));
  step();
  EXPECT_EQ(o->title->text, "REWARD EARNED!");
  EXPECT_FLOAT_EQ(o->progress->fillAmount(), 1.0f);

  // The close button comes when the ad offers it, and pressing it closes the ad.
  ASSERT_TRUE(runUntil([&] { return ads().currentShowing() && ads().currentShowing()->closeButtonVisible; }, 10));
  step();
  ASSERT_NE(o->closeButton.get(), nullptr);
  EXPECT_TRUE(o->closeButton->activeInHierarchy());
  engine::UIRect rect;
  ASSERT_TRUE(engine::UISystem::get().screenRect(o->closeButton.get(), rect));
  engine::UISystem::get().tap(rect.center());
  step(2);
  EXPECT_FALSE(ads().currentShowing()) << "closed by its button";
  EXPECT_FALSE(o->screen->activeSelf());
}

}  // namespace
