#pragma once
// Initialises the advertising platform and shows a standard banner at the top, forwarding its
// notifications to events bound in the scene data.

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_Banner2 : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_Banner2)
  public:
    std::shared_ptr<sdk::BannerView> bannerView;
    cv::UiEvent OnAdLoadedEvent;
    cv::UiEvent OnAdFailedToLoadEvent;
    cv::UiEvent OnAdOpeningEvent;
    cv::UiEvent OnAdClosedEvent;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RequestBannerAd();

  private:
    cv::UiEvent OnPaidEvent;  // unbound
};

}  // namespace game
