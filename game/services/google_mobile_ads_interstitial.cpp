/*
 * Loads an interstitial at start, shows it when asked and relays its notifications to UiEvents. A
 * show request that finds no loaded ad becomes a load request. Closing an ad only raises its
 * event; the next load comes from a show request or from a call to RequestAndLoadInterstitialAd.
 */
#include "game/services/google_mobile_ads_interstitial.h"

#include "game/services/ads_support.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Interstitial, r) {
    r.Field("OnAdLoadedEvent", &GoogleMobileAds_Interstitial::OnAdLoadedEvent);
    r.Field("OnAdFailedToLoadEvent", &GoogleMobileAds_Interstitial::OnAdFailedToLoadEvent);
    r.Field("OnAdOpeningEvent", &GoogleMobileAds_Interstitial::OnAdOpeningEvent);
    r.Field("OnAdClosedEvent", &GoogleMobileAds_Interstitial::OnAdClosedEvent);
    r.Op("RequestAndLoadInterstitialAd",
         &GoogleMobileAds_Interstitial::RequestAndLoadInterstitialAd);
    r.Op("ShowInterstitialAd", &GoogleMobileAds_Interstitial::ShowInterstitialAd);
    r.Op("DestroyInterstitialAd", &GoogleMobileAds_Interstitial::DestroyInterstitialAd);
}

void GoogleMobileAds_Interstitial::Start() {
    RequestAndLoadInterstitialAd();
}

// A showing interstitial plays on over the next scene, with no one listening.
void GoogleMobileAds_Interstitial::OnDestroy() {
    DropAd(interstitialAd);
}

void GoogleMobileAds_Interstitial::RequestAndLoadInterstitialAd() {
    // Also cuts off the old ad's handlers, so its late answers do not raise events meant for the
    // new one.
    DropAd(interstitialAd);
    interstitialAd = sdk::InterstitialAd::Create(AdsSettings().interstitialUnit);
    const cv::Ref<GoogleMobileAds_Interstitial> self(this);
    // Finds the component anew at each notification, because the ad can outlive it.
    const auto raise = [self](cv::UiEvent GoogleMobileAds_Interstitial::*event) {
        if (GoogleMobileAds_Interstitial* me = self.get()) (me->*event).Invoke();
    };
    interstitialAd->OnAdLoaded = [raise] { raise(&GoogleMobileAds_Interstitial::OnAdLoadedEvent); };
    interstitialAd->OnAdFailedToLoad = [raise](const sdk::AdError&) {
        raise(&GoogleMobileAds_Interstitial::OnAdFailedToLoadEvent);
    };
    interstitialAd->OnAdOpening = [raise] {
        raise(&GoogleMobileAds_Interstitial::OnAdOpeningEvent);
    };
    interstitialAd->OnAdClosed = [raise] { raise(&GoogleMobileAds_Interstitial::OnAdClosedEvent); };
    // Loading starts only after the handlers are set, so no answer is missed.
    interstitialAd->LoadAd(KeywordRequest());
}

void GoogleMobileAds_Interstitial::ShowInterstitialAd() {
    // The pointer is tested first because DestroyInterstitialAd leaves none behind.
    if (interstitialAd && interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        RequestAndLoadInterstitialAd();
}

// Unlike DropAd, this destroys the ad even while it is showing. With the pointer empty, the next
// show request loads a new one.
void GoogleMobileAds_Interstitial::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
}

}  // namespace game
