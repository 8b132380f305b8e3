/*
 * Holds one rewarded interstitial, shows it a short delay after being asked and sends "Continue"
 * to the UI_Canvas when the reward is earned. The ad object arrives only with the answer to a
 * load; Keep then stores it and attaches its handlers. Closing the ad drops it and queues the next
 * load. Queued steps look the component up again when they run, since it may be gone by then.
 */
#include "game/services/google_mobile_ads_rewarded_inters.h"

#include "engine/core/game_object.h"
#include "game/hud/ui_canvas.h"
#include "game/services/ads_support.h"

namespace game {

CV_REGISTER(GoogleMobileAds_RewardedInters, r) {
    r.Op("ShowRewardedInterstitialAd", &GoogleMobileAds_RewardedInters::ShowRewardedInterstitialAd);
    r.Op("RequestAndLoadRewardedInterstitialAd",
         &GoogleMobileAds_RewardedInters::RequestAndLoadRewardedInterstitialAd);
}

void GoogleMobileAds_RewardedInters::Start() {
    RequestAndLoadRewardedInterstitialAd();
}

void GoogleMobileAds_RewardedInters::OnDestroy() {
    DropAd(rewardedInterstitialAd);
}

// The ad held now stays usable while the new one loads; Keep replaces it when the load succeeds.
void GoogleMobileAds_RewardedInters::RequestAndLoadRewardedInterstitialAd() {
    const cv::Ref<GoogleMobileAds_RewardedInters> self(this);
    sdk::RewardedInterstitialAd::Load(
        AdsSettings().rewardedInterstitialUnit, KeywordRequest(),
        [self](std::shared_ptr<sdk::RewardedInterstitialAd> ad, const sdk::AdError*) {
            // Acted on at the next frame; a failed load keeps nothing.
            sdk::MobileAds::RunOnMainThread([self, ad]() mutable {
                GoogleMobileAds_RewardedInters* me = self.get();
                if (!ad) return;
                if (!me) {
                    // No component is left to own the ad, so it is destroyed here.
                    ad->Destroy();  // its scene is gone
                    return;
                }
                me->Keep(std::move(ad));
            });
        });
}

void GoogleMobileAds_RewardedInters::Keep(std::shared_ptr<sdk::RewardedInterstitialAd> ad) {
    // If the same ad is handed in again, dropping it would destroy the very object about to be
    // kept.
    if (rewardedInterstitialAd != ad) DropAd(rewardedInterstitialAd);
    rewardedInterstitialAd = std::move(ad);
    const cv::Ref<GoogleMobileAds_RewardedInters> self(this);
    rewardedInterstitialAd->OnAdClosed = [self] {
        GoogleMobileAds_RewardedInters* me = self.get();
        if (!me) return;
        // Queued and not called here, so the closed ad is let go before the next load begins.
        sdk::MobileAds::RunOnMainThread([self] {
            if (GoogleMobileAds_RewardedInters* again = self.get())
                again->RequestAndLoadRewardedInterstitialAd();
        });
        // Stays last: letting go of the ad can free this handler together with its captured self.
        DropAd(me->rewardedInterstitialAd);
    };
    // No new load follows a failed presentation (until the scene starts again).
    rewardedInterstitialAd->OnAdFailedToShow = [self](const sdk::AdError&) {
        if (GoogleMobileAds_RewardedInters* me = self.get()) DropAd(me->rewardedInterstitialAd);
    };
}

void GoogleMobileAds_RewardedInters::ShowRewardedInterstitialAd() {
    StartCoroutine(ShowAfterDelay());
}

cv::Routine GoogleMobileAds_RewardedInters::ShowAfterDelay() {
    co_await cv::WaitSeconds{kShowDelay};
    // Checked after the wait, not before it: an ad that finishes loading within the 1.7 seconds is
    // still shown, and one dropped in that time is not touched.
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->IsLoaded()) co_return;
    const cv::Ref<GoogleMobileAds_RewardedInters> self(this);
    rewardedInterstitialAd->Show([self](const sdk::Reward&) {
        // The level is continued from the main-thread queue, not from inside the ad's reward
        // callback.
        sdk::MobileAds::RunOnMainThread([self] {
            GoogleMobileAds_RewardedInters* me = self.get();
            if (!me) return;
            if (UI_Canvas* hud = me->GetComponentInChildren<UI_Canvas>())
                hud->gameObject()->SendMessage("Continue");
        });
    });
}

}  // namespace game
