// The game binary end to end: stars and money earned in the first level buy a hit-power level
// in the menu, the progress goes to the Local cloud, the store is cleared, the saved game is
// loaded back from the selection screen, and the bought level is in force in the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct ProgressRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cv_progress_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static json Tap(double t, const char* name) { return {{"t", t}, {"tap", name}}; }
    // One run on the same data folder; the dump at its end.
    json Run(const std::string& args, const std::vector<json>& script, double seconds) {
        const fs::path in = dir / "script.jsonl", out = dir / "dump.json";
        {
            std::vector<json> lines = script;
            std::stable_sort(lines.begin(), lines.end(),
                             [](const json& a, const json& b) { return a["t"] < b["t"]; });
            std::ofstream f(in);
            for (const json& line : lines) f << line.dump() << "\n";
        }
        cvtest::GameRun r =
            cvtest::RunGame("--headless --data-dir " + (dir / "data").string() +
                            " --seed 3 --fixed-dt 0.05 --seconds " + std::to_string(seconds) + " " +
                            args + " --input " + in.string() + " --dump-state " + out.string());
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream f(out);
        return f ? json::parse(f) : json();
    }
    static int Pref(const json& d, const char* key) {
        const json& p = d["prefs"];
        return p.contains(key) ? p[key]["value"].get<int>() : -1000;
    }
};

TEST_F(ProgressRun, AnUpgradeBoughtWithEarnedMoneySurvivesACloudRoundTrip) {
    // The first level at difficulty 1, cleared to its finish screen (as a player would).
    std::vector<json> play = {Tap(6, "UI_Level1"), Tap(6.5, "UI_Scene01"), Tap(14, "UI_Start")};
    for (double t : {19.1, 24.1, 29.1}) play.push_back(Tap(t, "UI_Start"));
    for (double t = 14.5; t <= 32; t += 0.25)
        play.push_back(
            {{"t", t}, {"send", {{"object", "Canvas"}, {"message", "KillAllMonsters"}}}});
    const json earned = Run("", play, 32);
    ASSERT_EQ(earned["game"]["_FinishUI"], true);
    const int stars = Pref(earned, "GlobleStars"), money = Pref(earned, "GlobleMoney");
    ASSERT_GT(stars, 0);
    ASSERT_GE(money, 300);

    // Menu: buy pistol hit power 15 (300), then save on the services page (the menu signs in).
    const json bought =
        Run("--scene 1",
            {Tap(0.5, "UI_ToUpgrades"), Tap(1, "Weapon00"), Tap(1.5, "UI_Upgrade"), Tap(2, "15"),
             Tap(2.5, "UI_Back"), Tap(3, "UI_ToServices"), Tap(3.5, "UI_Save")},
            5);
    EXPECT_EQ(Pref(bought, "Weapon00HitPower"), 15);
    EXPECT_EQ(Pref(bought, "GlobleMoney"), money - 300);
    EXPECT_EQ(bought["game"]["services"]["signedIn"], true);
    EXPECT_EQ(bought["game"]["services"]["saving"], "Success");
    ASSERT_TRUE(fs::exists(dir / "data" / "data" / "cloud" / "Cindervault.cvsave"));

    // Clear the store, then load the saved game from the selection screen: the menu reloads.
    const json loaded = Run("--scene 1",
                            {Tap(0.5, "UI_ToServices"), Tap(1, "UI_ClearProgress"),
                             Tap(1.5, "UI_Load"), Tap(2.5, "SavedGame0")},
                            5);
    EXPECT_EQ(loaded["scene"]["name"], "Menu");
    EXPECT_EQ(Pref(loaded, "Weapon00HitPower"), 15);
    EXPECT_EQ(Pref(loaded, "GlobleStars"), stars);
    EXPECT_EQ(Pref(loaded, "GlobleMoney"), money - 300);

    // The next level arms the pistol with the bought hit power.
    const json level = Run("--scene 2", {}, 1);
    EXPECT_EQ(level["game"]["_PlayerWeapon"], "Weapon00");
    EXPECT_EQ(level["game"]["_HitPower"], 15);
}

}  // namespace
