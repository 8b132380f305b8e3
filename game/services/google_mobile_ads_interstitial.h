#pragma once
// Keeps one interstitial ad loaded and shows it when a control asks.

#include <memory>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_Interstitial : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_Interstitial)
  public:
    std::shared_ptr<sdk::InterstitialAd> interstitialAd;
    std::shared_ptr<cv::EventBindings> OnAdLoadedEvent;
    std::shared_ptr<cv::EventBindings> OnAdFailedToLoadEvent;
    std::shared_ptr<cv::EventBindings> OnAdOpeningEvent;
    std::shared_ptr<cv::EventBindings> OnAdClosedEvent;

    void Start() override;

    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
};

}  // namespace game
