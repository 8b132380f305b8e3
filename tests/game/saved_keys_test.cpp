/*
 * Pins down the key strings under which progress is stored and how the readers turn stored values
 * into game values. The reader tests share one preference store through a fixture that empties it
 * before and after each of them; the tests of the key names and of the snapshot list write nothing
 * and run without it. The snapshot list is checked by position as well as by name, so a reordering
 * fails here too.
 */
#include "game/core/saved_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/prefs/prefs.h"

namespace game {
namespace {

class SavedKeys : public ::testing::Test {
  protected:
    // The store is shared by the whole process, so a value left by an earlier test would make a
    // key count as present.
    void SetUp() override { cv::Prefs::DeleteAll(); }
    void TearDown() override { cv::Prefs::DeleteAll(); }
};

TEST(SavedKeyNames, SceneAndUpgradeKeysUseTwoDigitIndices) {
    struct Case {
        int difficulty, index;
        const char* key;
    };
    for (const Case& c :
         {Case{0, 2, "Level0Scene02"}, Case{1, 5, "Level1Scene05"}, Case{2, 12, "Level2Scene12"},
          Case{3, 18, "Level3Scene18"}, Case{0, 0, "Level0Scene00"}})
        EXPECT_EQ(SceneKey(c.difficulty, c.index), c.key);
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(WeaponName(16), "Weapon16");
    EXPECT_EQ(UpgradeKey("Weapon03", keys::Clips), "Weapon03Clips");
}

// Readers that test presence: a missing key gives their own default, a stored value (even 0)
// is taken as it is.
TEST_F(SavedKeys, PresenceTestedReadersFallBackOnlyWhenTheKeyIsMissing) {
    struct Case {
        const char* reader;
        std::function<int()> read;
        const char* key;
        // whenMissing is read with the store empty, expected after stored is written. The rows
        // that store 0 show that the key's presence is tested, not whether its value is zero.
        int whenMissing, stored, expected;
    };
    // The cooldowns are 200 less the stored power: 150 gives 50 and 0 gives 200. A missing key
    // gives 120, not the 200 that reading it as 0 would give.
    const Case cases[] = {
        {"ArmorPoints", ArmorPoints, keys::ArmorAmmo, 5, 0, 0},
        {"ArmorPoints", ArmorPoints, keys::ArmorAmmo, 5, 8, 8},
        {"ShockCooldown", ShockCooldown, keys::ArmouredHitPower, 120, 150, 50},
        {"ShockCooldown", ShockCooldown, keys::ArmouredHitPower, 120, 0, 200},
        {"MedicalCooldown", MedicalCooldown, keys::MedicalHitPower, 120, 150, 50},
        {"AutoGunStock", AutoGunStock, keys::AutoGunAmmo, 3, 0, 0},
        {"AutoGunStock", AutoGunStock, keys::AutoGunAmmo, 3, 5, 5},
        {"AutoFireStock", AutoFireStock, keys::AutoFireAmmo, 1, 2, 2},
        {"ElectNetStock", ElectNetStock, keys::ElectNetAmmo, 1, 0, 0},
        {"ElectNetCharges", ElectNetCharges, keys::ElectNetClips, 5, 8, 8},
        {"ElectNetPower", ElectNetPower, keys::ElectNetHitPower, 1, 3, 3},
        {"PutObjectLife", PutObjectLife, keys::PalisadeAmmo, 10, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        cv::Prefs::DeleteAll();
        EXPECT_EQ(c.read(), c.whenMissing);
        cv::Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(SavedKeys, LookSpeedsAreTheSliderValuePlusOne) {
    EXPECT_FLOAT_EQ(TouchLookSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(GyroLookSpeed(), 1.0f);
    cv::Prefs::SetFloat(keys::TouchCameraSpeed, 2.0f);
    cv::Prefs::SetFloat(keys::GyroCameraSpeed, 0.5f);
    EXPECT_FLOAT_EQ(TouchLookSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(GyroLookSpeed(), 1.5f);
}

TEST_F(SavedKeys, SceneStateByKeyPresenceAndValue) {
    EXPECT_EQ(GetSceneState(1, 2), SceneState::Locked);
    struct Case {
        int stored;
        SceneState state;
    };
    // With the key present its value decides: -1 is unlocked but not passed, 0 and 3 are passed.
    for (const Case& c : {Case{-1, SceneState::Unlocked}, Case{0, SceneState::Passed},
                          Case{3, SceneState::Passed}}) {
        cv::Prefs::SetInt("Level1Scene02", c.stored);
        EXPECT_EQ(GetSceneState(1, 2), c.state) << c.stored;
    }
    EXPECT_EQ(GetSceneState(0, 2), SceneState::Locked);  // another difficulty's key
}

TEST(SnapshotKeyList, HoldsTheFixedKeysInTheirPositions) {
    const auto& k = SnapshotKeys();
    // A duplicate would collapse in the set and leave it smaller than the count.
    EXPECT_EQ(std::set<std::string>(k.begin(), k.end()).size(), kSnapshotKeyCount);
    struct Case {
        size_t pos;
        const char* key;
    };
    for (const Case& c :
         {Case{0, "GlobleStars"}, Case{17, "ElectNetHitPower"}, Case{86, "Medical"},
          Case{91, "Slow01"}, Case{92, "Weapon00"}, Case{93, "Weapon00Clips"},
          Case{96, "Weapon01Ammo"}, Case{117, "Weapon06Clips"}, Case{125, "Weapon09Ammo"},
          Case{131, "Weapon12"}, Case{132, "Weapon13"}, Case{139, "Weapon16Ammo"}})
        EXPECT_EQ(k[c.pos], c.key) << c.pos;
    // Difficulty d starts at 18 + 17d, so the four blocks begin at 18, 35, 52 and 69, and the next
    // position after them is 86, where Medical stands.
    for (int d = 0; d <= 3; ++d)
        for (int s = kFirstLevelScene; s <= kLastSceneKeyIndex; ++s)
            EXPECT_EQ(k[18 + d * 17 + (s - kFirstLevelScene)], SceneKey(d, s));
    // Settings, the difficulty, the continue scene, the box layout and the "Times" levels
    // stay out of the snapshot.
    for (const std::string& key : k) {
        EXPECT_NE(key, keys::Level);
        EXPECT_NE(key, keys::ContinueScene);
        EXPECT_NE(key, keys::StartPutBoxSet);
        EXPECT_EQ(key.find(keys::Times), std::string::npos) << key;
        EXPECT_NE(key.front(), '_') << key;
    }
}

}  // namespace
}  // namespace game
