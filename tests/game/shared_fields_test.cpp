// Shared fields hold their initial values when the app starts (read as this binary loads,
// before any test changes them), and the defaults that scene data relies on are in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "game/core/game_progress.h"
#include "game/defences/ui_box.h"
#include "game/level/monster_source.h"
#include "game/level/ui_loding.h"
#include "game/level/ui_scene00.h"
#include "game/monsters/monster.h"
#include "game/player/player_controller.h"
#include "game/player/sight_camera_controller.h"
#include "game/player/ui_fire.h"
#include "game/player/ui_player_move.h"
#include "game/services/game_manager.h"
#include "game/services/ui_page3.h"
#include "game/weapons/elect.h"
#include "game/weapons/player_weapons.h"

namespace game {
namespace {

// Checks the values that static fields start with and the defaults that newly built components
// carry. The start values are judged by a lambda that fills a namespace-scope constant, so its
// checks run during static initialisation, ahead of the tests, and the first test only reports the
// stored results. The other tests build components directly, without a scene or template, and take
// the built-in monster schedule apart piece by piece.
struct Row {
    const char* field;
    std::function<bool()> holds;
};

// Each field and whether it held its initial value when the program started.
const std::vector<std::pair<const char*, bool>> kAtStart = [] {
    // Several rows test more than one field, and a failure then names the row and not the field
    // that differed.
    const Row rows[] = {
        {"PlayerController::_Weapon10", [] { return PlayerController::_Weapon10 == 1; }},
        {"PlayerController::_SLow", [] { return PlayerController::_SLow == 1.0f; }},
        {"PlayerController::_PlayerStaticLife",
         [] { return PlayerController::_PlayerStaticLife == 0.0f; }},
        {"PlayerController::_Ani", [] { return !PlayerController::_Ani.id(); }},
        {"PlayerWeapons::_FireEnable", [] { return PlayerWeapons::_FireEnable; }},
        {"PlayerWeapons::_WeaponPrefsSetname",
         [] {
             // The whole array is compared, so the order counts as well as the words: swapping
             // "Clips" and "Ammo" would fail.
             return PlayerWeapons::_WeaponPrefsSetname ==
                    std::array<std::string, 4>{"HitPower", "Clips", "Ammo", "Times"};
         }},
        {"PlayerWeapons::_PlayerWeapons", [] { return PlayerWeapons::_PlayerWeapons.empty(); }},
        {"SightCameraController::shakeDir",
         [] { return SightCameraController::shakeDir == cv::Vec3(1, 1, 1); }},
        {"SightCameraController::_CameraSpeed",
         [] { return SightCameraController::_CameraSpeed == 1.0f; }},
        {"UI_PlayerMove::_M_Fingerid", [] { return UI_PlayerMove::_M_Fingerid == -1; }},
        {"UI_Fire::_Fire_FingerId", [] { return UI_Fire::_Fire_FingerId == -1; }},
        {"UI_Fire::PointDown", [] { return !UI_Fire::PointDown && !UI_Fire::_Sig; }},
        {"UI_Box::_PutsPrefabs",
         [] {
             // Holds when no slot refers to an object yet.
             return std::all_of(UI_Box::_PutsPrefabs.begin(), UI_Box::_PutsPrefabs.end(),
                                [](const auto& r) { return !r.id(); });
         }},
        {"UI_Box stock",
         [] {
             return UI_Box::AutoFireNum == 1 && UI_Box::AutoGunNum == 3 && UI_Box::ElectNetNum == 1;
         }},
        {"UI_Loding::SceneNum", [] { return UI_Loding::SceneNum == 1; }},
        {"UI_Scene00::sAutoAuthenticate", [] { return UI_Scene00::sAutoAuthenticate; }},
        {"UI_page3::_SaveGames", [] { return UI_page3::_SaveGames == "Save"; }},
        {"MonsterSource level state",
         [] {
             return !MonsterSource::_GameStart && MonsterSource::_Monsters.empty() &&
                    MonsterSource::_HidMonsters.empty() && MonsterSource::MonsterNum == 0 &&
                    MonsterSource::_Money == 0;
         }},
        {"Monster::_UI_Canvas", [] { return !Monster::_UI_Canvas.id(); }},
        {"GameProgress::_playerprefsNames",
         [] { return GameProgress::_playerprefsNames.front() == "GlobleStars"; }},
        {"GameManager::Instance",
         [] { return &GameManager::Instance() == &GameManager::Instance(); }},
    };
    std::vector<std::pair<const char*, bool>> out;
    // The checks are called here, once. Only the name and the result are kept, so a test that
    // changes a field later cannot alter what is reported.
    for (const Row& r : rows) out.emplace_back(r.field, r.holds());
    return out;
}();

TEST(SharedFields, StartWithTheirInitialValues) {
    // EXPECT lets the loop go on, so one run lists each field that was off.
    for (const auto& [field, held] : kAtStart) EXPECT_TRUE(held) << field;
}

TEST(InstanceDefaults, ValuesTheTemplatesMayLeaveOut) {
    Monster m;
    EXPECT_FLOAT_EQ(m._PlayerDistance, 10);
    EXPECT_EQ(m.BloodPath, "Prefabs/GFX/Blood");
    Elect e;
    EXPECT_FLOAT_EQ(e._Times, 5);
    PlayerWeapons w;
    // Layers 9, 10 and 11 as a bit mask: 512 + 1024 + 2048 = 3584.
    EXPECT_EQ(w.hitlayer, (1 << 9) | (1 << 10) | (1 << 11));
    UI_Box box;
    EXPECT_EQ(box.SourcePath, "Prefabs/Puts/");
    EXPECT_EQ(box.InputLayer, 1 << 13);
    // The weapons' mask above without layer 9: 1024 + 2048 = 3072.
    EXPECT_EQ(box.SetputLayer, (1 << 10) | (1 << 11));
    EXPECT_EQ(box._SetNum, -1);
}

// The built-in endless schedule: 39 stages over kinds 0..10, every count a decimal integer.
TEST(InstanceDefaults, EndlessScheduleHas39StagesOverElevenKinds) {
    const std::vector<std::string> s = MonsterSource::EndlessSchedule();
    // Fatal on a mismatch, because the next lines index up to 38.
    ASSERT_EQ(s.size(), 39u);
    // '/' separates waves and ',' separates counts, the place in a wave being the kind. This stage
    // has three waves of 2, 4 and 4 kinds; its first wave is 40 of kind 0 and 10 of kind 1.
    EXPECT_EQ(s[3], "40,10/30,10,2,8/50,20,5,10");
    // One wave with 100 of kind 10 alone; the zeros are needed to keep that count in the eleventh
    // place.
    EXPECT_EQ(s[38], "0,0,0,0,0,0,0,0,0,0,100");
    size_t widest = 0;
    for (const std::string& stage : s) {
        std::stringstream waves(stage);
        for (std::string wave; std::getline(waves, wave, '/');) {
            size_t kinds = 0;
            std::stringstream counts(wave);
            for (std::string c; std::getline(counts, c, ',');) {
                ++kinds;
                // Needed beside the digit check, since all_of is true for an empty string and
                // would let "1,,2" through.
                EXPECT_FALSE(c.empty()) << stage;
                EXPECT_TRUE(std::all_of(c.begin(), c.end(), ::isdigit)) << stage;
            }
            widest = std::max(widest, kinds);
        }
    }
    // Only the maximum is fixed; a wave may stop early, as "40,10" does, and leave out the higher
    // kinds.
    EXPECT_EQ(widest, 11u);
    EXPECT_EQ(MonsterSource().SceneSet_L3, s);
}

}  // namespace
}  // namespace game
