/*
 * Turns the ads section of the settings into an AdsSettings, starting from the defaults and
 * overwriting only what the section names. FromSettings supplies the section and its location;
 * FromJson walks the keys and narrows that location with Child at each level, so a failure points
 * at the exact value. String and Number check each value before it is stored, and the code counts
 * on Fail not returning.
 */
#include "sdk/ads/ads_settings.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/settings.h"

namespace sdk {

namespace {

std::string String(const cv::Json& v, const cv::LoadContext& at) {
    if (!v.is_string()) at.Fail("a string", v);
    return v.get<std::string>();
}

float Number(const cv::Json& v, const cv::LoadContext& at, float min, float max,
             const char* expected) {
    // Checked as a double before narrowing to float, with both limits allowed. The finite test is
    // needed for NaN, which would pass both comparisons because each is false.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
        v.get<double>() > max)
        at.Fail(expected, v);
    return v.get<float>();
}

}  // namespace

AdsSettings AdsSettings::FromJson(const cv::Json& section, const cv::LoadContext& ctx) {
    AdsSettings s;
    // A missing section means all defaults, as an empty object does; any other non-object is an
    // error.
    if (section.is_null()) return s;
    if (!section.is_object()) ctx.Fail("an object", section);
    for (auto it = section.begin(); it != section.end(); ++it) {
        const cv::LoadContext at = ctx.Child(it.key());
        const cv::Json& v = it.value();
        if (it.key() == "keyword") {
            s.keyword = String(v, at);
        } else if (it.key() == "units") {
            if (!v.is_object()) at.Fail("an object of ad unit ids", v);
            for (auto u = v.begin(); u != v.end(); ++u) {
                const cv::LoadContext uat = at.Child(u.key());
                // Picks the member to overwrite, so one check and one assignment serve all the
                // ids; null marks an unknown key.
                std::string* unit = u.key() == "rewarded" ? &s.rewardedUnit
                                    : u.key() == "rewardedInterstitial"
                                        ? &s.rewardedInterstitialUnit
                                    : u.key() == "banner"       ? &s.bannerUnit
                                    : u.key() == "banner2"      ? &s.banner2Unit
                                    : u.key() == "interstitial" ? &s.interstitialUnit
                                                                : nullptr;
                if (!unit)
                    uat.Fail(
                        "unknown ad unit (known: rewarded, rewardedInterstitial, banner, "
                        "banner2, interstitial)");
                *unit = String(u.value(), uat);
                // An empty id would wipe out the usable default. The keyword has no such check and
                // may be empty.
                if (unit->empty()) uat.Fail("a non-empty ad unit id", u.value());
            }
        } else if (it.key() == "local") {
            if (!v.is_object()) at.Fail("an object", v);
            LocalAdsOptions& l = s.local;
            for (auto o = v.begin(); o != v.end(); ++o) {
                const cv::LoadContext oat = at.Child(o.key());
                const cv::Json& n = o.value();
                // Passed as the expected value for the four durations: 0 and 600 are accepted,
                // 600.5 fails.
                constexpr const char* kSeconds = "seconds, 0 to 600";
                if (o.key() == "initDelay")
                    l.initDelay = Number(n, oat, 0, 600, kSeconds);
                else if (o.key() == "loadDelay")
                    l.loadDelay = Number(n, oat, 0, 600, kSeconds);
                else if (o.key() == "fillFailureRate")
                    l.fillFailureRate = Number(n, oat, 0, 1, "a share, 0 to 1");
                else if (o.key() == "rewardedSeconds")
                    l.rewardedSeconds = Number(n, oat, 0, 600, kSeconds);
                else if (o.key() == "interstitialSeconds")
                    l.interstitialSeconds = Number(n, oat, 0, 600, kSeconds);
                else
                    oat.Fail(
                        "unknown local ads setting (known: initDelay, loadDelay, "
                        "fillFailureRate, rewardedSeconds, interstitialSeconds)");
            }
        } else {
            // Unknown keys fail instead of being skipped, so a misspelling such as "keywords"
            // cannot quietly leave the default in force.
            at.Fail("unknown ads setting (known: units, keyword, local)");
        }
    }
    return s;
}

AdsSettings AdsSettings::FromSettings() {
    // The context starts at the section's own place in the file, since FromJson sees only the part
    // below it.
    cv::LoadContext ctx((cv::Resources::root() / "settings.json").string(), "/ads");
    return FromJson(cv::Settings::Section("ads"), ctx);
}

}  // namespace sdk
