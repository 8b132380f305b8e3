/*
 * Drives the game manager against a scripted platform: signing in, saving and loading progress in
 * the cloud, settling a conflict, and posting the kill count. The manager is a singleton, so each
 * test hands it a new platform and keeps a raw pointer to script the answers and read what was
 * called. Requests are answered only as the platform is pumped, so a test starts an action, pumps
 * until nothing is pending, and then checks the stored values and the save button's text.
 */
#include "game/services/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/prefs/prefs.h"
#include "game/services/ui_page3.h"
#include "sdk/services/scripted_services.h"

namespace game {
namespace {

using sdk::RequestStatus;
using sdk::ScriptedServices;
using sdk::SelectStatus;

struct Services : ::testing::Test {
    // Not owned: the manager holds the platform, and this pointer dangles as soon as another one
    // is set.
    ScriptedServices* s = nullptr;
    void SetUp() override {
        cv::Prefs::DeleteAll();
        auto p = std::make_unique<ScriptedServices>();
        s = p.get();
        gm().SetServices(std::move(p));
        UI_page3::_SaveGames = "Save";
    }
    void TearDown() override {
        // The manager outlives the test, so it is left with a fresh, signed-out platform.
        gm().SetServices(std::make_unique<ScriptedServices>());
        cv::Prefs::DeleteAll();
    }
    static GameManager& gm() { return GameManager::Instance(); }
    void Settle() {
        // The cap of 200 steps of 0.1 s, 20 s of platform time, lets a request that never ends
        // fail a check instead of hanging the run.
        for (int i = 0; i < 200 && s->Pending(); ++i) s->Pump(0.1);
    }
    void SignIn() {
        gm().Authenticate();
        Settle();
        ASSERT_TRUE(gm().Authenticated());
    }
    std::string Stored() const {
        auto it = s->cloud.find(GameManager::kSavedGameName);
        return it == s->cloud.end() ? ""
                                    : std::string(it->second.data.begin(), it->second.data.end());
    }
};

TEST_F(Services, SignInGoesThroughConnectingAndASecondPressWaits) {
    // With a delay of 1 s the first pump of 0.5 s leaves the sign-in open, and 0.6 s more makes
    // 1.1 s and completes it.
    s->delaySeconds = 1;  // a slow platform
    gm().Authenticate();
    EXPECT_TRUE(gm().Authenticating());
    gm().Authenticate();  // pressed again while connecting
    s->Pump(0.5);
    EXPECT_TRUE(gm().Authenticating());
    s->Pump(0.6);
    EXPECT_FALSE(gm().Authenticating());
    EXPECT_TRUE(gm().Authenticated());
    EXPECT_EQ(std::count(s->calls.begin(), s->calls.end(), "Authenticate"), 1);
    EXPECT_EQ(s->config.leaderboardId, GameManager::KillsLeaderboardId());
    gm().SignOut();
    EXPECT_FALSE(gm().Authenticated());

    s->signInSucceeds = false;
    gm().Authenticate();
    Settle();
    EXPECT_FALSE(gm().Authenticating());
    EXPECT_FALSE(gm().Authenticated());
}

TEST_F(Services, SaveAndLoadCarryTheProgressThroughTheCloud) {
    gm().SaveProgress();
    EXPECT_EQ(UI_page3::_SaveGames, "Save") << "signed out: nothing happens";
    EXPECT_TRUE(s->calls.empty());

    SignIn();
    cv::Prefs::SetInt(keys::GlobleStars, 15);
    cv::Prefs::SetInt("Weapon01HitPower", 12);
    gm().SaveProgress();
    EXPECT_EQ(UI_page3::_SaveGames, "Saving");
    Settle();
    EXPECT_EQ(UI_page3::_SaveGames, "Success");
    // The star count follows the version mark directly, as its key stands first in the snapshot
    // list.
    EXPECT_EQ(Stored().rfind("GPv3:15:", 0), 0u) << Stored();
    EXPECT_EQ(s->lastUpdate.description.rfind("Saved Game at ", 0), 0u);
    EXPECT_GE(s->lastUpdate.playedMillis, 0);

    // Emptied so that the values checked below can only have come from the cloud.
    cv::Prefs::DeleteAll();
    gm().LoadFromCloud();
    Settle();
    EXPECT_EQ(s->lastSelectTitle, "Select saved game to load");
    EXPECT_EQ(s->lastSelectMax, 4u);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 15);
    EXPECT_EQ(cv::Prefs::GetInt("Weapon01HitPower"), 12);
}

TEST_F(Services, FailuresAndBackingOutChangeNothing) {
    SignIn();
    s->commitStatus = RequestStatus::Failure;
    gm().SaveProgress();
    Settle();
    EXPECT_EQ(UI_page3::_SaveGames, "Failed");

    s->commitStatus = RequestStatus::Success;
    s->openStatus = RequestStatus::TimeoutError;
    UI_page3::_SaveGames = "Save";
    gm().SaveProgress();
    Settle();
    EXPECT_EQ(UI_page3::_SaveGames, "Saving") << "a failed open ends the flow where it is";
    s->openStatus = RequestStatus::Success;

    auto put = [&](const std::string& text) {
        s->cloud["Cindervault"] = {{"Cindervault", "d", 1, 1}, {text.begin(), text.end()}, {}};
    };
    cv::Prefs::SetInt(keys::GlobleStars, 3);
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The text holds 40 stars, then 139 fields of -9, then 100: 141 fields after the version mark.
    std::string full = "GPv3:40";  // a good snapshot: only the flow may stop it
    for (int i = 1; i < 140; ++i) full += ":-9";
    full += ":100";
    std::string damaged = full;
    // Only the field after the stars is spoilt. The 40 before it still reads well, so this catches
    // a load that writes values before it has checked the whole text.
    damaged.replace(damaged.find(":-9"), 3, ":x");
    const Case cases[] = {
        {"backed out",
         [&] {
             put(full);
             s->selectStatus = SelectStatus::BackedOut;
         }},
        {"read fails",
         [&] {
             put(full);
             s->readStatus = RequestStatus::Failure;
         }},
        {"foreign data", [&] { put("not a snapshot"); }},
        {"damaged data", [&] { put(damaged); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows leave their failing status behind, so both are reset before the row sets
        // its own.
        s->selectStatus = SelectStatus::Selected;
        s->readStatus = RequestStatus::Success;
        c.arrange();
        gm().LoadFromCloud();
        Settle();
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 3);
        // The stars must remain the only entry; a snapshot applied in part would add other keys.
        EXPECT_EQ(cv::Prefs::Entries().size(), 1u);
    }
}

TEST_F(Services, AConflictOpensTheVersionPlayedLongest) {
    SignIn();
    auto text = [](int stars) {
        std::string t = "GPv3:" + std::to_string(stars);
        for (int i = 1; i < 140; ++i) t += ":-9";
        t += ":100";
        return std::vector<uint8_t>(t.begin(), t.end());
    };
    // The two versions differ in their stars, so the result tells which one was opened: 9000
    // played against 1000 gives 20.
    s->cloud["Cindervault"] = {{"Cindervault", "a", 1000, 1}, text(10), {}};
    s->conflicts["Cindervault"] = {{"Cindervault", "b", 9000, 2}, text(20), {}};
    gm().LoadFromCloud();
    Settle();
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 20);
}

TEST_F(Services, TheKillCountIsPostedOnlyWhenHigherSinceTheAppStarted) {
    cv::Prefs::SetInt(keys::KillMonsters, 150);
    gm().PostToLeaderboard();
    EXPECT_TRUE(s->scores.empty()) << "signed out";
    SignIn();
    // Opening the leaderboard posts the 150 first. The lower 120 then makes no call at all, which
    // is why ShowLeaderboard is still the last one.
    gm().ShowLeaderboardUI();
    cv::Prefs::SetInt(keys::KillMonsters, 120);
    gm().PostToLeaderboard();
    ASSERT_EQ(s->scores.size(), 1u);
    EXPECT_EQ(s->scores[0].first, 150);
    EXPECT_EQ(s->scores[0].second, GameManager::KillsLeaderboardId());
    EXPECT_EQ(s->calls.back(), "ShowLeaderboard");

    // A restart of the app forgets what was posted.
    auto fresh = std::make_unique<ScriptedServices>();
    // Repointed before the old platform is replaced. With nothing posted on the new one, 120 goes
    // out although 150 was posted before.
    s = fresh.get();
    gm().SetServices(std::move(fresh));
    SignIn();
    gm().PostToLeaderboard();
    ASSERT_EQ(s->scores.size(), 1u);
    EXPECT_EQ(s->scores[0].first, 120);
    gm().ShowAchievementsUI();
    EXPECT_EQ(s->calls.back(), "ShowAchievements");
}

}  // namespace
}  // namespace game
