// The game binary playing the first level headless: a scripted tap on "UI_Start", nobody
// shooting, the state read back from --dump-state at several moments of the same run (each
// moment is its own run with the same seed, script and frame time, so they are one timeline).
#include <gtest/gtest.h>

#include "tests/support/run_game.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// Level02's first stage is "3/2,2/3,3"; its scene has 20 lives and 2000 start money.
constexpr int kLives = 20;
constexpr int kSpawnedAfterWave[] = {0, 3, 7, 13};

struct Level02Run : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cv_level_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "tap.jsonl") << "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The "game" section after `seconds` of play; the store starts as the menu leaves it on a
    // first run (the two starter weapons owned).
    nlohmann::json GameAt(int seconds) {
        const fs::path data = dir / std::to_string(seconds);
        const fs::path out = data / "dump.json";
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --data-dir " + data.string() +
            " --scene 2 --seed 3 --fixed-dt 0.05 --seconds " + std::to_string(seconds) +
            " --set-pref Level=1 --set-pref Weapon00=1 --set-pref Weapon01=1 --input " +
            (dir / "tap.jsonl").string() + " --dump-state " + out.string());
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(out);
        if (!in) return {};
        nlohmann::json j = nlohmann::json::parse(in);
        EXPECT_EQ(j["scene"]["name"], "Level02");
        return j["game"];
    }
};

TEST_F(Level02Run, UnshotMonstersWalkToTheEndAndTheStageBreaksOnlyOnceTheFieldIsClear) {
    const nlohmann::json start = GameAt(3);
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(start["_GameStart"], true);
    EXPECT_EQ(start["MonsterNum"], 1);
    EXPECT_EQ(start["_SubsetNum"], 1);
    EXPECT_EQ(start["_Monsters"], 3);
    EXPECT_EQ(start["_SceneStaticLife"], kLives);
    EXPECT_EQ(start["_Money"], 2000);
    EXPECT_EQ(start["_PlayerStaticLife"], 10);
    EXPECT_EQ(start["_PlayerWeapon"], "Weapon00");

    // While the stage runs every monster spawned so far is either on the field or has cost a
    // life at the end point; the next wave comes only when none is left on the field.
    bool lostMidStage = false;
    for (int t : {60, 130}) {
        SCOPED_TRACE(t);
        const nlohmann::json g = GameAt(t);
        ASSERT_TRUE(g.is_object());
        ASSERT_EQ(g["_GameStart"], true);
        const int wave = g["_SubsetNum"], live = g["_Monsters"], lives = g["_SceneStaticLife"];
        ASSERT_GE(wave, 1);
        ASSERT_LE(wave, 3);
        EXPECT_GT(live, 0) << "a cleared wave is followed in the next frame";
        EXPECT_EQ(kLives - lives + live, kSpawnedAfterWave[wave]);
        EXPECT_EQ(g["_KillMonsters"], 0);
        lostMidStage = lostMidStage || lives < kLives;
    }
    EXPECT_TRUE(lostMidStage) << "monsters reached the end point while the stage ran";

    const nlohmann::json brk = GameAt(280);
    ASSERT_TRUE(brk.is_object());
    EXPECT_EQ(brk["_GameStart"], false) << "the stage break waits for the start button";
    EXPECT_EQ(brk["MonsterNum"], 1);
    EXPECT_EQ(brk["_SubsetNum"], 3);
    EXPECT_EQ(brk["_Monsters"], 0);
    EXPECT_EQ(brk["_SceneStaticLife"], kLives - kSpawnedAfterWave[3]);
    EXPECT_EQ(brk["_Money"], 2000 + 1500);
    EXPECT_EQ(brk["_clips"], 12) << "refilled from the store";
    EXPECT_EQ(brk["_Ammo"], -99);
}

}  // namespace
