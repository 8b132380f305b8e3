#pragma once
// What the ad components share: their settings, the requests they send, the colour of an
// indicator with no ad ready, and the one way they let go of an ad.

#include <memory>

#include "engine/core/math.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/ads_settings.h"

namespace game {

inline constexpr cv::Color kAdNotReady{0.5f, 0.5f, 0.5f, 1};

// The "ads" section of settings.json.
inline sdk::AdsSettings AdsSettings() {
    return sdk::AdsSettings::FromSettings();
}

// A request carrying the keyword setting.
inline sdk::AdRequest KeywordRequest() {
    return sdk::AdRequest{}.AddKeyword(AdsSettings().keyword);
}

// An ad on screen plays on to its close with no one listening (as a platform's would over a
// scene change); any other is destroyed with its pending answers.
template <class T>
void DropAd(std::shared_ptr<T>& ad) {
    if (!ad) return;
    if (ad->showing())
        ad->ClearHandlers();
    else
        ad->Destroy();
    ad.reset();
}

}  // namespace game
