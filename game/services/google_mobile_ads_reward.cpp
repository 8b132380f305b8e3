/*
 * Loads a rewarded ad, shows it for a named reward and grants that reward when the platform
 * reports it earned. ShowRewardedAd stores the name and arms the grant; the earned callback
 * disarms it and calls EarnedReward, which adds to a saved total or the level money, or sends a
 * message. Closing the ad starts again with a new ad object.
 */
#include "game/services/google_mobile_ads_reward.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/hud/ui_canvas.h"
#include "game/level/monster_source.h"
#include "game/services/ads_support.h"
#include "game/weapons/ui_page2.h"

namespace game {

CV_REGISTER(GoogleMobileAds_Reward, r) {
    r.Field("_UI_ADSShow", &GoogleMobileAds_Reward::_UI_ADSShow);
    r.Op("ShowRewardedAd", &GoogleMobileAds_Reward::ShowRewardedAd);
}

void GoogleMobileAds_Reward::Start() {
    CreateAndLoad();
}

// A fresh ad object for every showing: made at start and again after each close.
void GoogleMobileAds_Reward::CreateAndLoad() {
    DropAd(rewardedAd);
    // A grant still waiting belonged to the ad just let go, so it must not carry over to the new
    // one.
    _Armed = false;
    rewardedAd = sdk::RewardedAd::Create(AdsSettings().rewardedUnit);
    const cv::Ref<GoogleMobileAds_Reward> self(this);
    rewardedAd->OnUserEarnedReward = [self](const sdk::Reward&) {
        GoogleMobileAds_Reward* me = self.get();
        // Granted once per showing that ShowRewardedAd asked for, never after the close.
        if (!me || !me->_Armed) return;
        // Disarmed before the grant, so a repeated callback finds nothing to pay even if it comes
        // while the grant runs.
        me->_Armed = false;
        me->EarnedReward();
        // Tested again because the grant sends messages, and the code they run could have let go
        // of the ad.
        if (me->rewardedAd) me->rewardedAd->LoadAd({});
    };
    // Nothing was watched, so a later callback must not pay out.
    rewardedAd->OnAdFailedToShow = [self](const sdk::AdError&) {
        if (GoogleMobileAds_Reward* me = self.get()) me->_Armed = false;
    };
    rewardedAd->OnAdClosed = [self] {
        if (GoogleMobileAds_Reward* me = self.get()) me->CreateAndLoad();
    };
    rewardedAd->LoadAd({});
}

void GoogleMobileAds_Reward::Update() {
    // Polled each frame, so the indicators follow the ad through loading, showing and replacement
    // without handlers of their own.
    const bool ready = rewardedAd && rewardedAd->IsLoaded();
    for (const auto& ref : _UI_ADSShow)
        if (cv::Image* img = ref.get()) img->color = ready ? cv::Color::White() : kAdNotReady;
}

void GoogleMobileAds_Reward::OnDestroy() {
    DropAd(rewardedAd);
    _Armed = false;
}

void GoogleMobileAds_Reward::ShowRewardedAd(const std::string& S) {
    // Before the start step there is no ad; a showing ad keeps the reward it was shown for.
    if (!rewardedAd || rewardedAd->showing()) return;
    _RewardName = S;
    // Armed only if an ad is loaded. Otherwise Show is still called, but nothing can be granted
    // for it.
    _Armed = rewardedAd->IsLoaded();
    rewardedAd->Show();
}

// A name that matches no branch grants nothing. "DD_Money" turns a saved 2500 into 12500, and the
// shop page is told only after the store has been written.
void GoogleMobileAds_Reward::EarnedReward() {
    const auto refreshShop = [this] {
        if (UI_Page2* page = GetComponentInChildren<UI_Page2>())
            page->gameObject()->SendMessage("RefrancePage");
    };
    if (_RewardName == "DD_Money") {
        cv::Prefs::SetInt(keys::GlobleMoney, cv::Prefs::GetInt(keys::GlobleMoney) + kMoneyReward);
        refreshShop();
    } else if (_RewardName == "DD_Stars") {
        cv::Prefs::SetInt(keys::GlobleStars, cv::Prefs::GetInt(keys::GlobleStars) + kStarsReward);
        refreshShop();
    } else if (_RewardName == "Continue") {
        if (UI_Canvas* hud = GetComponentInChildren<UI_Canvas>())
            hud->gameObject()->SendMessage("Continue");
    } else if (_RewardName == "SceneUnlock") {
        gameObject()->SendMessage("UnLockScene");
    } else if (_RewardName == "SceneMoney") {
        // Goes to the static level money and not to the store: 300 becomes 5300 and the label
        // reads "$5300".
        MonsterSource::_Money += kSceneMoneyReward;
        if (cv::Text* t = MonsterSource::_UI_Moneys.get())
            t->text = fmt::format("${}", MonsterSource::_Money);
    }
}

}  // namespace game
