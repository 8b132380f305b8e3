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
    static constexpr int kMoneyReward = 10000;      // "DD_Money", to "GlobleMoney"
    static constexpr int kStarsReward = 5;          // "DD_Stars", to "GlobleStars"
    static constexpr int kSceneMoneyReward = 5000;  // "SceneMoney", to the level money

    std::shared_ptr<sdk::RewardedAd> rewardedAd;
    std::vector<cv::Ref<cv::Image>> _UI_ADSShow;  // white when an ad is ready, else gray
    std::string _RewardName;  // "DD_Money", "DD_Stars", "Continue", "SceneUnlock", "SceneMoney"

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedAd(const std::string& S);

    // A showing asked for by ShowRewardedAd that has neither granted its reward nor closed.
    bool rewardPending() const { return _Armed; }

  private:
    void CreateAndLoad();
    void EarnedReward();

    bool _Armed = false;
};

}  // namespace game
