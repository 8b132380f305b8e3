#pragma once
// An adaptive full-width banner at the top of the screen while its object is active.

#include <memory>

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class GoogleMobileAds_Banner : public cv::Component {
    CV_COMPONENT(GoogleMobileAds_Banner)
  public:
    std::shared_ptr<sdk::BannerView> bannerView;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void RequestBanner();
};

}  // namespace game
