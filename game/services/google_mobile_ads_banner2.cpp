/*
 * Requests a banner at start and again once the platform reports itself initialised, and relays
 * the banner's notifications to UiEvents. Each request lets go of the banner held before, so the
 * component holds one at most. The callbacks carry a cv::Ref and not a bare pointer, because they
 * can arrive after the component is gone.
 */
#include "game/services/google_mobile_ads_banner2.h"

#include "game/services/ads_support.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Banner2, r) {
    r.Field("OnAdLoadedEvent", &GoogleMobileAds_Banner2::OnAdLoadedEvent);
    r.Field("OnAdFailedToLoadEvent", &GoogleMobileAds_Banner2::OnAdFailedToLoadEvent);
    r.Field("OnAdOpeningEvent", &GoogleMobileAds_Banner2::OnAdOpeningEvent);
    r.Field("OnAdClosedEvent", &GoogleMobileAds_Banner2::OnAdClosedEvent);
    r.Op("RequestBannerAd", &GoogleMobileAds_Banner2::RequestBannerAd);
}

void GoogleMobileAds_Banner2::Start() {
    sdk::MobileAds::SetiOSAppPauseOnBackground(true);
    const cv::Ref<GoogleMobileAds_Banner2> self(this);
    sdk::MobileAds::Initialize([self] {
        // Moves to the main thread before the component is touched, and looks it up only there, as
        // it may have gone in the meantime.
        sdk::MobileAds::RunOnMainThread([self] {
            if (GoogleMobileAds_Banner2* me = self.get()) me->RequestBannerAd();
        });
    });
    // At once as well: the request after the initialisation replaces this banner.
    RequestBannerAd();
}

void GoogleMobileAds_Banner2::OnDisable() {
    DropAd(bannerView);
}

void GoogleMobileAds_Banner2::OnDestroy() {
    // Does nothing if OnDisable has already let go of the banner, since DropAd returns on null.
    DropAd(bannerView);
}

void GoogleMobileAds_Banner2::RequestBannerAd() {
    DropAd(bannerView);
    bannerView = sdk::BannerView::Create(AdsSettings().banner2Unit, sdk::AdSize::Banner(),
                                         sdk::AdPosition::Top);
    const cv::Ref<GoogleMobileAds_Banner2> self(this);
    // Takes the event as a member pointer, so one lambda serves every handler below and does the
    // check for a vanished component in one place.
    const auto raise = [self](cv::UiEvent GoogleMobileAds_Banner2::*event) {
        if (GoogleMobileAds_Banner2* me = self.get()) (me->*event).Invoke();
    };
    bannerView->OnAdLoaded = [raise] { raise(&GoogleMobileAds_Banner2::OnAdLoadedEvent); };
    bannerView->OnAdFailedToLoad = [raise](const sdk::AdError&) {
        raise(&GoogleMobileAds_Banner2::OnAdFailedToLoadEvent);
    };
    bannerView->OnAdOpening = [raise] { raise(&GoogleMobileAds_Banner2::OnAdOpeningEvent); };
    bannerView->OnAdClosed = [raise] { raise(&GoogleMobileAds_Banner2::OnAdClosedEvent); };
    bannerView->OnPaidEvent = [raise](const sdk::AdValue&) {
        raise(&GoogleMobileAds_Banner2::OnPaidEvent);
    };
    // Comes last, so the handlers are in place before an answer can arrive.
    bannerView->LoadAd(KeywordRequest());
}

}  // namespace game
