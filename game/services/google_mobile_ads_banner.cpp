#include "game/services/google_mobile_ads_banner.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Banner, r) {}

void GoogleMobileAds_Banner::Start() {}  // RequestBanner

void GoogleMobileAds_Banner::OnDisable() {}  // destroy the banner

void GoogleMobileAds_Banner::RequestBanner() {}

}  // namespace game
