#include "game/services/google_mobile_ads_reward.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Reward, r) {
    r.Op("ShowRewardedAd", &GoogleMobileAds_Reward::ShowRewardedAd);
}

void GoogleMobileAds_Reward::Start() {}  // create, attach handlers, load

void GoogleMobileAds_Reward::Update() {}  // ready indicators

void GoogleMobileAds_Reward::ShowRewardedAd(const std::string&) {}

void GoogleMobileAds_Reward::EarnedReward() {}

}  // namespace game
