// Level02 played headless from an input script: the player walks to the gap between the two
// walls before the monsters' end, takes the palisade out of slot 3 there, steps back, confirms
// it and walks away. The monsters of the first stage stop at it and hit it until it breaks,
// then walk on through the gap and cost lives. Read back from --dump-state at three moments.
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

struct GateRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("cv_gaterun_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "script.jsonl")
            << json{{"t", 0.5}, {"tap", "UI_Start"}}.dump() << "\n"
            << Walk(0.8, 2.42, -92, -40)  // south-west into the gap
            << json{{"t", 2.5}, {"key", "3"}}.dump() << "\n"
            << Walk(2.7, 3.0, 92, 40)  // off the palisade, which stays in the gap
            << json{{"t", 3.2}, {"send", {{"component", "UI_Box"}, {"message", "Set"}}}}.dump()
            << "\n"
            << Walk(3.4, 4.5, 92, 40);  // away, so the monsters come for the palisade
    }
    void TearDown() override { fs::remove_all(dir); }

    json At(double seconds) {
        const fs::path data = dir / std::to_string(int(seconds));
        const fs::path out = data / "dump.json";
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --scene 2 --seed 3 --fixed-dt 0.02 --set-pref Palisade=1 --set-pref "
            "Weapon00=1 --set-pref Weapon01=1 --data-dir " +
            data.string() + " --seconds " + std::to_string(seconds) + " --input " +
            (dir / "script.jsonl").string() + " --dump-state " + out.string());
        EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
        std::ifstream in(out);
        return in ? json::parse(in)["game"] : json::object();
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

}  // namespace
