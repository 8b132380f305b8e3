// Level02 played headless from input scripts and read back from --dump-state at chosen
// moments: a palisade in the gap before the end holds the monsters until they break it, and a
// turret placed beside the route before the first stage shoots them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The stick's centre is at (190, 190); a push of 100 px is a full run.
std::string Walk(double from, double to, int dx, int dy) {
    auto touch = [](double t, const char* phase, int x, int y) {
        return json{{"t", t}, {"touch", {{"finger", 3}, {"phase", phase}, {"x", x}, {"y", y}}}}
                   .dump() +
               "\n";
    };
    return touch(from, "began", 190, 190) + touch(from + 0.1, "moved", 190 + dx, 190 + dy) +
           touch(to, "ended", 190 + dx, 190 + dy);
}

std::string Line(const json& line) {
    return line.dump() + "\n";
}

// One scripted run of Level02 per moment asked for, each with its own data folder.
struct Level02Run : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("cv_level02run_" + std::to_string(::getpid()));
    std::string prefs = "--set-pref Weapon00=1 --set-pref Weapon01=1";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Script(const std::string& lines) { std::ofstream(dir / "script.jsonl") << lines; }

    json At(double seconds) {
        const fs::path data = dir / std::to_string(seconds);
        const fs::path out = data / "dump.json";
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --scene 2 --seed 3 --fixed-dt 0.02 " + prefs + " --data-dir " +
            data.string() + " --seconds " + std::to_string(seconds) + " --input " +
            (dir / "script.jsonl").string() + " --dump-state " + out.string());
        EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
        std::ifstream in(out);
        return in ? json::parse(in)["game"] : json::object();
    }
};

// The player walks to the gap between the two walls before the monsters' end, takes the
// palisade out of slot 3 there, steps back, confirms it and walks away. The monsters of the
// first stage stop at it and hit it until it breaks, then walk on through the gap and cost lives.
struct GateRun : Level02Run {
    void SetUp() override {
        Level02Run::SetUp();
        prefs += " --set-pref Palisade=1";
        std::string s = Line({{"t", 0.5}, {"tap", "UI_Start"}});
        s += Walk(0.8, 2.42, -92, -40);  // south-west into the gap
        s += Line({{"t", 2.5}, {"key", "3"}});
        s += Walk(2.7, 3.0, 92, 40);  // off the palisade, which stays in the gap
        s += Line({{"t", 3.2}, {"send", {{"component", "UI_Box"}, {"message", "Set"}}}});
        s += Walk(3.4, 4.5, 92, 40);  // away, so the monsters come for the palisade
        Script(s);
    }
};

// Before the first stage the player walks west towards the first leg of the route, takes the
// turret out of slot 4, steps east off it, confirms it and walks on south, out of the
// monsters' reach; then the stage starts. The stored upgrade "AutoGunHitPower" = 2 makes a
// shot take 0.5, so a Walker takes eight shots and a dump can catch one hurt.
struct TurretRun : Level02Run {
    void SetUp() override {
        Level02Run::SetUp();
        prefs += " --set-pref AutoGun=1 --set-pref AutoGunHitPower=2";
        std::string s = Walk(0.5, 1.7, -93, 36);  // west, beside the route's first leg
        s += Line({{"t", 2.0}, {"key", "4"}});
        s += Walk(2.2, 2.5, 93, -36);  // off the turret
        s += Line({{"t", 2.7}, {"send", {{"component", "UI_Box"}, {"message", "Set"}}}});
        s += Walk(2.9, 3.15, -62, -78);
        s += Line({{"t", 4.0}, {"tap", "UI_Start"}});
        Script(s);
    }
};

double Distance(const json& a, const json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(),
                      a[2].get<double>() - b[2].get<double>());
}

// Beyond the gap: south of both walls (the east one runs at z = -23.9).
bool Through(const json& monster) {
    return monster["position"][2].get<double>() < -24.5;
}

TEST_F(GateRun, APalisadeInTheGapHoldsTheMonstersUntilTheyBreakIt) {
    const json gap = {-5.0, 0.0, -22.0};

    const json held = At(55);
    ASSERT_EQ(held["_Palisade1Transforms"].size(), 1u) << held["_Palisade1Transforms"];
    const json fence = held["_Palisade1Transforms"][0];
    EXPECT_LT(Distance(fence["position"], gap), 0.6) << fence;
    const double full = fence["_InLife"].get<double>();
    EXPECT_EQ(held["_Money"], 2000 - 300);
    ASSERT_FALSE(held["monsters"].empty());
    double nearest = 1e9;
    for (const json& m : held["monsters"]) {
        EXPECT_FALSE(Through(m)) << m;
        nearest = std::min(nearest, Distance(m["position"], fence["position"]));
    }
    EXPECT_LT(nearest, 2.5) << "a monster waits at the palisade";
    const int lives = held["_SceneStaticLife"];

    const json hit = At(60);
    ASSERT_EQ(hit["_Palisade1Transforms"].size(), 1u);
    EXPECT_LT(hit["_Palisade1Transforms"][0]["_InLife"].get<double>(), full) << "hit";
    EXPECT_EQ(hit["_SceneStaticLife"], lives) << "nobody through yet";

    const json broken = At(80);
    EXPECT_TRUE(broken["_Palisade1Transforms"].empty()) << "broken and removed";
    EXPECT_LT(broken["_SceneStaticLife"].get<int>(), lives) << "the monsters walked on";
}

TEST_F(TurretRun, ATurretPlacedBeforeTheStageShootsTheMonstersAndTheirRewardsArePaid) {
    const json ready = At(3.8);
    EXPECT_FALSE(ready["_GameStart"]);
    ASSERT_EQ(ready["_Palisade1Transforms"].size(), 1u) << ready["_Palisade1Transforms"];
    const json gun = ready["_Palisade1Transforms"][0];
    EXPECT_EQ(gun["name"], "AutoGun");
    EXPECT_EQ(gun["_InClips"], 30) << "a full clip, nothing fired yet";
    EXPECT_EQ(ready["_Money"], 2000 - 800);
    EXPECT_EQ(ready["AutoGunNum"], 2);
    EXPECT_GT(Distance(gun["position"], ready["_PlayerPos"]), 3) << "the player walked off";

    const json firing = At(38);
    ASSERT_EQ(firing["_Palisade1Transforms"].size(), 1u);
    const json& shooting = firing["_Palisade1Transforms"][0];
    EXPECT_EQ(shooting["position"], gun["position"]);
    EXPECT_TRUE(shooting["Fire"]);
    EXPECT_LT(shooting["_InClips"].get<int>(), 30);
    // Walkers start with 4 at this difficulty; nothing but the turret hurts them.
    bool hurt = false;
    for (const json& m : firing["monsters"]) {
        const double life = m["_MonsterLife"];
        hurt = hurt || (m["name"] == "Walker(Clone)" && life > 0 && life < 4);
    }
    EXPECT_TRUE(hurt) << firing["monsters"];
    EXPECT_GE(firing["_KillMonsters"].get<int>(), 1);
    EXPECT_GT(firing["_GlobalMoney"].get<int>(), 0);
    EXPECT_EQ(firing["_Money"], 2000 - 800 + firing["_GlobalMoney"].get<int>())
        << "each kill paid its reward";
    EXPECT_EQ(firing["_SceneStaticLife"], ready["_SceneStaticLife"]) << "nobody got through";
}

}  // namespace
