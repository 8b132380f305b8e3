/*
 * Builds a JSON report of the ads: the ad library's own state, plus one "components" entry for
 * each ad component found in the current world. Add does the same work for five classes, given a
 * pointer to the member that holds the class's ad, and AdsStateJson calls it once per class, so
 * the entries come grouped by class.
 */
#include "game/services/ads_state.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/services/google_mobile_ads_banner.h"
#include "game/services/google_mobile_ads_banner2.h"
#include "game/services/google_mobile_ads_interstitial.h"
#include "game/services/google_mobile_ads_reward.h"
#include "game/services/google_mobile_ads_rewarded_inters.h"
#include "sdk/ads/ads.h"

namespace game {

namespace {

template <class C, class A>
void Add(cv::Json& list, const cv::World& world, std::shared_ptr<A> C::*ad,
         void (*extra)(const C&, cv::Json&) = nullptr) {
    for (const C* c : world.FindObjectsOfType<C>(true)) {
        const A* a = (c->*ad).get();
        // A component holding no ad reports a null state, with loaded and showing false; the `a
        // &&` tests keep the null pointer from being used.
        cv::Json j = {{"component", C::StaticClass().name},
                      {"object", c->gameObject()->name},
                      {"state", a ? cv::Json(a->stateName()) : cv::Json()},
                      {"loaded", a && a->IsLoaded()},
                      {"showing", a && a->showing()}};
        if (extra) extra(*c, j);
        list.push_back(std::move(j));
    }
}

}  // namespace

cv::Json AdsStateJson() {
    cv::Json j = sdk::MobileAds::StateJson();
    cv::Json components = cv::Json::array();
    if (const cv::World* world = cv::World::currentOrNull()) {
        Add<GoogleMobileAds_Reward>(components, *world, &GoogleMobileAds_Reward::rewardedAd,
                                    [](const GoogleMobileAds_Reward& c, cv::Json& out) {
                                        out["_RewardName"] = c._RewardName;
                                        out["rewardPending"] = c.rewardPending();
                                    });
        Add<GoogleMobileAds_RewardedInters>(
            components, *world, &GoogleMobileAds_RewardedInters::rewardedInterstitialAd);
        Add<GoogleMobileAds_Interstitial>(components, *world,
                                          &GoogleMobileAds_Interstitial::interstitialAd);
        Add<GoogleMobileAds_Banner>(components, *world, &GoogleMobileAds_Banner::bannerView);
        Add<GoogleMobileAds_Banner2>(components, *world, &GoogleMobileAds_Banner2::bannerView);
    }
    // Set even when there is no world, so readers find an empty array rather than a missing key.
    j["components"] = components;
    return j;
}

}  // namespace game
