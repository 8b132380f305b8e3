/*
 * Checks the JSON snapshot of the shared game fields in three states: values set with no weapon, a
 * weapon equipped, and every root object destroyed. The first read goes through the collected
 * dump's "game" section, the later ones call GameStateJson directly. The fields are static, so the
 * fixture resets them around the test.
 */
#include "game/core/game_dump.h"

#include <gtest/gtest.h>

#include "engine/platform/state_dump.h"
#include "game/weapons/weapon.h"
#include "tests/game/level/level_fixture.h"

namespace game {
namespace {

using GameDump = cvtest::LevelTest;

TEST_F(GameDump, TheGameSectionShowsTheLevelPlayerAndCurrentWeapon) {
    MonsterSource::_Money = 3500;
    MonsterSource::_GameStart = true;
    MonsterSource::MonsterNum = 2;
    MonsterSource::_SceneStaticLife = 7;
    MonsterSource::_Monsters = {Object("A"), Object("B")};
    MonsterSource::_HidMonsters = {Object("C")};
    // Differs from the 10 that the fixture gives both life fields, so swapped keys would show; 4.5
    // is exact in binary, so float and double compare equal.
    PlayerController::_PlayerStaticLife = 4.5f;

    cv::Json j = cv::StateDump::Collect()["game"];
    EXPECT_EQ(j["_Money"], 3500);
    EXPECT_EQ(j["_GameStart"], true);
    EXPECT_EQ(j["MonsterNum"], 2);
    EXPECT_EQ(j["_SceneStaticLife"], 7);
    // Object lists are dumped as counts, not contents.
    EXPECT_EQ(j["_Monsters"], 2);
    EXPECT_EQ(j["_HidMonsters"], 1);
    EXPECT_EQ(j["_PlayerStaticLife"], 4.5);
    EXPECT_EQ(j["_Playerlife"], 10);
    EXPECT_TRUE(j["_PlayerWeapon"].is_null()) << "no weapon yet";
    for (const char* k :
         {"_GlobalMoney", "_SubsetNum", "PassStarts", "_KillMonsters", "_Armor", "_clips", "_Ammo"})
        EXPECT_TRUE(j.contains(k)) << k;

    auto* w = Object("Weapon01")->AddComponent<Weapon>();
    w->_clips = 17;
    w->_Ammo = -99;
    PlayerWeapons::_PlayerWeapon = w;
    j = GameStateJson();
    // The weapon appears under the name of the object that carries it.
    EXPECT_EQ(j["_PlayerWeapon"], "Weapon01");
    EXPECT_EQ(j["_clips"], 17);
    EXPECT_EQ(j["_Ammo"], -99);

    // A scene change leaves the shared fields pointing at destroyed objects.
    for (cv::GameObject* r : world.Roots()) cv::Destroy(r);
    Frames();
    j = GameStateJson();
    // Nothing here empties the list, so 0 from two entries means destroyed objects are not
    // counted.
    EXPECT_EQ(j["_Monsters"], 0);
    EXPECT_TRUE(j["_PlayerWeapon"].is_null());
}

}  // namespace
}  // namespace game
