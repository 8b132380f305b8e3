// What ends a level attempt on the bundled HUD: the dead screen with its dissolve, the failed
// screen, the endless finish, and leaving the sight view on the way.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/scene_manager.h"
#include "engine/render/camera.h"
#include "game/core/game_dump.h"
#include "game/core/saved_keys.h"
#include "game/level/level_outcome.h"
#include "game/level/monster_source.h"
#include "tests/game/hud/hud_fixture.h"

namespace game {
namespace {

using M = MonsterSource;
using P = PlayerController;

// Each test starts a living player on a built HUD, then changes the static life or lives and steps
// frames so that the HUD notices by itself. The outcome is read from the screens, the saved keys,
// the time scale and the probes, which count the calls that reach their objects. Level and lives
// must be set before the HUD is built, while the change that ends the attempt comes after Start.
struct EndScreens : cvtest::HudTest {
    cvtest::HudProbe* ads = nullptr;
    void Start(int level, int lives = 5) {
        cv::Prefs::SetInt(keys::Level, level);
        M::_SceneStaticLife = M::_RestarStaticLife = lives;
        Build();
        ads = canvas->AddComponent<cvtest::HudProbe>();
        Frames();
    }
    // This reads the screen's own flag and ignores its parents. The screen must exist under the
    // canvas.
    bool Shown(const char* screen) const { return Child(screen)->activeSelf(); }
};

TEST_F(EndScreens, WhatEndsTheAttempt) {
    struct Case {
        const char* what;
        int level;
        float life;
        int lives;
        bool dead, failed, finish;
    };
    // Level 3 plays by the endless rule: running out of life or of lives both lead to the finish
    // screen. On the other levels death wins when both run out in one frame, which leaves one
    // screen and one ad offer.
    const Case cases[] = {
        {"playing", 1, 10, 1, false, false, false},
        {"dead", 1, 0, 5, true, false, false},
        {"dead below zero", 0, -3, 5, true, false, false},
        {"failed", 2, 10, 0, false, true, false},
        {"failed below zero", 1, 4, -4, false, true, false},
        {"dead and failed in one frame: dead only", 1, 0, 0, true, false, false},
        {"endless: death finishes", 3, 0, 5, false, false, true},
        {"endless: no lives finishes", 3, 10, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        Start(c.level);
        P::_PlayerStaticLife = c.life;
        M::_SceneStaticLife = c.lives;
        // Several frames pass with the value still at or below zero, so an offer repeated each
        // frame would push the count above 1.
        Frames(3);
        EXPECT_EQ(Shown("UI_Dead"), c.dead);
        EXPECT_EQ(Shown("UI_Failed"), c.failed);
        EXPECT_EQ(Shown("UI_Finish"), c.finish);
        EXPECT_EQ(ads->ads, c.dead || c.failed ? 1 : 0) << "one ad offer per screen";
        EXPECT_FLOAT_EQ(cv::Time::timeScale(), c.finish ? kLevelEndTimeScale : 1.0f);
        cv::Destroy(canvas);
        // A frame is stepped after Destroy so the old canvas is gone before the next case builds
        // its own.
        Frames();
        // Life is static and would otherwise have the next case start with a dead player.
        P::_PlayerStaticLife = 10;
        cv::Time::SetTimeScale(1);
    }
}

TEST_F(EndScreens, TheDeadPictureDissolvesTowardsOne) {
    Start(1);
    EXPECT_EQ(Dissolve(), -1);
    P::_PlayerStaticLife = 0;
    Frames();
    // Half the frame time's share of the distance left, each frame.
    EXPECT_FLOAT_EQ(Dissolve(), -1 + 2 * cvtest::kHudDt * 0.5f);
    float last = Dissolve();
    // Each frame closes a fixed share of what is left, so the steps shrink and the value rises
    // without reaching 1. Ending above 0.9 means that less than a twentieth of the starting
    // distance of 2 remains.
    for (int i = 0; i < 500; ++i) {
        Frames();
        ASSERT_GT(Dissolve(), last);
        ASSERT_LT(Dissolve(), 1);
        last = Dissolve();
    }
    EXPECT_GT(last, 0.9f);
}

// Dying zoomed in: the zoom goes out that frame, the view flips back a frame later, and the
// flip waits for the view switch to show.
TEST_F(EndScreens, DyingInTheSightViewLeavesIt) {
    // The zoomed camera and the fire button's probe are in the world before the HUD starts; the
    // narrow field of view stands for the zoom.
    cv::GameObject* cam = world.CreateObject("SightCamera");
    cam->tag = "MainCamera";
    cam->AddComponent<cv::Camera>()->fieldOfView = 10;
    auto* zoom = world.CreateObject("UI_sightFire")->AddComponent<cvtest::HudProbe>();
    Start(1);
    // The switch hangs under the HUD's right-hand group, so it can be made only after Start has
    // built the HUD.
    cv::GameObject* sw = world.CreateObject("UI_Auto_Sight", hud->_UI_Right->transform());
    auto* flips = sw->AddComponent<cvtest::HudProbe>();
    sw->SetActive(false);  // hidden for now, as the zoom's view list may leave it
    P::_SightCamera = true;

    P::_PlayerStaticLife = 0;
    Frames();
    EXPECT_EQ(zoom->zooms, 1);
    EXPECT_EQ(flips->flips, 0);
    // The flip stays due while the switch is hidden. Giving up after one try would leave the
    // player in the sight view.
    Frames(10);
    EXPECT_EQ(flips->flips, 0) << "retrying while the switch is hidden";
    sw->SetActive(true);
    Frames(2);
    EXPECT_EQ(flips->flips, 1);
    // Further frames show that the flip happens once: a second one would turn the view back again.
    Frames(10);
    EXPECT_EQ(flips->flips, 1);
    EXPECT_EQ(zoom->zooms, 1);
}

TEST_F(EndScreens, FailingOutOfTheNormalViewKeepsTheView) {
    auto* zoom = world.CreateObject("UI_sightFire")->AddComponent<cvtest::HudProbe>();
    Start(1);
    auto* flips = world.CreateObject("UI_Auto_Sight", hud->_UI_Right->transform())
                      ->AddComponent<cvtest::HudProbe>();
    M::_SceneStaticLife = 0;
    Frames(5);
    EXPECT_TRUE(Shown("UI_Failed"));
    // Neither probe may be called, since the sight view was never entered; one sum checks both.
    EXPECT_EQ(zoom->zooms + flips->flips, 0);
}

TEST_F(EndScreens, TheStateDumpShowsTheOutcome) {
    // Before a HUD is built each entry is null, which the dump keeps apart from false, a screen
    // that exists but is hidden.
    cv::Json j = GameStateJson();
    for (const char* screen : {"_FinishUI", "_UI_Dead", "_UI_Failed"})
        EXPECT_TRUE(j[screen].is_null()) << screen << ": no display in the scene";
    Start(1);
    UI_Fire::_Sig = true;
    P::_SightCamera = true;
    P::_PlayerStaticLife = 0;
    Frames();
    j = GameStateJson();
    EXPECT_EQ(j["_UI_Dead"], true);
    EXPECT_EQ(j["_UI_Failed"], false);
    EXPECT_EQ(j["_FinishUI"], false);
    EXPECT_EQ(j["_Sig"], true);
    EXPECT_EQ(j["_SightCamera"], true);
    cv::Time::SetTimeScale(0);
    // A new dump is taken because the earlier one holds the values of its own moment.
    EXPECT_EQ(GameStateJson()["timeScale"], 0);
}

// Endless mode pays by the stages completed (MonsterNum - 1) and keeps the best of them.
TEST_F(EndScreens, TheEndlessFinish) {
    struct Case {
        const char* what;
        // -2 marks a missing key because -1 is a value that can really be stored, as the unlocked
        // scene shows.
        int stages, globalMoney, best;  // best -2: no key yet
        int key, stars, money;
        const char* line;  // nullptr: no star line
    };
    // Reaching stage 5 means 4 completed: 4 * 900 pays 3600 and, with no record, adds 4 stars to
    // the 10. Reaching 7 against a record of 4 keeps 6 and adds only the difference, 2. A worse
    // run still pays but leaves record and stars alone. A stored -1 counts as no stars, so 2
    // completed add 2.
    const Case cases[] = {
        {"only the first stage reached", 1, 900, -2, 0, 10, 0, nullptr},
        {"a first record", 5, 900, -2, 4, 14, 3600, "X4"},
        {"an unlocked scene", 3, 100, -1, 2, 12, 200, "X2"},
        {"worse than the record", 3, 100, 4, 4, 10, 200, "X2"},
        {"better than the record", 7, 100, 4, 6, 12, 600, "X6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        // Records and totals from the previous case would change the sums.
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt(keys::GlobleStars, 10);
        cv::Prefs::SetInt(keys::GlobleMoney, 1000);
        cv::Prefs::SetInt(keys::KillMonsters, 7);
        const std::string key = SceneKey(3, cv::SceneManager::GetActiveScene().buildIndex);
        if (c.best != -2) cv::Prefs::SetInt(key, c.best);
        Start(3);
        M::MonsterNum = c.stages;
        M::_GlobalMoney = c.globalMoney;
        M::_KillMonsters = 30;
        P::_PlayerStaticLife = 0;
        // The finish stays up for several frames, so paying on each of them would show in the
        // totals.
        Frames(10);
        EXPECT_EQ(cv::Prefs::GetInt(key), c.key);
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), c.stars);
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 1000 + c.money) << "paid once";
        EXPECT_EQ(cv::Prefs::GetInt(keys::KillMonsters), 37);
        EXPECT_EQ(M::PassStarts, c.stages - 1);
        EXPECT_EQ(Child("UI_Finish/UI_FinishMoney")->GetComponent<cv::Text>()->text,
                  "$: " + std::to_string(c.money));
        cv::GameObject* line = Child("UI_Finish/UI_L3Stars");
        EXPECT_EQ(line->activeSelf(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(line->GetComponentInChildren<cv::Text>()->text, c.line);
        }
        EXPECT_FALSE(Shown("UI_Dead"));
        cv::Destroy(canvas);
        Frames();
        P::_PlayerStaticLife = 10;
    }
}

}  // namespace
}  // namespace game
