#pragma once
// Keeps one rewarded ad loaded and grants the named reward when the player has watched it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_Reward : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_Reward)
  public:
    std::shared_ptr<sdk::RewardedAd> rewardedAd;
    std::vector<cv::Ref<cv::Image>> _UI_ADSShow;  // white when an ad is ready, else gray
    std::string _RewardName;  // "DD_Money", "DD_Stars", "Continue", "SceneUnlock", "SceneMoney"

    void Start() override;
    void Update() override;

    void ShowRewardedAd(const std::string& S);

  private:
    void EarnedReward();
};

}  // namespace game
