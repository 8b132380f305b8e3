// End to end: the bot clears the first level through the controls, the same way twice for one
// seed; the fast-forward button cycles its speeds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/reflection.h"
#include "tests/support/run_game.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct AutoplayRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cv_autoplay_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Read(const fs::path& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AutoplayRun, ClearsTheFirstLevelTheSameWayForOneSeed) {
    // A fresh store opens the menu first, which hands out the starter weapons.
    auto play = [&](const std::string& name, const std::string& limit) {
        const fs::path data = dir / name;
        cvtest::GameRun menu =
            cvtest::RunGame("--headless --scene 1 --seconds 1 --data-dir " + data.string());
        EXPECT_EQ(menu.code, 0) << menu.out;
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --scene 2 --seed 5 --fixed-dt 0.05 "
            "--autoplay 1 " +
            limit + " --data-dir " + data.string() + " --dump-state " +
            (data / "dump.json").string());
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("autoplay: level=2 name=Level02 outcome="), std::string::npos)
            << r.out;
        return Read(data / "dump.json");
    };
    const cv::Json dump = cv::Json::parse(play("whole", ""));
    EXPECT_EQ(dump["game"]["_FinishUI"], true) << "cleared";
    EXPECT_GE(dump["game"]["PassStarts"].get<int>(), 1) << "at least one star";
    EXPECT_GT(dump["game"]["_SceneStaticLife"].get<int>(), 0);
    EXPECT_EQ(dump["prefs"]["Level"]["value"], 1);
    EXPECT_EQ(play("a", "--seconds 30"), play("b", "--seconds 30"))
        << "the same seed, the same play";
}

TEST_F(AutoplayRun, PlacesOwnedTurretsAndAPalisadeInTheGateBeforeTheFirstStage) {
    // The upgrades page, opened in the menu, unlocks the turret at four stars; the bot then
    // takes two out of the box and sets them beside its post before it starts a stage, and
    // with what is left the palisade across the gap between the gate's two walls.
    std::ofstream(dir / "menu.jsonl") << R"({"t": 0.2, "tap": "UI_ToUpgrades"})"
                                      << "\n";
    // Long enough for the placing (a turret's walk can take 10 s), short of a second stage.
    const struct { int stars, turrets, seconds; } cases[] = {{4, 2, 24}, {3, 0, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        const fs::path data = dir / std::to_string(c.stars);
        cvtest::GameRun menu = cvtest::RunGame(
            "--headless --scene 1 --seconds 1 --set-pref GlobleStars=" + std::to_string(c.stars) +
            " --input " + (dir / "menu.jsonl").string() + " --data-dir " + data.string());
        ASSERT_EQ(menu.code, 0) << menu.out;
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --scene 2 --seed 5 --fixed-dt 0.05 --autoplay 1 --seconds " +
            std::to_string(c.seconds) + " --data-dir " + data.string() + " --dump-state " +
            (data / "dump.json").string());
        ASSERT_EQ(r.code, 0) << r.out;
        const cv::Json game = cv::Json::parse(Read(data / "dump.json"))["game"];
        // The bot sets defences only between stages: with no second stage yet, before the first.
        EXPECT_LE(game["MonsterNum"].get<int>(), 1) << "the first stage at most";
        int turrets = 0, palisades = 0;
        for (const cv::Json& p : game["_Palisade1Transforms"]) {
            turrets += p["name"] == "AutoGun";
            if (p["name"] != "Palisade") continue;
            ++palisades;
            const double dx = p["position"][0].get<double>() + 5,
                         dz = p["position"][2].get<double>() + 22;
            EXPECT_LT(std::hypot(dx, dz), 1.2) << "in the gap: " << p;
        }
        EXPECT_EQ(turrets, c.turrets);
        EXPECT_EQ(palisades, 1);
        EXPECT_EQ(game["AutoGunNum"], 3 - c.turrets) << "taken from the box's stock";
    }
}

TEST_F(AutoplayRun, TheFastForwardButtonCyclesItsSpeeds) {
    std::ofstream(dir / "script.jsonl") << R"({"t": 0.2, "tap": "UI_FastForward"})"
                                        << "\n"
                                        << R"({"t": 0.4, "tap": "UI_FastForward"})"
                                        << "\n";
    auto speedAfter = [&](double seconds) {
        const fs::path data = dir / std::to_string(seconds);
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --scene 2 --fixed-dt 0.05 --seconds " + std::to_string(seconds) +
            " --data-dir " + data.string() + " --input " + (dir / "script.jsonl").string() +
            " --dump-state " + (data / "dump.json").string());
        EXPECT_EQ(r.code, 0) << r.out;
        return cv::Json::parse(Read(data / "dump.json"))["game"]["fastForward"].get<int>();
    };
    EXPECT_EQ(speedAfter(0.1), 1);
    EXPECT_EQ(speedAfter(0.3), 2);
    EXPECT_EQ(speedAfter(0.6), 4);
}

}  // namespace
}  // namespace game
