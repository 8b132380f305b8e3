#pragma once
// The "ads" section of settings.json:
//
//   "ads": {
//     "units": {"rewarded": "...", "rewardedInterstitial": "...", "banner": "...",
//               "banner2": "...", "interstitial": "..."},   // ad unit ids
//     "keyword": "...",          // added to the requests that carry a keyword
//     "local": {                 // the desktop stand-in
//       "initDelay": 0.2,        // seconds until initialisation completes
//       "loadDelay": 1.0,        // seconds from a load to its answer
//       "fillFailureRate": 0.0,  // 0..1: share of loads answered "no fill"
//       "rewardedSeconds": 5,    // countdown of the rewarded kinds
//       "interstitialSeconds": 3 // countdown of an interstitial
//     }
//   }
//
// Every key is optional; any other key is an error naming the file and the pointer.

#include <string>

#include "engine/core/reflection.h"

namespace sdk {

struct LocalAdsOptions {
    float initDelay = 0.2f;
    float loadDelay = 1.0f;
    float fillFailureRate = 0;
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
};

struct AdsSettings {
    std::string rewardedUnit = "local-rewarded";
    std::string rewardedInterstitialUnit = "local-rewarded-interstitial";
    std::string bannerUnit = "local-banner-adaptive";
    std::string banner2Unit = "local-banner";
    std::string interstitialUnit = "local-interstitial";
    std::string keyword;
    LocalAdsOptions local;

    static AdsSettings FromJson(const cv::Json& section, const cv::LoadContext& ctx);
    // The section of the game's settings.json (defaults when absent); a bad section throws
    // LoadError.
    static AdsSettings FromSettings();
};

}  // namespace sdk
