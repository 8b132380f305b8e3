#include "game/services/google_mobile_ads_banner2.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Banner2, r) {
    r.Op("RequestBannerAd", &GoogleMobileAds_Banner2::RequestBannerAd);
}

void GoogleMobileAds_Banner2::Start() {}  // initialise the platform, request twice

void GoogleMobileAds_Banner2::OnDisable() {}  // destroy the banner

void GoogleMobileAds_Banner2::RequestBannerAd() {}

}  // namespace game
