/*
 * Pins down the rules that each difficulty level stands for. Difficulty::For turns a level number
 * into a set of rules, checked here row by row, and Difficulty::Current does the same with the
 * level in the stored preferences. Numbers outside 0 to 3 must still give usable rules.
 */
#include "game/core/difficulty.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/core/saved_keys.h"

namespace game {
namespace {

TEST(DifficultyTable, EachLevelChangesWhatTheDesignSays) {
    struct Row {
        int level;
        int livesOf10;
        // No value differs from 0: level 3 has a base of 0, while the unmatched levels 4 and -1
        // have none.
        std::optional<int> starBase;
        bool starsLostOnAnyLife;
        float monsterLife;
        int reward;
        int playerLife;
        bool regenerates;
        int damage;
        bool medicalAndShock;
        bool armourReset;
        bool endless;
    };
    const Row rows[] = {
        {0, 20, 1, true, 0.2f, 1, 20, true, 1, true, true, false},
        {1, 10, 3, false, 0.5f, 1, 10, true, 1, true, false, false},
        {2, 5, 5, false, 1.0f, 2, 10, false, 2, false, false, false},
        {3, 10, 0, false, 1.0f, 2, 10, true, 2, true, false, true},
        // Not offered by the menu: each rule does what its reader does with an unmatched value.
        {4, 10, std::nullopt, false, 1.0f, 1, 10, true, 2, true, false, false},
        {-1, 10, std::nullopt, false, 1.0f, 1, 10, true, 1, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        const Difficulty d = Difficulty::For(r.level);
        EXPECT_EQ(d.SceneLives(10), r.livesOf10);
        EXPECT_EQ(d.starBase, r.starBase);
        EXPECT_EQ(d.starsLostOnAnyLife, r.starsLostOnAnyLife);
        EXPECT_FLOAT_EQ(d.monsterLifeScale, r.monsterLife);
        EXPECT_EQ(d.monsterRewardScale, r.reward);
        EXPECT_EQ(d.playerLife, r.playerLife);
        EXPECT_EQ(d.playerRegenerates, r.regenerates);
        EXPECT_EQ(d.playerDamageScale, r.damage);
        EXPECT_EQ(d.medicalAndShock, r.medicalAndShock);
        EXPECT_EQ(d.armourResetAtBreak, r.armourReset);
        EXPECT_EQ(d.endless, r.endless);
    }
}

// A scene of 1 life is raised to 5 and one of 30 is cut to 5, whereas level 0 doubles the scene's
// own number, 7 to 14.
TEST(DifficultyTable, DifficultyTwoFixesLivesWhateverTheScene) {
    EXPECT_EQ(Difficulty::For(2).SceneLives(1), 5);
    EXPECT_EQ(Difficulty::For(2).SceneLives(30), 5);
    EXPECT_EQ(Difficulty::For(0).SceneLives(7), 14);
}

TEST(DifficultyTable, CurrentReadsTheStoredLevel) {
    // The store is shared by the whole process, so it is emptied before the missing key is read
    // and again at the end.
    cv::Prefs::DeleteAll();
    EXPECT_EQ(Difficulty::Current().level, 0);  // missing "Level" reads 0
    cv::Prefs::SetInt(keys::Level, 3);
    EXPECT_TRUE(Difficulty::Current().endless);
    cv::Prefs::DeleteAll();
}

}  // namespace
}  // namespace game
