// The ad components on the scripted platform: each reward granted once per watched ad and
// never otherwise, the rewarded interstitial after death, the banners and the interstitial,
// and the menu's unlock panel through a watched ad.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "game/core/saved_keys.h"
#include "game/level/ui_loding.h"
#include "game/level/ui_scene00.h"
#include "game/services/ads_state.h"
#include "game/services/ads_support.h"
#include "game/services/google_mobile_ads_banner.h"
#include "game/services/google_mobile_ads_banner2.h"
#include "game/services/google_mobile_ads_interstitial.h"
#include "game/services/google_mobile_ads_reward.h"
#include "game/services/google_mobile_ads_rewarded_inters.h"
#include "game/weapons/ui_page2.h"
#include "sdk/ads/scripted_ads.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/registered.h"

namespace cvtest {

// Counts what the rewards send: the shop refresh, the continue and the unlock.
class RewardProbe : public cv::Component {
    CV_COMPONENT(RewardProbe)
  public:
    int refreshes = 0, continues = 0, unlocks = 0, events = 0;
    void RefrancePage() { ++refreshes; }
    void Continue() { ++continues; }
    void UnLockScene() { ++unlocks; }
    void Event() { ++events; }
};

// Messages and UI bindings reach the probe by these strings, so each must match the name the
// sender uses; "Event" is the one the bindings below ask for.
CVTEST_REGISTER(RewardProbe, r) {
    r.Op("RefrancePage", &RewardProbe::RefrancePage);
    r.Op("Continue", &RewardProbe::Continue);
    r.Op("UnLockScene", &RewardProbe::UnLockScene);
    r.Op("Event", &RewardProbe::Event);
}

}  // namespace cvtest

namespace game {
namespace {

using sdk::AdFormat;
using M = MonsterSource;
using P = PlayerController;
constexpr float kDt = 0.02f;

// The world's ads system takes ownership of the platform, so the returned reference lives only as
// long as that system. The downcast holds because the platform handed in one line earlier is a
// ScriptedAds.
sdk::ScriptedAds& AddScripted(cv::World& world) {
    return static_cast<sdk::ScriptedAds&>(
        world.AddSystem<sdk::AdsSystem>(std::make_unique<sdk::ScriptedAds>()).platform());
}

// A rewarded ad component with what its rewards reach: a shop page below it, and a display
// standing in for the HUD (their probes count the messages), and a ready indicator.
struct Rewards : ::testing::Test {
    // Must stay declared before ads, whose initialiser adds a system to it.
    cv::World world;
    sdk::ScriptedAds& ads = AddScripted(world);
    cv::GameObject* holder = nullptr;
    GoogleMobileAds_Reward* reward = nullptr;
    cvtest::RewardProbe* own = nullptr;
    cvtest::RewardProbe* page = nullptr;
    cv::Image* ready = nullptr;
    cv::Text* moneyLabel = nullptr;

    // Stored values and level state are cleared before any object exists, so that no component
    // starts from the last test's values. The closing frame lets the reward component start its
    // first load, which Show then fills.
    void SetUp() override {
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        cv::Prefs::DeleteAll();
        cvtest::ResetLevelState();
        holder = world.CreateObject("UI_Scene00");
        own = holder->AddComponent<cvtest::RewardProbe>();
        cv::GameObject* shop = world.CreateObject("UI_Page2", holder->transform());
        shop->AddComponent<UI_Page2>();
        page = shop->AddComponent<cvtest::RewardProbe>();
        ready = world.CreateObject("Ready", holder->transform())->AddComponent<cv::Image>();
        reward = holder->AddComponent<GoogleMobileAds_Reward>();
        reward->_UI_ADSShow = {ready};
        moneyLabel = world.CreateObject("UI_Moneys")->AddComponent<cv::Text>();
        // The label is reached through a static of the monster code, and it belongs to this
        // fixture's world; TearDown restores the level state for the next test.
        M::_UI_Moneys = moneyLabel;
        Frame();
    }
    void TearDown() override {
        cvtest::RestoreLevelState();
        cv::Prefs::DeleteAll();
    }
    void Frame() { world.Step(kDt); }
    // Loaded, shown for `name`.
    void Show(const std::string& name) {
        // Fill answers the load already pending, and the frame lets the component take the answer
        // in. Without both steps ShowRewardedAd has nothing to show and leaves no reward pending.
        ads.Fill(AdFormat::Rewarded);
        Frame();
        reward->ShowRewardedAd(name);
    }
};

TEST_F(Rewards, EachRewardNameGrantsItsRewardOnce) {
    struct Case {
        const char* name;
        int money, stars;  // stored before; -1: absent
        int wantMoney, wantStars, refreshes, unlocks, levelMoney;
    };
    // Money adds 10000 to what is stored, so 7 becomes 10007, and stars add 5, so 2 becomes 7.
    // SceneMoney leaves the store alone and raises the level's money from 300 to 5300. A wanted 0
    // also stands for a key that was never written, and an unknown name changes nothing.
    const Case cases[] = {
        {"DD_Money", -1, -1, 10000, 0, 1, 0, 300}, {"DD_Money", 7, -1, 10007, 0, 1, 0, 300},
        {"DD_Stars", -1, 2, 0, 7, 1, 0, 300},      {"SceneUnlock", -1, -1, 0, 0, 0, 1, 300},
        {"SceneMoney", -1, -1, 0, 0, 0, 0, 5300},  {"Nothing", -1, -1, 0, 0, 0, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cv::Prefs::DeleteAll();
        if (c.money >= 0) cv::Prefs::SetInt(keys::GlobleMoney, c.money);
        if (c.stars >= 0) cv::Prefs::SetInt(keys::GlobleStars, c.stars);
        M::_Money = 300;
        // The same two probes serve every row, so their counts would otherwise run on from the row
        // before.
        own->unlocks = page->refreshes = 0;
        Show(c.name);
        EXPECT_TRUE(reward->rewardPending());
        // The platform repeats itself: every answer twice.
        auto shown = ads.Shown(AdFormat::Rewarded);
        // The local handle keeps the ad object usable after the close, when the component has
        // already moved on to a new one.
        ASSERT_TRUE(shown);
        // The reward has to be used up by its first answer: a second grant would give 20000
        // instead of 10000 in the first row.
        for (int i = 0; i < 2; ++i) shown->AnswerOpening(), shown->AnswerReward({});
        shown->AnswerClosed();
        shown->AnswerClosed();
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), c.wantMoney);
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), c.wantStars);
        EXPECT_EQ(page->refreshes, c.refreshes);
        EXPECT_EQ(own->unlocks, c.unlocks);
        EXPECT_EQ(M::_Money, c.levelMoney);
        // Only SceneMoney changes the level's money, so only then is the label expected to have
        // been rewritten.
        if (c.levelMoney != 300) {
            EXPECT_EQ(moneyLabel->text, "$5300");
        }
        EXPECT_EQ(reward->_RewardName, c.name) << "kept until the next showing";
        // Every close brings a fresh ad object, loading.
        EXPECT_NE(reward->rewardedAd, shown);
        // The object the component now holds must be the very one the platform has waiting, which
        // proves that the new load was really requested.
        EXPECT_EQ(ads.Pending(AdFormat::Rewarded), reward->rewardedAd);
    }
}

TEST_F(Rewards, NothingIsGrantedForAnAdThatWasNotWatchedToTheEnd) {
    struct Case {
        const char* what;
        std::function<void(Rewards&)> run;
    };
    // Each row gets the fixture itself, so it can drive the component and the platform in its own
    // order. The rows differ in where the sequence breaks: before the load, at the showing, or
    // between the close and the reward.
    const Case cases[] = {
        {"closed early",
         [](Rewards& t) {
             t.Show("DD_Money");
             t.ads.CloseEarly(AdFormat::Rewarded);
         }},
        {"never loaded",
         [](Rewards& t) {
             // No Fill comes first, so the load is still pending. The tap must not be remembered
             // and paid out by a later ad.
             t.reward->ShowRewardedAd("DD_Money");
             EXPECT_FALSE(t.reward->rewardPending());
         }},
        {"failed to load",
         [](Rewards& t) {
             t.ads.NoFill(AdFormat::Rewarded);
             t.Frame();
             t.reward->ShowRewardedAd("DD_Money");
             EXPECT_EQ(t.ads.Shown(AdFormat::Rewarded), nullptr);
         }},
        {"failed to show, then a reward anyway",
         [](Rewards& t) {
             t.Show("DD_Money");
             auto shown = t.ads.Shown(AdFormat::Rewarded);
             // A failed showing clears the pending reward, which is why the answer sent afterwards
             // finds nothing to grant.
             t.ads.FailShow(AdFormat::Rewarded);
             EXPECT_FALSE(t.reward->rewardPending());
             shown->AnswerReward({});
         }},
        {"the reward arrives after the close",
         [](Rewards& t) {
             t.Show("DD_Money");
             auto shown = t.ads.Shown(AdFormat::Rewarded);
             // The order is the point here: the close ends the pending reward, so a reward
             // answered after it is lost, while one answered before it is granted.
             shown->AnswerClosed();
             shown->AnswerReward({});
         }},
        {"the reward arrives after its scene went",
         [](Rewards& t) {
             t.Show("DD_Money");
             auto shown = t.ads.Shown(AdFormat::Rewarded);
             // The component goes with the scene while the platform and the local handle keep the
             // ad. The later reward therefore arrives with its receiver gone and must neither
             // crash nor grant.
             t.world.UnloadScene();
             t.Frame();
             ASSERT_TRUE(shown->showing()) << "it plays on with no one listening";
             t.ads.Watch(AdFormat::Rewarded);
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand on top of the framework's own call, so that each row starts with an empty
        // store and new objects. The members then point at the newest set, in the same world as
        // before.
        SetUp();
        EXPECT_EQ(ready->color, kAdNotReady);
        c.run(*this);
        // Presence is tested instead of the amount, so even a stored 0 would count as a grant.
        EXPECT_FALSE(cv::Prefs::HasKey(keys::GlobleMoney));
        TearDown();
    }
}

TEST_F(Rewards, TheIndicatorsShowAReadyAdAndAShowingAdKeepsItsRewardName) {
    EXPECT_EQ(ready->color, kAdNotReady);
    Show("DD_Money");
    // The name of the ad on screen must survive this tap: money is granted and the stars key stays
    // absent. Taking over the new name would pay for a different reward than the one the player
    // chose.
    reward->ShowRewardedAd("DD_Stars");  // a second tap while it shows
    ads.Watch(AdFormat::Rewarded);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 10000);
    EXPECT_FALSE(cv::Prefs::HasKey(keys::GlobleStars));
    // The indicator is compared only after a frame has passed, here with the replacement ad still
    // loading and below once it is filled.
    Frame();
    EXPECT_EQ(ready->color, kAdNotReady) << "the next ad is still loading";
    ads.Fill(AdFormat::Rewarded);
    Frame();
    EXPECT_EQ(ready->color, cv::Color::White());
}

// The level's display with both rewarded kinds on it, on the scripted platform.
struct AfterDeath : cvtest::HudTest {
    sdk::ScriptedAds* ads = nullptr;
    GoogleMobileAds_RewardedInters* inters = nullptr;

    // The scripted platform, the difficulty and the life counts have to be in place before Build,
    // which creates the display and its ad components. The last frames let those components
    // request their first ads.
    void SetUp() override {
        cvtest::HudTest::SetUp();
        ads = &AddScripted(world);
        cv::Prefs::SetInt(keys::Level, 2);
        M::_SceneStaticLife = M::_RestarStaticLife = 5;
        Build();
        inters = canvas->GetComponent<GoogleMobileAds_RewardedInters>();
        Frames();
    }
    // Only the life count is set; the display has to notice it during the frames and open the dead
    // screen by itself.
    void Die() {
        P::_PlayerStaticLife = 0;
        Frames();
        ASSERT_TRUE(Child("UI_Dead")->activeSelf());
    }
    // Rounded and not cut, because a quotient that falls just short of a whole number would
    // otherwise lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / cvtest::kHudDt))); }
    // Both halves are needed: the dead screen has closed and the player's life is back at its full
    // value.
    bool Continued() const {
        return !Child("UI_Dead")->activeSelf() && P::_PlayerStaticLife == P::_Playerlife;
    }
};

TEST_F(AfterDeath, TheRewardedInterstitialShows1p7SecondsLaterAndWatchedContinues) {
    ASSERT_TRUE(ads->Fill(AdFormat::RewardedInterstitial));
    Frames();  // kept at the next frame
    ASSERT_TRUE(inters->rewardedInterstitialAd);
    Die();
    // The two waits bracket the delay: 1.66 s is still short of 1.7, and 0.06 s more makes 1.72,
    // just past it.
    Seconds(1.66f);
    EXPECT_EQ(ads->ShowCount(AdFormat::RewardedInterstitial), 0);
    Seconds(0.06f);
    EXPECT_EQ(ads->ShowCount(AdFormat::RewardedInterstitial), 1);
    ads->Watch(AdFormat::RewardedInterstitial);
    EXPECT_FALSE(Continued()) << "acted on at the next frame";
    Frames();
    EXPECT_TRUE(Continued());
    EXPECT_EQ(inters->rewardedInterstitialAd, nullptr) << "dropped at the dismissal";
    EXPECT_NE(ads->Pending(AdFormat::RewardedInterstitial), nullptr) << "and a new one loading";
}

// Closed early, the dead screen stays with its buttons; the rewarded ad behind its continue
// button still continues.
TEST_F(AfterDeath, ClosedEarlyTheDeadScreenStaysAndItsAdButtonContinues) {
    // Both kinds are filled, because the interstitial comes up by itself while the dead screen's
    // button shows the other, rewarded kind.
    ads->Fill(AdFormat::RewardedInterstitial);
    ads->Fill(AdFormat::Rewarded);
    Frames();
    Die();
    Seconds(1.8f);
    ads->CloseEarly(AdFormat::RewardedInterstitial);
    Seconds(0.1f);
    EXPECT_TRUE(Child("UI_Dead")->activeSelf());
    EXPECT_FALSE(Continued());
    EXPECT_EQ(Child("UI_Dead/UI_DeadAdsContinue/UI_AdsReady")->GetComponent<cv::Image>()->color,
              cv::Color::White());
    Press("UI_Dead/UI_DeadAdsContinue");
    ASSERT_TRUE(ads->Watch(AdFormat::Rewarded));
    // No frame runs between the watching and this check: the rewarded ad continues the game at
    // once, while the rewarded interstitial waits for the next frame.
    EXPECT_TRUE(Continued());
}

TEST_F(AfterDeath, WithNoAdLoadedNothingShowsAndTheScreensStayUsable) {
    for (const char* screen : {"UI_Dead", "UI_Failed"}) {
        SCOPED_TRACE(screen);
        if (std::string(screen) == "UI_Dead") {
            Die();
        } else {
            // The second pass starts on the dead screen the first one left open, so the player is
            // revived before the scene's life is emptied to bring up the failed screen.
            hud->Continue();
            M::_SceneStaticLife = 0;
            Frames();
            ASSERT_TRUE(Child("UI_Failed")->activeSelf());
        }
        // Longer than the 1.7 s delay, so an ad that was going to show would have done so by now.
        Seconds(2);
        EXPECT_EQ(ads->ShowCount(AdFormat::RewardedInterstitial), 0);
        Press(std::string(screen) + "/" + screen + "AdsContinue");
        EXPECT_EQ(ads->Shown(AdFormat::Rewarded), nullptr);
        EXPECT_TRUE(Child(screen)->activeSelf());
        for (const char* button : {"Restart", "Menu"})
            EXPECT_TRUE(Child(std::string(screen) + "/" + screen + button)
                            ->GetComponent<cv::Button>()
                            ->interactable);
    }
}

TEST_F(AfterDeath, AfterAFailedPresentationNoMoreShowsInTheScene) {
    ads->Fill(AdFormat::RewardedInterstitial);
    Frames();
    Die();
    Seconds(1.8f);
    ads->FailShow(AdFormat::RewardedInterstitial);
    EXPECT_EQ(inters->rewardedInterstitialAd, nullptr);
    // Frames enough for a new request to go out, had the failure been treated like a dismissal,
    // which does start one.
    Frames(3);
    EXPECT_EQ(ads->Pending(AdFormat::RewardedInterstitial), nullptr) << "no new load";
    hud->Continue();
    Die();
    Seconds(2);
    // The one showing counted is the attempt that failed; the second death adds none.
    EXPECT_EQ(ads->ShowCount(AdFormat::RewardedInterstitial), 1);
    EXPECT_TRUE(Child("UI_Dead")->activeSelf());
}

TEST_F(AfterDeath, TheStateDumpShowsEachAdAndThePendingReward) {
    ads->Fill(AdFormat::Rewarded);
    Frames();
    canvas->GetComponent<GoogleMobileAds_Reward>()->ShowRewardedAd("SceneMoney");
    const cv::Json j = AdsStateJson();
    const cv::Json& c = j["components"];
    ASSERT_TRUE(c.is_array());
    // Without this flag the loop would pass on a dump that lacks the reward component altogether.
    bool sawReward = false;
    for (const cv::Json& e : c)
        if (e["component"] == "GoogleMobileAds_Reward") {
            sawReward = true;
            EXPECT_EQ(e["state"], "showing");
            EXPECT_EQ(e["_RewardName"], "SceneMoney");
            EXPECT_EQ(e["rewardPending"], true);
        } else if (e["component"] == "GoogleMobileAds_RewardedInters") {
            EXPECT_EQ(e["loaded"], false);
        }
    EXPECT_TRUE(sawReward);
    EXPECT_EQ(j["platform"]["kind"], "scripted");
}

// A bare world with the scripted platform and no display. The store is not cleared here, so the
// tests that write to it empty it themselves at both ends.
struct Placed : ::testing::Test {
    cv::World world;
    sdk::ScriptedAds& ads = AddScripted(world);
    void SetUp() override { cv::Resources::SetRoot(CV_DEFAULT_ASSETS); }
    void Frame() { world.Step(kDt); }
};

TEST_F(Placed, ABannerGoesWithItsObjectAndIsNotAskedForAgain) {
    cv::GameObject* go = world.CreateObject("Screen");
    auto* banner = go->AddComponent<GoogleMobileAds_Banner>();
    Frame();
    ASSERT_TRUE(banner->bannerView);
    EXPECT_EQ(banner->bannerView->size().width, cv::Screen::width()) << "full width";
    EXPECT_EQ(banner->bannerView->position(), sdk::AdPosition::Top);
    EXPECT_TRUE(ads.loads().back().request.keywords.empty()) << "a plain request";
    // Held separately so that the banner's state can still be read once the component has let go
    // of it.
    auto first = banner->bannerView;
    go->SetActive(false);
    EXPECT_EQ(banner->bannerView, nullptr);
    EXPECT_EQ(first->state(), sdk::Ad::State::Destroyed);
    // Enabling the object again must not bring the banner back: the view stays empty and the load
    // count stays at 1.
    go->SetActive(true);
    Frame();
    EXPECT_EQ(banner->bannerView, nullptr);
    EXPECT_EQ(ads.LoadCount(AdFormat::Banner), 1);
}

TEST_F(Placed, TheStandardBannerInitialisesRequestsAgainAndRaisesItsEvents) {
    cv::GameObject* go = world.CreateObject("Menu");
    auto* probe = go->AddComponent<cvtest::RewardProbe>();
    auto* banner = go->AddComponent<GoogleMobileAds_Banner2>();
    cv::UiBinding bind;
    bind.ref = go;
    bind.component = "RewardProbe";
    bind.call = "Event";
    banner->OnAdLoadedEvent.bindings = {bind};
    // Two bindings to the same counter make the failure event worth 2 and the loaded event worth
    // 1, so the count of 1 followed by 3 shows which event was raised.
    banner->OnAdFailedToLoadEvent.bindings = {bind, bind};
    Frame();
    EXPECT_EQ(ads.initializeCount(), 1);
    EXPECT_TRUE(sdk::MobileAds::iOSAppPauseOnBackground());
    auto first = banner->bannerView;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size().width, 320);
    EXPECT_EQ(first->size().height, 50);
    EXPECT_EQ(ads.loads().back().request.keywords,
              std::vector<std::string>{sdk::AdsSettings::FromSettings().keyword});
    ads.FinishInitialize();
    // Two frames are needed, because the answer to the initialisation only queues the new request,
    // and that request replaces the first banner a frame later.
    Frame();  // the answer
    Frame();  // the request it queues
    EXPECT_NE(banner->bannerView, first);
    EXPECT_EQ(first->state(), sdk::Ad::State::Destroyed);
    ads.Fill(AdFormat::Banner);
    EXPECT_EQ(probe->events, 1);
    banner->RequestBannerAd();
    ads.NoFill(AdFormat::Banner);
    EXPECT_EQ(probe->events, 3);
}

TEST_F(Placed, TheInterstitialShowsWhenLoadedAndOtherwiseAsksAgain) {
    cv::GameObject* go = world.CreateObject("Canvas");
    auto* probe = go->AddComponent<cvtest::RewardProbe>();
    auto* inter = go->AddComponent<GoogleMobileAds_Interstitial>();
    cv::UiBinding bind;
    bind.ref = go;
    // No component is named this time; the object and the operation's name are enough to reach the
    // probe.
    bind.call = "Event";
    inter->OnAdClosedEvent.bindings = {bind};
    Frame();
    auto pending = inter->interstitialAd;
    // Asking too early shows nothing and starts a second load, which destroys the first ad even
    // though it was still pending.
    inter->ShowInterstitialAd();  // before the load completed
    EXPECT_EQ(ads.ShowCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 2);
    EXPECT_EQ(pending->state(), sdk::Ad::State::Destroyed) << "replaced";
    ads.Fill(AdFormat::Interstitial);
    inter->ShowInterstitialAd();
    ads.Watch(AdFormat::Interstitial);
    EXPECT_EQ(probe->events, 1);
    inter->ShowInterstitialAd();  // closed: not loaded again by itself
    // The three loads are the one at the start, the one from showing too early and the one from
    // showing after the close. The close itself adds none.
    EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 3);
    inter->DestroyInterstitialAd();
    EXPECT_EQ(inter->interstitialAd, nullptr);
}

// The menu's locked scene opens after a watched ad and stays locked after one closed early.
TEST_F(Placed, TheMenuUnlocksALockedSceneThroughAWatchedAd) {
    cv::Prefs::DeleteAll();
    UI_Loding::SceneNum = 1;
    UI_Scene00::sAutoAuthenticate = false;
    cv::SceneManager::LoadScene(1);
    // LoadScene only queues the change; processing it here makes the menu exist before the frame
    // and the search for its page.
    world.GetSystem<cv::SceneSystem>()->ProcessPending();
    Frame();
    UI_Scene00* page = world.FindObjectOfType<UI_Scene00>();
    ASSERT_NE(page, nullptr);
    // The difficulty is written after the page has come up, so RefPage is called to make the page
    // take it in.
    cv::Prefs::SetInt(keys::Level, 1);
    page->RefPage();
    ads.Fill(AdFormat::Rewarded);
    Frame();
    // The early close has to come first: a watched ad stores the key, and the scene would no
    // longer be locked for the other case.
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        page->Loadscene(1);  // scene 3, locked
        ASSERT_TRUE(page->_ADSSceneUnLock->activeSelf());
        cv::GameObject* unlock = cv::GameObject::Find("UI_UnLock");
        ASSERT_NE(unlock, nullptr);
        unlock->GetComponent<cv::Button>()->Press();
        if (watched)
            ads.Watch(AdFormat::Rewarded);
        else
            ads.CloseEarly(AdFormat::Rewarded);
        EXPECT_EQ(cv::Prefs::HasKey("Level1Scene03"), watched);
        EXPECT_EQ(page->_ADSSceneUnLock->activeSelf(), !watched);
        ads.Fill(AdFormat::Rewarded);
        Frame();
    }
    // -1 marks the scene as unlocked but not yet passed.
    EXPECT_EQ(cv::Prefs::GetInt("Level1Scene03"), -1);
    cv::Prefs::DeleteAll();
}

// The shop's two ad buttons: a watched ad adds the money or the stars once and refreshes it.
TEST_F(Placed, TheShopsAdButtonsGrantMoneyAndStars) {
    cv::Prefs::DeleteAll();
    UI_Scene00::sAutoAuthenticate = false;
    cv::SceneManager::LoadScene(1);
    world.GetSystem<cv::SceneSystem>()->ProcessPending();
    Frame();
    cv::GameObject::Find("UI_Pages")->SendMessage("Show", 2);
    Frame();
    cv::GameObject* shop = cv::GameObject::Find("UI_Page2");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->activeInHierarchy());
    cv::Prefs::SetInt(keys::GlobleStars, 1);
    for (const char* button : {"UI_ADSMoney", "UI_ADSStars"}) {
        SCOPED_TRACE(button);
        // Filled anew for each button, since the ad used for the previous one has been closed.
        ads.Fill(AdFormat::Rewarded);
        Frame();
        cv::Transform* b = shop->transform()->Find(button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Find("UI_AdsReady")->gameObject()->GetComponent<cv::Image>()->color,
                  cv::Color::White());
        b->gameObject()->GetComponent<cv::Button>()->Press();
        ads.Watch(AdFormat::Rewarded);
        // Watching again must add nothing: the totals stay at 10000 money and, from the 1 star
        // stored above, 6 stars.
        ads.Watch(AdFormat::Rewarded);
    }
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 10000);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 6);
    cv::Prefs::DeleteAll();
}

}  // namespace
}  // namespace game
