// The game binary played headless from input scripts, read back from --dump-state. Each
// moment of a timeline is its own run with the same seed, script and frame time. The scripts
// tap what the display offers; nobody aims, so the HUD's kill-all stands in for the shooting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct HudRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cv_hudrun_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Script lines in any order; written sorted by time.
    void Script(std::vector<json> lines) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const json& a, const json& b) { return a["t"] < b["t"]; });
        std::ofstream out(dir / "script.jsonl");
        for (const json& l : lines) out << l.dump() << "\n";
    }
    static json Tap(double t, const char* widget) { return {{"t", t}, {"tap", widget}}; }
    // KillAllMonsters to the display every quarter second from `from` to `to`.
    static void KillAll(std::vector<json>& lines, double from, double to) {
        for (double t = from; t < to; t += 0.25)
            lines.push_back(
                {{"t", t}, {"send", {{"object", "Canvas"}, {"message", "KillAllMonsters"}}}});
    }

    // The dump after `seconds` of a run from a fresh data directory.
    json At(double seconds, const std::string& args = "") {
        const fs::path data = dir / std::to_string(seconds);
        const fs::path out = data / "dump.json";
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --data-dir " + data.string() + " --seed 3 --fixed-dt 0.05 --seconds " +
            std::to_string(seconds) + " " + args + " --input " + (dir / "script.jsonl").string() +
            " --dump-state " + out.string());
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(out);
        if (!in) return {};
        return json::parse(in);
    }
    static int Pref(const json& dump, const char* key) {
        const json& p = dump["prefs"];
        return p.contains(key) ? p[key]["value"].get<int>() : -1000;
    }
};

// From the loading scene through the menu to scene 2 at difficulty 1, cleared to the finish.
TEST_F(HudRun, AFirstRunPlaysTheFirstLevelToTheFinishScreen) {
    std::vector<json> s = {Tap(6, "UI_Level1"), Tap(6.5, "UI_Scene01"), Tap(14, "UI_Start")};
    // A short walk on the movement stick (its centre is at 190, 190).
    for (auto [t, phase, y] :
         {std::tuple{14.2, "began", 190}, {14.3, "moved", 250}, {15.3, "ended", 250}})
        s.push_back({{"t", t}, {"touch", {{"finger", 3}, {"phase", phase}, {"x", 190}, {"y", y}}}});
    // Stage breaks wait for the start button; the finish screen covers it once the level ends.
    for (double t : {19.1, 24.1, 29.1}) s.push_back(Tap(t, "UI_Start"));
    KillAll(s, 14.5, 32);
    Script(s);

    struct Moment {
        double t;
        const char* scene;
    };
    for (const Moment m : {Moment{0.05, "Loading"}, Moment{6, "Menu"}, Moment{8, "Loading"}}) {
        const json d = At(m.t);
        EXPECT_EQ(d["scene"]["name"], m.scene) << m.t;
    }
    const json level = At(14);
    EXPECT_EQ(level["scene"]["name"], "Level02");
    EXPECT_EQ(Pref(level, "Level"), 1);
    EXPECT_EQ(level["game"]["_SceneStaticLife"], 20) << "difficulty 1 keeps the scene's lives";
    EXPECT_EQ(level["game"]["_FinishUI"], false);

    const json end = At(32);
    const json& g = end["game"];
    ASSERT_EQ(end["scene"]["name"], "Level02");
    EXPECT_EQ(g["_FinishUI"], true);
    EXPECT_EQ(g["_UI_Dead"], false);
    EXPECT_EQ(g["_UI_Failed"], false);
    EXPECT_EQ(g["MonsterNum"], 3) << "all three stages";
    EXPECT_EQ(g["_Monsters"], 0);
    EXPECT_FLOAT_EQ(g["timeScale"].get<float>(), 0.2f);
    const int stars = g["PassStarts"];
    EXPECT_EQ(stars, 3) << "no life lost, never hit";
    EXPECT_EQ(Pref(end, "Level1Scene02"), stars);
    EXPECT_EQ(Pref(end, "GlobleStars"), stars);
    const int earned = g["_GlobalMoney"];
    EXPECT_GT(earned, 0);
    EXPECT_EQ(Pref(end, "GlobleMoney"), 2000 + (earned + 2 * 2000) * stars);
    EXPECT_EQ(Pref(end, "KillMonsters"), g["_KillMonsters"].get<int>());
    EXPECT_EQ(Pref(end, "ContinueScene"), 3);
    for (const char* key : {"Level0Scene03", "Level1Scene03", "Level2Scene02", "Level3Scene02"})
        EXPECT_EQ(Pref(end, key), -1) << key << " unlocked";
}

// Hard difficulty's five lives run out with nobody shooting. The rewarded interstitial that
// follows is closed early, which leaves the failed screen; its ad button's rewarded ad,
// watched to the end, continues: the first stage again with full lives and the stage's money
// plus 1500, and the level is then cleared.
// A script's desktop keys and mouse play as a player's do: a held "w" walks, a right-button
// drag past the aim area's rim turns and fires, Esc pauses. The run's recording replays to
// the same state.
TEST_F(HudRun, ScriptedDesktopKeysAndMouseWalkAimFirePauseAndReplay) {
    auto mouse = [](double t, json m) { return json{{"t", t}, {"mouse", m}}; };
    Script({Tap(0.5, "UI_Start"),
            {{"t", 2}, {"key", "w"}, {"down", true}},
            {{"t", 4}, {"key", "w"}, {"down", false}},
            mouse(5, {{"button", 1}, {"down", true}, {"x", 640}, {"y", 360}}),
            mouse(5.2, {{"x", 800}, {"y", 360}}),
            mouse(6.5, {{"button", 1}, {"down", false}}),
            {{"t", 7}, {"key", "escape"}}});
    const std::string level = "--scene 2 --set-pref Level=2 --set-pref Weapon00=1";
    const json before = At(1.9, level)["game"];
    const fs::path rec = dir / "rec.jsonl";
    const json after = At(8, level + " --record " + rec.string())["game"];
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    auto walked = [&](const json& a, const json& b) {
        return std::hypot(a["_PlayerPos"][0].get<double>() - b["_PlayerPos"][0].get<double>(),
                          a["_PlayerPos"][2].get<double>() - b["_PlayerPos"][2].get<double>());
    };
    EXPECT_GT(walked(before, after), 1.0);
    EXPECT_NE(before["_PlayerRoate"], after["_PlayerRoate"]) << "the drag turned the player";
    EXPECT_LT(after["_clips"].get<int>() + after["_Ammo"].get<int>(),
              before["_clips"].get<int>() + before["_Ammo"].get<int>())
        << "pushed past the rim, it fired";
    EXPECT_EQ(before["timeScale"], 1);
    EXPECT_EQ(after["timeScale"], 0) << "Esc paused";

    const fs::path data = dir / "replay";
    cvtest::GameRun r = cvtest::RunGame(
        "--headless --data-dir " + data.string() + " --seed 3 --fixed-dt 0.05 --seconds 8 " +
        level + " --input " + rec.string() + " --dump-state " + (data / "dump.json").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(data / "dump.json");
    const json replay = json::parse(in)["game"];
    for (const char* k : {"_PlayerPos", "_PlayerRoate", "_clips", "_Ammo", "timeScale", "_Money"})
        EXPECT_EQ(replay[k], after[k]) << k;
}

TEST_F(HudRun, FailingAndContinuingThroughAWatchedAdReplaysTheStage) {
    // The moment the last life is gone and the interstitial shows; the rest follows from it.
    constexpr double T = 81;
    std::vector<json> s = {Tap(0.5, "UI_Start"), Tap(T + 0.5, "UI_AdsClose"),
                           Tap(T + 1, "UI_FailedAdsContinue"), Tap(T + 6.5, "UI_AdsClose"),
                           Tap(T + 7.5, "UI_Start")};
    for (double t : {T + 12.6, T + 17.6, T + 22.6}) s.push_back(Tap(t, "UI_Start"));
    KillAll(s, T + 8, T + 29.5);
    Script(s);
    const std::string args =
        "--scene 2 --set-pref Level=2 --set-pref Weapon00=1 --set-pref Weapon01=1";

    const json failed = At(T, args)["game"];
    EXPECT_EQ(failed["_UI_Failed"], true);
    EXPECT_EQ(failed["_UI_Dead"], false);
    EXPECT_LE(failed["_SceneStaticLife"], 0);
    EXPECT_EQ(failed["MonsterNum"], 1);
    EXPECT_EQ(failed["ads"]["platform"]["showing"]["format"], "rewardedInterstitial");

    const json closed = At(T + 0.7, args)["game"];
    EXPECT_EQ(closed["_UI_Failed"], true) << "closed early: no continue";
    EXPECT_EQ(closed["ads"]["platform"]["showing"], nullptr);

    const json watching = At(T + 5.5, args)["game"];
    EXPECT_EQ(watching["_UI_Failed"], true);
    EXPECT_EQ(watching["ads"]["platform"]["showing"]["format"], "rewarded");

    const json g = At(T + 7, args)["game"];
    EXPECT_EQ(g["_UI_Failed"], false);
    EXPECT_EQ(g["_SceneStaticLife"], 5);
    EXPECT_EQ(g["MonsterNum"], 0) << "the first stage again";
    EXPECT_EQ(g["_SubsetNum"], 0);
    EXPECT_EQ(g["_GameStart"], false);
    EXPECT_EQ(g["_Monsters"], 0);
    EXPECT_EQ(g["_Money"], 2000 + 1500);
    EXPECT_EQ(g["_PlayerStaticLife"], 10);
    EXPECT_FLOAT_EQ(g["timeScale"].get<float>(), 1);
    EXPECT_EQ(g["ads"]["platform"]["showing"], nullptr);

    const json end = At(T + 29.5, args);
    EXPECT_EQ(end["game"]["_FinishUI"], true);
    EXPECT_EQ(end["game"]["MonsterNum"], 3);
    EXPECT_EQ(Pref(end, "Level2Scene02"), 5) << "the replayed attempt lost no life";
    EXPECT_EQ(Pref(end, "ContinueScene"), 3);
}

// The player walks onto the monsters' route at hard difficulty and is killed. 1.7 s after the
// dead screen the rewarded interstitial plays; watched to the end, it brings the player back
// with full life for the same stage, and the close button takes the overlay away.
TEST_F(HudRun, DyingAndWatchingTheRewardedInterstitialContinues) {
    std::vector<json> s = {Tap(0.5, "UI_Start"), Tap(55, "UI_AdsClose")};
    // Full left on the movement stick (centre 190, 190) for 1.4 s: into the monsters' way.
    for (auto [t, phase, x, y] :
         {std::tuple{0.8, "began", 190, 190}, {0.9, "moved", 90, 175}, {2.3, "ended", 90, 175}})
        s.push_back({{"t", t}, {"touch", {{"finger", 3}, {"phase", phase}, {"x", x}, {"y", y}}}});
    Script(s);
    const std::string args =
        "--scene 2 --set-pref Level=2 --set-pref Weapon00=1 --set-pref Weapon01=1";

    const json dead = At(48, args)["game"];
    EXPECT_EQ(dead["_UI_Dead"], true);
    EXPECT_EQ(dead["_UI_Failed"], false);
    EXPECT_LE(dead["_PlayerStaticLife"], 0);
    EXPECT_GT(dead["_SceneStaticLife"], 0) << "died with lives left";
    EXPECT_EQ(dead["ads"]["platform"]["showing"], nullptr) << "not yet: 1.7 s after the screen";

    const json watching = At(52, args)["game"];
    EXPECT_EQ(watching["_UI_Dead"], true);
    EXPECT_EQ(watching["ads"]["platform"]["showing"]["format"], "rewardedInterstitial");
    EXPECT_EQ(watching["ads"]["platform"]["showing"]["rewardEarned"], false);

    const json g = At(56, args)["game"];
    EXPECT_EQ(g["_UI_Dead"], false);
    EXPECT_EQ(g["_PlayerStaticLife"], 10) << "back with full life";
    EXPECT_EQ(g["MonsterNum"], 0) << "the first stage again";
    EXPECT_EQ(g["_Monsters"], 0);
    EXPECT_EQ(g["_GameStart"], false);
    EXPECT_EQ(g["_Money"], 2000 + 1500);
    EXPECT_EQ(g["ads"]["platform"]["showing"], nullptr);
}

}  // namespace
