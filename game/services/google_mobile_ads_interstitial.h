#pragma once
// Keeps one interstitial ad loaded and shows it when a control asks.

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_Interstitial : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_Interstitial)
  public:
    std::shared_ptr<sdk::InterstitialAd> interstitialAd;
    cv::UiEvent OnAdLoadedEvent;
    cv::UiEvent OnAdFailedToLoadEvent;
    cv::UiEvent OnAdOpeningEvent;
    cv::UiEvent OnAdClosedEvent;

    void Start() override;
    void OnDestroy() override;

    void RequestAndLoadInterstitialAd();
    // Shows a loaded interstitial; otherwise asks for a new one (nothing shows now).
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
};

}  // namespace game
