#pragma once
// Initialises the advertising platform and shows a standard banner at the top, forwarding its
// notifications to events bound in the scene data.

#include <memory>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_Banner2 : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_Banner2)
  public:
    std::shared_ptr<sdk::BannerView> bannerView;
    std::shared_ptr<cv::EventBindings> OnAdLoadedEvent;
    std::shared_ptr<cv::EventBindings> OnAdFailedToLoadEvent;
    std::shared_ptr<cv::EventBindings> OnAdOpeningEvent;
    std::shared_ptr<cv::EventBindings> OnAdClosedEvent;

    void Start() override;
    void OnDisable() override;

    void RequestBannerAd();

  private:
    std::shared_ptr<cv::EventBindings> OnPaidEvent;  // unbound
};

}  // namespace game
