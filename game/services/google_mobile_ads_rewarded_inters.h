#pragma once
// Keeps one rewarded interstitial loaded; shows it 1.7 seconds after the display reports death
// or failure, and a watched ad continues the level.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_RewardedInters : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_RewardedInters)
  public:
    static constexpr float kShowDelay = 1.7f;  // game seconds after the screen opens

    std::shared_ptr<sdk::RewardedInterstitialAd> rewardedInterstitialAd;  // none: not ready

    void Start() override;
    void OnDestroy() override;

    void ShowRewardedInterstitialAd();
    void RequestAndLoadRewardedInterstitialAd();

  private:
    cv::Routine ShowAfterDelay();
    void Keep(std::shared_ptr<sdk::RewardedInterstitialAd> ad);
};

}  // namespace game
