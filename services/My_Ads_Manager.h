#pragma once
// What screens call to show ads without holding the ad manager. Each call does nothing when no
// live manager exists. The banner calls are empty: no screen shows a banner.
class My_Ads_Manager {
 public:
  /// Shows an interstitial through the manager; does not look at its ad priority.
  static void ShowInterstitial();
  /// Shows a rewarded video through the manager (which does look at its ad priority).
  static void ShowRewardedVideo();
  static void ShowBanner() {}
  static void HideBanner() {}
};
