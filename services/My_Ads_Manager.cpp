/*
 * Forwards each show request to the ad manager's instance, testing that it is alive immediately
 * before the call.
 */
#include "services/My_Ads_Manager.h"

#include "services/AdsManager_Admob.h"

void My_Ads_Manager::ShowInterstitial() {
  if (AdsManager_Admob::instance.alive()) AdsManager_Admob::instance->ShowAdmobInterstitial();
}

void My_Ads_Manager::ShowRewardedVideo() {
  if (AdsManager_Admob::instance.alive()) AdsManager_Admob::instance->ShowRewardedVideo();
}
