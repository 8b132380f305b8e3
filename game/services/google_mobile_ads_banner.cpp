#include "game/services/google_mobile_ads_banner.h"

#include "engine/render/screen.h"
#include "game/services/ads_support.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Banner, r) {}

void GoogleMobileAds_Banner::Start() {
    RequestBanner();
}

// Activating the object again asks for no new banner: the request runs at start only.
void GoogleMobileAds_Banner::OnDisable() {
    DropAd(bannerView);
}

void GoogleMobileAds_Banner::OnDestroy() {
    DropAd(bannerView);
}

void GoogleMobileAds_Banner::RequestBanner() {
    DropAd(bannerView);
    bannerView = sdk::BannerView::Create(AdsSettings().bannerUnit,
                                         sdk::AdSize::AnchoredAdaptive(cv::Screen::width()),
                                         sdk::AdPosition::Top);
    bannerView->LoadAd({});
}

}  // namespace game
