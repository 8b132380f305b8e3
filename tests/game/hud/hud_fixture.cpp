/*
 * Binds the counting methods of HudProbe to message names, so a message sent by name raises its
 * counter.
 */
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/registered.h"

namespace cvtest {

CVTEST_REGISTER(HudProbe, r) {
    r.Op("SetZoom", &HudProbe::SetZoom);
    r.Op("SwihtActive", &HudProbe::SwihtActive);
    r.Op("ShowRewardedInterstitialAd", &HudProbe::ShowRewardedInterstitialAd);
}

}  // namespace cvtest
