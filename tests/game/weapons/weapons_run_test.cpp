// End to end: the first level as a player runs it, every weapon owned through its ownership
// key, selected by name and fired (or thrown) from the aim stick by an input script.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "tests/support/run_game.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using json = cv::Json;

constexpr int kWeapons = 17;
constexpr double kFirst = 2,
                 kEach = 3.5;  // seconds: the first turn, each turn (a reload ends in it)

std::string Name(int i) {
    return (i < 10 ? "Weapon0" : "Weapon") + std::to_string(i);
}

struct WeaponsRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cv_weaponsrun_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Each turn: select, then pull the aim stick (centre 1090, 190) to its rim for a second.
        std::ofstream out(dir / "script.jsonl");
        out << json{{"t", 0.5}, {"tap", "UI_Start"}}.dump() << "\n";
        for (int i = 0; i < kWeapons; ++i) {
            const double t = kFirst + kEach * i;
            auto touch = [&](double at, const char* phase, int y) {
                out << json{{"t", at},
                            {"touch", {{"finger", 5}, {"phase", phase}, {"x", 1090}, {"y", y}}}}
                           .dump()
                    << "\n";
            };
            out << json{{"t", t},
                        {"send",
                         {{"component", "PlayerWeapons"},
                          {"message", "ChangeWeap"},
                          {"arg", Name(i)}}}}
                       .dump()
                << "\n";
            touch(t + 0.1, "began", 190);
            touch(t + 0.2, "moved", 300);
            touch(t + 1.2, "ended", 300);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    json At(double seconds) {
        const fs::path data = dir / std::to_string(seconds);
        std::string owned;
        for (int i = 0; i < kWeapons; ++i) owned += " --set-pref " + Name(i) + "=1";
        cvtest::GameRun r = cvtest::RunGame(
            "--headless --scene 2 --data-dir " + data.string() +
            " --seed 3 --fixed-dt 0.05 --seconds " + std::to_string(seconds) + owned + " --input " +
            (dir / "script.jsonl").string() + " --dump-state " + (data / "dump.json").string());
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(data / "dump.json");
        return in ? json::parse(in) : json{};
    }
};

TEST_F(WeaponsRun, EveryOwnedWeaponIsSelectedAndFiresInItsOwnMode) {
    // Mid-turn of the charge cannon the charge is building; at the end every other weapon
    // has spent rounds from its clip and reserve.
    const json mid = At(kFirst + kEach * 12 + 1);
    EXPECT_EQ(mid["game"]["_PlayerWeapon"], "Weapon12");
    EXPECT_GT(mid["game"]["weapons"]["Weapon12"]["_HitPower"].get<int>(), 20);

    const json end = At(kFirst + kEach * kWeapons);
    const json& weapons = end["game"]["weapons"];
    ASSERT_EQ(weapons.size(), size_t(kWeapons));
    EXPECT_EQ(end["game"]["_PlayerWeapon"], "Weapon16");
    for (int i = 0; i < kWeapons; ++i) {
        if (i == 12) continue;  // the charge uses no rounds
        SCOPED_TRACE(Name(i));
        const json& w = weapons[Name(i)];
        const json& prefs = end["prefs"];
        ASSERT_TRUE(prefs.contains(Name(i) + "Clips")) << "owned: its numbers were stored";
        // The stored numbers are the scene's: what the turn spent shows against them.
        const int stored = prefs[Name(i) + "Clips"]["value"].get<int>() +
                           prefs[Name(i) + "Ammo"]["value"].get<int>();
        EXPECT_LT(w["_clips"].get<int>() + w["_Ammo"].get<int>(), stored);
    }
    EXPECT_EQ(weapons["Weapon12"]["_HitPower"], 0) << "released";
}

}  // namespace
}  // namespace game
