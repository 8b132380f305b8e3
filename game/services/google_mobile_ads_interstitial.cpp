#include "game/services/google_mobile_ads_interstitial.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Interstitial, r) {
    r.Op("RequestAndLoadInterstitialAd",
         &GoogleMobileAds_Interstitial::RequestAndLoadInterstitialAd);
    r.Op("ShowInterstitialAd", &GoogleMobileAds_Interstitial::ShowInterstitialAd);
    r.Op("DestroyInterstitialAd", &GoogleMobileAds_Interstitial::DestroyInterstitialAd);
}

void GoogleMobileAds_Interstitial::Start() {}  // RequestAndLoadInterstitialAd

void GoogleMobileAds_Interstitial::RequestAndLoadInterstitialAd() {}

void GoogleMobileAds_Interstitial::ShowInterstitialAd() {}

void GoogleMobileAds_Interstitial::DestroyInterstitialAd() {}

}  // namespace game
