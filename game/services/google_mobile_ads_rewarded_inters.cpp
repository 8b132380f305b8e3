#include "game/services/google_mobile_ads_rewarded_inters.h"

namespace game {

CV_REGISTER(GoogleMobileAds_RewardedInters, r) {
    r.Op("ShowRewardedInterstitialAd", &GoogleMobileAds_RewardedInters::ShowRewardedInterstitialAd);
    r.Op("RequestAndLoadRewardedInterstitialAd",
         &GoogleMobileAds_RewardedInters::RequestAndLoadRewardedInterstitialAd);
}

void GoogleMobileAds_RewardedInters::Start() {}  // request and load

void GoogleMobileAds_RewardedInters::ShowRewardedInterstitialAd() {}

void GoogleMobileAds_RewardedInters::RequestAndLoadRewardedInterstitialAd() {}

cv::Routine GoogleMobileAds_RewardedInters::ShowAfterDelay() {
    co_return;
}

}  // namespace game
