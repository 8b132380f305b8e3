// The advertising stand-in: the order its notifications may come in, the main-thread queue,
// the settings, and the desktop platform's delayed loads, fill failures, countdown overlay and
// banner strip.

#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/ads_settings.h"
#include "sdk/ads/local_ads.h"
#include "sdk/ads/scripted_ads.h"
#include "tests/input/input_test_util.h"

namespace sdk {
namespace {

// Length of a frame in seconds. The timed tests count in these steps, 20 to the second.
constexpr float kDt = 0.05f;

// What a rewarded ad told its owner, in order.
struct Log {
    // One letter a call: L loaded, F failed to load, O opening, X failed to show, R reward, C
    // closed. A full watch reads LORC.
    std::string seen;
    // The thread of the latest call only; each call overwrites it.
    std::thread::id thread;
    // The handlers keep a pointer to this Log, so it must stay in place and alive for as long as
    // the ad may still call them.
    void Attach(RewardedAd& ad) {
        ad.OnAdLoaded = [this] { Note("L"); };
        ad.OnAdFailedToLoad = [this](const AdError&) { Note("F"); };
        ad.OnAdOpening = [this] { Note("O"); };
        ad.OnAdFailedToShow = [this](const AdError&) { Note("X"); };
        ad.OnUserEarnedReward = [this](const Reward&) { Note("R"); };
        ad.OnAdClosed = [this] { Note("C"); };
    }
    void Note(const char* s) {
        seen += s;
        thread = std::this_thread::get_id();
    }
};

// Runs the ad system on a platform that answers only when a test tells it to, so answers can come
// late, twice or out of order.
struct Scripted : ::testing::Test {
    cv::World world;
    ScriptedAds* ads = nullptr;
    void SetUp() override {
        // The world owns the system and the system the platform; ads only points at it, and the
        // cast gives access to its scripting calls.
        ads = &static_cast<ScriptedAds&>(
            world.AddSystem<AdsSystem>(std::make_unique<ScriptedAds>()).platform());
    }
    void Frame() { world.Step(kDt); }
};

// Answers that do not fit the ad's state never reach a handler: each case is a fresh ad.
TEST_F(Scripted, OnlyAnswersThatFitTheStateReachTheHandlers) {
    struct Case {
        const char* what;
        std::function<void(RewardedAd&)> run;
        const char* seen;
    };
    const auto load = [](RewardedAd& a) { a.LoadAd({}); };
    // Answers the latest load, since the ticket is read at the moment of the call.
    const auto fill = [](RewardedAd& a) { a.AnswerLoaded(a.loadTicket()); };
    // Each case drives one ad through run and names the letters that may reach the log; an answer
    // that adds no letter was dropped.
    const Case cases[] = {
        {"loaded twice", [&](RewardedAd& a) { load(a), fill(a), fill(a); }, "L"},
        {"an answer to an older load",
         [&](RewardedAd& a) {
             load(a);
             // The second LoadAd gives the ad a new ticket, so both answers carrying the old one
             // are dropped and nothing is logged.
             const uint64_t old = a.loadTicket();
             load(a);
             a.AnswerLoaded(old);
             a.AnswerFailedToLoad(old, {});
         },
         ""},
        {"a reward with nothing showing",
         [&](RewardedAd& a) { load(a), fill(a), a.AnswerReward({}); }, "L"},
        {"watched, with every answer twice",
         [&](RewardedAd& a) {
             // Opening, reward and close are each answered twice but logged once, and the reward
             // that comes after the close is dropped as well.
             load(a), fill(a), a.Show();
             for (int i = 0; i < 2; ++i) a.AnswerOpening(), a.AnswerReward({});
             a.AnswerClosed(), a.AnswerClosed(), a.AnswerReward({});
         },
         "LORC"},
        {"shown before it loaded", [&](RewardedAd& a) { load(a), a.Show(), a.AnswerOpening(); },
         "X"},
        {"shown twice: the second is refused while the first shows",
         [&](RewardedAd& a) { load(a), fill(a), a.Show(), a.Show(), a.AnswerClosed(); }, "LC"},
        {"destroyed while loading", [&](RewardedAd& a) { load(a), a.Destroy(), fill(a), a.Show(); },
         ""},
        {"destroyed while showing",
         [&](RewardedAd& a) {
             // Destroy silences an ad that is showing: neither the reward nor the close is passed
             // on, so only the L from before remains.
             load(a), fill(a), a.Show(), a.Destroy(), a.AnswerReward({}), a.AnswerClosed();
         },
         "L"},
        {"a load asked for while showing starts at the close",
         [&](RewardedAd& a) {
             // The fill after the second load is dropped, because that load has not started while
             // the ad shows. The close starts it, the state turns to Loading, and only then does a
             // fill count, giving LCL.
             load(a), fill(a), a.Show(), load(a), fill(a);
             a.AnswerClosed();
             EXPECT_EQ(a.state(), Ad::State::Loading);
             fill(a);
         },
         "LCL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ad = RewardedAd::Create("unit");
        Log log;
        log.Attach(*ad);
        c.run(*ad);
        // No frame is stepped before this check: answers given on the main thread reach the
        // handlers at once.
        EXPECT_EQ(log.seen, c.seen);
    }
}

TEST_F(Scripted, AnswersFromAnotherThreadWaitForTheNextFrameOnTheMainThread) {
    auto ad = RewardedAd::Create("unit");
    Log log;
    log.Attach(*ad);
    ad->LoadAd({});
    std::thread platform([&] { ad->AnswerLoaded(ad->loadTicket()); });
    // Joining first makes sure the answer has been handed in, so the empty log shows that it is
    // waiting and not just late. It also keeps the two threads from touching the log at the same
    // time.
    platform.join();
    EXPECT_EQ(log.seen, "") << "not from the platform's thread";
    Frame();
    EXPECT_EQ(log.seen, "L");
    EXPECT_EQ(log.thread, std::this_thread::get_id());

    bool ran = false;
    // Even when called from the main thread the work waits for the next frame instead of running
    // on the spot.
    MobileAds::RunOnMainThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    Frame();
    EXPECT_TRUE(ran);

    // An answer still queued when the owner lets go reaches no one.
    ad->Show();
    // Holds the ad weakly, so the thread alone would not keep it alive. The test still owns it
    // here, so the lock succeeds and the reward is queued.
    std::thread late([w = std::weak_ptr<Ad>(ad)] {
        if (auto a = w.lock()) a->AnswerReward({});
    });
    late.join();
    // The handlers go after the reward was queued but before the frame that delivers it, so that
    // frame finds nobody to tell.
    ad->ClearHandlers();
    Frame();
    EXPECT_EQ(log.seen, "L");
}

TEST_F(Scripted, TheRewardedInterstitialAnswersItsLoadOnceAndItsRewardOnce) {
    int loaded = 0, failed = 0, rewards = 0;
    std::shared_ptr<RewardedInterstitialAd> kept;
    // Called once per load, with an ad on success or an error on failure; a null error means it
    // loaded.
    const auto done = [&](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* e) {
        (e ? failed : loaded) += 1;
        // Keeps the first ad when the later failed load brings none; it is the one shown below.
        if (ad) kept = ad;
    };
    RewardedInterstitialAd::Load("ri", AdRequest{}.AddKeyword("shooter"), done);
    EXPECT_EQ(ads->loads().back().request.keywords, std::vector<std::string>{"shooter"});
    ASSERT_TRUE(ads->Fill(AdFormat::RewardedInterstitial));
    // Fill answers a waiting load and returns whether there was one; the line above has used up
    // the only one.
    EXPECT_FALSE(ads->Fill(AdFormat::RewardedInterstitial)) << "nothing pending now";
    RewardedInterstitialAd::Load("ri", {}, done);
    ads->NoFill(AdFormat::RewardedInterstitial);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 1);
    ASSERT_TRUE(kept);
    kept->Show([&](const Reward&) { ++rewards; });
    ads->Watch(AdFormat::RewardedInterstitial);
    // The ad is no longer showing, so watching it again must not pay out a second time.
    ads->Watch(AdFormat::RewardedInterstitial);
    EXPECT_EQ(rewards, 1);
    // An ad that was shown is spent; showing another takes a new load.
    EXPECT_EQ(kept->state(), Ad::State::Used);
}

TEST(AdsSettings, ReadsTheSectionAndNamesWhatIsWrong) {
    // Errors are reported under this file name, with pointers that start at "/ads".
    const cv::LoadContext ctx("settings.json", "/ads");
    const AdsSettings s = AdsSettings::FromJson(
        cv::Json::parse(R"({"units": {"rewarded": "r1", "banner2": "b2"}, "keyword": "k",
                            "local": {"loadDelay": 0.5, "fillFailureRate": 1}})"),
        ctx);
    EXPECT_EQ(s.rewardedUnit, "r1");
    EXPECT_EQ(s.banner2Unit, "b2");
    // A unit missing from the JSON keeps its default, while its neighbours are replaced.
    EXPECT_EQ(s.interstitialUnit, AdsSettings{}.interstitialUnit);
    EXPECT_EQ(s.keyword, "k");
    EXPECT_FLOAT_EQ(s.local.loadDelay, 0.5f);
    EXPECT_FLOAT_EQ(s.local.fillFailureRate, 1);

    // Each faulty section with the pointer the message must name: unknown keys at the top and
    // inside units, a value of the wrong type, numbers out of range, and a section that is not an
    // object, which is blamed on "/ads" itself.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"unit": {}})", "/ads/unit"},
        {R"({"units": {"rewarded": 3}})", "/ads/units/rewarded"},
        {R"({"units": {"reward": "x"}})", "/ads/units/reward"},
        {R"({"units": {"banner": ""}})", "/ads/units/banner"},
        {R"({"local": {"fillFailureRate": 1.5}})", "/ads/local/fillFailureRate"},
        {R"({"local": {"loadDelay": -1}})", "/ads/local/loadDelay"},
        {R"([1])", "/ads"},
    };
    for (auto [json, pointer] : bad) {
        SCOPED_TRACE(json);
        try {
            AdsSettings::FromJson(cv::Json::parse(json), ctx);
            ADD_FAILURE() << "accepted";
        } catch (const cv::LoadError& e) {
            // The file name and pointer must stand together in the message, so whoever edits the
            // settings is led to the right spot.
            EXPECT_NE(std::string(e.what()).find(std::string("settings.json: ") + pointer),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(AdSize::AnchoredAdaptive(1280).height, 90);
    EXPECT_EQ(AdSize::AnchoredAdaptive(320).height, 50);
}

// Runs the ad system on the desktop platform, which answers by itself as world time passes. The
// tests therefore step for set spans and look at the log between them.
struct Local : ::testing::Test {
    cv::World world;
    cv::InputSystem* input = nullptr;
    LocalAds* ads = nullptr;
    void SetUp() override { Use({}); }
    // The load delay is fixed at 1 s whatever is passed in. A countdown of 0 or less becomes 5 s,
    // the length the tests below count on.
    void Use(LocalAdsOptions o) {
        o.loadDelay = 1;
        o.rewardedSeconds = o.rewardedSeconds > 0 ? o.rewardedSeconds : 5;
        // Input and events are there so that scripted touches can reach the overlay's buttons.
        input = &world.AddSystem<cv::InputSystem>();
        world.AddSystem<cv::EventSystem>();
        ads = &static_cast<LocalAds&>(
            world.AddSystem<AdsSystem>(std::make_unique<LocalAds>(o, 7)).platform());
    }
    void Seconds(float s) {
        // Rounds instead of truncating: 0.15 / 0.05 may come out slightly under 3 in floating
        // point, and cutting it off would lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(s / kDt)); i < n; ++i) world.Step(kDt);
    }
    // Returns an ad that is ready to show, with L already in the log. The 1.05 s is one frame more
    // than the delay, so rounding in the summed steps cannot leave it unloaded.
    std::shared_ptr<RewardedAd> Loaded(Log& log) {
        auto ad = RewardedAd::Create("local-unit");
        log.Attach(*ad);
        ad->LoadAd({});
        Seconds(1.05f);
        return ad;
    }
};

TEST_F(Local, LoadsAfterTheDelayAndEarnsOnlyWhenTheCountdownRanOut) {
    auto ad = RewardedAd::Create("local-unit");
    Log log;
    log.Attach(*ad);
    ad->LoadAd({});
    // 18 frames, 0.9 s, are short of the 1 s delay; the 3 below bring it to 1.05 s.
    Seconds(0.9f);
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.15f);
    EXPECT_TRUE(ad->IsLoaded());

    ad->Show();
    // The opening is reported within Show itself, before any frame is stepped.
    EXPECT_EQ(log.seen, "LO");
    cv::GameObject* overlay = cv::GameObject::Find(LocalAds::kOverlayName);
    ASSERT_NE(overlay, nullptr);
    // 98 frames make 4.9 s of the 5 s countdown, so 0.1 s is left and no reward is due.
    Seconds(4.9f);
    EXPECT_EQ(log.seen, "LO") << "no reward before the end";
    EXPECT_NEAR(ads->secondsLeft(), 0.1f, 1e-3f);
    // Three more frames reach 5.05 s, just past the end, and the reward comes without the overlay
    // being closed.
    Seconds(0.15f);
    EXPECT_EQ(log.seen, "LOR");
    Seconds(3);
    EXPECT_EQ(log.seen, "LOR") << "the overlay waits for its close";
    cv::GameObject::Find(LocalAds::kCloseName)->GetComponent<cv::Button>()->Press();
    EXPECT_EQ(log.seen, "LORC");
    // The close is reported at once, but the overlay object is gone only after the next frame.
    Seconds(kDt);
    EXPECT_EQ(cv::GameObject::Find(LocalAds::kOverlayName), nullptr);
    EXPECT_EQ(ads->showing(), nullptr);
}

// A tap on the close button before the end grants nothing; the overlay covers the screen, so
// a widget below it is not pressed.
TEST_F(Local, ClosedEarlyByATapGrantsNothingAndTheOverlayCoversWhatIsBelow) {
    cv::GameObject* below = world.CreateObject("Below");
    below->AddComponent<cv::Canvas>();
    below->AddComponent<cv::RectTransform>();
    cv::GameObject* button = world.CreateObject("Behind", below->transform());
    auto* rt = button->AddComponent<cv::RectTransform>();
    // Anchored corner to corner with no extra size, the button fills its whole canvas, so a touch
    // in the middle would press it if the overlay let it through.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    button->AddComponent<cv::Image>();
    int pressed = 0;
    button->AddComponent<cv::Button>()->onClick.AddListener([&](const cv::OpArg&) { ++pressed; });

    // Declared before the ad, so it is destroyed after it and the ad's handlers never point at a
    // dead log.
    Log log;
    auto ad = Loaded(log);
    ad->Show();
    // The first touch lands in the middle of the overlay, the later tap on its close button. Both
    // fall within the 2.5 s stepped below, well before the 5 s countdown ends.
    input->AddScript(
        cvtest::Script(R"({"t": 1.2, "touch": {"finger": 1, "phase": "began", "x": 640, "y": 360}}
{"t": 1.3, "touch": {"finger": 1, "phase": "ended", "x": 640, "y": 360}}
{"t": 2.0, "tap": "UI_AdsClose"})"));
    Seconds(1.5f);
    EXPECT_EQ(pressed, 0);
    Seconds(1);
    EXPECT_EQ(log.seen, "LOC");
    // Steps beyond the point where the countdown would have ended, to show that a closed ad pays
    // no late reward.
    Seconds(6);
    EXPECT_EQ(log.seen, "LOC");
}

TEST_F(Local, TheOverlayOutlivesASceneChangeAndAnAbandonedAdGrantsNothing) {
    Log log;
    auto ad = Loaded(log);
    ad->Show();
    // From here on the log cannot change: it stays at LO whatever the overlay does.
    ad->ClearHandlers();  // its owner went with the scene
    world.UnloadScene();
    Seconds(kDt);
    EXPECT_NE(cv::GameObject::Find(LocalAds::kOverlayName), nullptr);
    // Drops the test's own reference while the ad is showing. The 6 s that follow take the
    // countdown past its end with no owner left to reward.
    ad.reset();
    Seconds(6);
    EXPECT_EQ(log.seen, "LO");
    // The overlay still waits for its close although its owner is gone, so it has to be closed
    // here before it can disappear.
    ads->Close();
    Seconds(kDt);
    EXPECT_EQ(cv::GameObject::Find(LocalAds::kOverlayName), nullptr);
}

TEST(LocalFill, TheFailureRateIsHonouredFromItsOwnSource) {
    // At 0 and 1 the outcome is certain; 0.5 shows that the rate really mixes both.
    for (float rate : {0.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(rate);
        cv::World world;
        world.AddSystem<AdsSystem>(std::make_unique<LocalAds>(
            LocalAdsOptions{.loadDelay = 0.1f, .fillFailureRate = rate}, 3));
        int filled = 0, failed = 0;
        // Holds on to the ads until their answers arrive, since nothing else in the test does.
        std::vector<std::shared_ptr<InterstitialAd>> all;
        for (int i = 0; i < 200; ++i) {
            auto ad = all.emplace_back(InterstitialAd::Create("i"));
            ad->OnAdLoaded = [&] { ++filled; };
            ad->OnAdFailedToLoad = [&](const AdError& e) {
                EXPECT_EQ(e.code, kNoFill);
                ++failed;
            };
            ad->LoadAd({});
        }
        // Notes the first number that seed 1 gives, then seeds again. If the step drew from the
        // game's generator, the number read afterwards would be a later one and differ.
        cv::Random::InitState(1);
        const uint32_t seeded = cv::Random::NextU32();
        cv::Random::InitState(1);
        // A single step of 0.2 s passes the 0.1 s delay, so all 200 loads are answered in it.
        world.Step(0.2f);
        EXPECT_EQ(filled + failed, 200);
        // At a rate of 0.5 about 100 of the 200 go each way, with a standard deviation near 7, so
        // at least 60 of each leaves ample room for chance.
        const int lowest = rate == 0.5f ? 60 : 0;
        EXPECT_EQ(failed == 0, rate == 0);
        EXPECT_EQ(filled == 0, rate == 1);
        EXPECT_GE(std::min(filled, failed), lowest);
        EXPECT_EQ(cv::Random::NextU32(), seeded) << "the game's random numbers did not move";
    }
}

TEST_F(Local, ABannerIsAStripAtTheTopUntilItIsDestroyed) {
    auto banner = BannerView::Create("b", AdSize::Banner(), AdPosition::Top);
    int loaded = 0;
    banner->OnAdLoaded = [&] { ++loaded; };
    banner->LoadAd({});
    Seconds(1.05f);
    EXPECT_EQ(loaded, 1);
    cv::GameObject* strip = cv::GameObject::Find(LocalAds::kBannerName);
    ASSERT_NE(strip, nullptr);
    // The rectangle to measure belongs to the strip's first child, not to the object found by
    // name.
    const cv::Rect r = strip->transform()
                           ->GetChild(0)
                           ->gameObject()
                           ->GetComponent<cv::RectTransform>()
                           ->screenRect();
    EXPECT_NEAR(r.width, 320, 0.5f);
    EXPECT_NEAR(r.height, 50, 0.5f);
    // Screen y grows upwards, so a strip at the top has its upper edge, y plus height, at the
    // screen's height.
    EXPECT_NEAR(r.y + r.height, cv::Screen::height(), 0.5f) << "at the top";
    banner->Hide();
    Seconds(kDt);
    // Hiding only deactivates the strip, so the pointer found earlier still holds; after Destroy
    // and a frame it no longer does, and the last check searches by name instead.
    EXPECT_FALSE(strip->activeSelf());
    banner->Destroy();
    Seconds(kDt);
    EXPECT_EQ(cv::GameObject::Find(LocalAds::kBannerName), nullptr);
}

}  // namespace
}  // namespace sdk
