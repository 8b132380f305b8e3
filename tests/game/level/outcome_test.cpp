// The level end: stars by difficulty, unlocks, the record and "GlobleStars", the money, and the
// finish screen with its stars; the kill-all button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/saved_keys.h"
#include "game/hud/ui_canvas.h"
#include "game/level/kill_all_monters.h"
#include "game/level/level_outcome.h"
#include "game/level/monster_source.h"
#include "game/monsters/monster.h"

namespace game {
namespace {

TEST(LevelOutcome, StarsByDifficulty) {
    struct Case {
        // "base" is the number of stars the difficulty starts from, "sceneLife" the lives at the
        // start, "left" those that remain, and "hurt" is 1 if the player was hit.
        int difficulty, base, sceneLife, left, hurt, stars;
        const char* why;
    };
    // Easy loses its star with the first life. Normal takes one star for a hit, one for any life
    // lost and one more when fewer than half are left: 10 lives with 7 left and a hit give 3 - 1 -
    // 1 = 1. Hard takes one per life lost, four at most, and one for a hit. Half is not rounded,
    // so of 5 lives 2 are too few (2.5 > 2) and 3 are enough.
    const Case cases[] = {
        {0, 1, 20, 20, 1, 1, "easy: a hit player keeps the star"},
        {0, 1, 20, 19, 0, 0, "easy: one life lost takes the star"},
        {1, 3, 10, 10, 0, 3, "normal: perfect"},
        {1, 3, 10, 10, 1, 2, "normal: hit only"},
        {1, 3, 10, 7, 1, 1, "normal: the worked example, a life lost and hit once"},
        {1, 3, 10, 5, 0, 2, "normal: half left is not fewer than half"},
        {1, 3, 10, 4, 0, 1, "normal: fewer than half left"},
        {1, 3, 10, 1, 1, 0, "normal: everything lost"},
        {1, 3, 5, 3, 0, 2, "normal: 2.5 is not above 3"},
        {1, 3, 5, 2, 0, 1, "normal: 2.5 is above 2"},
        {2, 5, 5, 5, 0, 5, "hard: perfect"},
        {2, 5, 5, 5, 1, 4, "hard: hit only"},
        {2, 5, 5, 1, 0, 1, "hard: four lives lost"},
        {2, 5, 5, 1, 1, 0, "hard: four lives lost and hit"},
        {2, 5, 10, 1, 0, 1, "hard: lives lost count at most 4"},
        {3, 0, 10, 3, 1, 0, "endless: no stars"},
        {4, 7, 10, 3, 1, 7, "unknown difficulty keeps the base"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassStars(c.difficulty, c.base, c.sceneLife, c.left, c.hurt), c.stars) << c.why;
}

TEST(LevelOutcome, UnlocksByDifficultyAndStars) {
    using Keys = std::vector<std::string>;
    struct Case {
        // "d" is the scene number that goes into the key as two digits, so scene 9 gives "Scene09"
        // and the one after it "Scene10".
        int difficulty, d, stars;
        Keys keys;
    };
    // A pass opens the next scene at its own difficulty, this scene one difficulty up, and both
    // scenes at the easier ones. Endless mode needs three stars at normal or one at hard, and
    // opens nothing itself. Scene 17 still yields keys for 18. The vectors are compared whole, so
    // the order of the keys counts too.
    const Case cases[] = {
        {0, 5, 0, {"Level0Scene06", "Level1Scene05"}},
        {1, 5, 2, {"Level0Scene05", "Level0Scene06", "Level1Scene06", "Level2Scene05"}},
        {1,
         5,
         3,
         {"Level0Scene05", "Level0Scene06", "Level1Scene06", "Level2Scene05", "Level3Scene05"}},
        {2,
         9,
         0,
         {"Level0Scene09", "Level0Scene10", "Level1Scene09", "Level1Scene10", "Level2Scene10"}},
        {2,
         9,
         1,
         {"Level0Scene09", "Level0Scene10", "Level1Scene09", "Level1Scene10", "Level2Scene10",
          "Level3Scene09"}},
        {2,
         17,
         1,
         {"Level0Scene17", "Level0Scene18", "Level1Scene17", "Level1Scene18", "Level2Scene18",
          "Level3Scene17"}},
        {3, 5, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnlockedSceneKeys(c.difficulty, c.d, c.stars), c.keys)
            << "difficulty " << c.difficulty << ", " << c.stars << " stars";
}

class PrefsTest : public ::testing::Test {
  protected:
    // The store is shared by the whole process. Clearing it before and after a test keeps keys
    // from travelling in either direction.
    void SetUp() override { cv::Prefs::DeleteAll(); }
    void TearDown() override { cv::Prefs::DeleteAll(); }
};

using LevelRecord = PrefsTest;

// The total grows by the improvement over the best so far; a stored -1 or 0 takes nothing off.
TEST_F(LevelRecord, StarTotalGrowsOnlyByTheImprovement) {
    struct Case {
        // Whether the scene has a key before the pass. "kept" is the expected return value,
        // "value" the stored result afterwards and "totalGain" what is added to the star total.
        bool stored;
        int best, result;
        bool kept;
        int value, totalGain;
    };
    // The gain is measured from the best so far, with -1 counted as 0: a first result of 3 over -1
    // adds 3, not 4. An equal result still returns true but adds nothing; a worse one returns
    // false.
    const Case cases[] = {
        {false, 0, 3, true, 3, 3},  // first pass of a scene opened without a key
        {true, -1, 3, true, 3, 3},  // first pass of an unlocked scene
        {true, -1, 0, true, 0, 0},  // passed with no stars
        {true, 0, 2, true, 2, 2},  {true, 1, 1, true, 1, 0},   // equal: same value, same total
        {true, 1, 3, true, 3, 2},  {true, 3, 1, false, 3, 0},  // worse: nothing changes
    };
    for (const Case& c : cases) {
        cv::Prefs::DeleteAll();
        // Starting from 10 shows that the total is added to and not replaced.
        cv::Prefs::SetInt(keys::GlobleStars, 10);
        if (c.stored) cv::Prefs::SetInt("Level1Scene05", c.best);
        EXPECT_EQ(RecordBestResult("Level1Scene05", c.result), c.kept)
            << c.best << "->" << c.result;
        EXPECT_EQ(cv::Prefs::GetInt("Level1Scene05"), c.value) << c.best << "->" << c.result;
        EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 10 + c.totalGain)
            << c.best << "->" << c.result;
    }
}

TEST(LevelOutcome, MoneyIsStartMoneyPlusEarningsPerStar) {
    // Each star pays the earnings plus 2000 times the scene number: 3000 + 5 * 2000 = 13000. With
    // the start money of 2000 that gives 15000 for one star and 41000 for three.
    EXPECT_EQ(PassMoney(2000, 3000, 5, 1), 2000 + (3000 + 5 * 2000));  // the worked example
    EXPECT_EQ(PassMoney(2000, 3000, 5, 3), 2000 + 3 * 13000);
    EXPECT_EQ(PassMoney(2000, 3000, 5, 0), 2000);  // no stars: only the start money
}

// A level controller and a finish screen "UI_Finish" with its money label and five stars whose
// animations start disabled.
class LevelEnd : public PrefsTest {
  protected:
    cv::World world;
    cv::GameObject* level = nullptr;
    MonsterSource* src = nullptr;
    cv::GameObject* finish = nullptr;
    cv::Text* money = nullptr;
    std::vector<cv::Animator*> stars;

    void SetUp() override {
        PrefsTest::SetUp();
        // The time scale is global and a level end leaves it at 0.2, which would slow the next
        // test down.
        cv::Time::SetTimeScale(1);
        // Switched off so its own level start and frame steps stay out of it; its object runs
        // the star routines.
        level = world.CreateDormant("MonsterSource");
        src = level->AddComponent<MonsterSource>();
        // The component is disabled while its object is still dormant; after Wake it would be too
        // late to keep its start from running.
        src->SetEnabled(false);
        world.Wake(level);
        finish = world.CreateObject("UI_Finish");
        finish->AddComponent<cv::Image>();
        // Hidden at first, so that the tests can see the level end open it.
        finish->SetActive(false);
        money = world.CreateObject("UI_FinishMoney", finish->transform())->AddComponent<cv::Text>();
        for (int k = 1; k <= 5; ++k) {
            // The stars are children of the finish screen in the same order as in the vector, so
            // Lit reads from the first star to the last.
            cv::GameObject* star = world.CreateObject("Star", finish->transform());
            star->AddComponent<cv::Image>();
            auto* anim = star->AddComponent<cv::Animator>();
            anim->SetEnabled(false);
            stars.push_back(anim);
        }
        // A static reference to an object of this test's world, which is why TearDown clears it.
        UI_Canvas::_FinishUI = finish;

        // The worked example: difficulty 1, scene 5, 10 lives with 7 left, hit once.
        cv::Prefs::SetInt(keys::Level, 1);
        src->_SceneLife = 10;
        src->_StartMoney = 2000;
        MonsterSource::PassStarts = 3;
        MonsterSource::_SceneStaticLife = 7;
        MonsterSource::_PlayerHurted = 1;
        MonsterSource::_GlobalMoney = 3000;
        MonsterSource::_KillMonsters = 4;
    }
    void TearDown() override {
        UI_Canvas::_FinishUI = nullptr;
        cv::Time::SetTimeScale(1);
        PrefsTest::TearDown();
    }
    // Reads each animator through a raw pointer, so it must not be called once a star has been
    // destroyed; the test that removes one looks at its neighbour directly.
    std::string Lit() const {
        std::string s;
        for (cv::Animator* a : stars) s += a->enabled() ? '*' : '.';
        return s;
    }
    // Real seconds at 50 frames a second.
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame. 0.44 * 50 can come out slightly under 22 in
        // floating point, and plain truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) world.Step(0.02f);
    }
};

TEST_F(LevelEnd, WorkedExampleWritesTheStoreAndShowsTheFinishScreen) {
    // The same result as this pass will give, so the record is matched and the star total must
    // stay at 10.
    cv::Prefs::SetInt("Level1Scene05", 1);
    cv::Prefs::SetInt("Level0Scene06", 1);  // passed already: an unlock leaves it alone
    cv::Prefs::SetInt(keys::GlobleStars, 10);
    cv::Prefs::SetInt(keys::GlobleMoney, 500);
    cv::Prefs::SetInt(keys::KillMonsters, 7);

    // A hit and lost lives leave 3 - 1 - 1 = 1 star, which pays 2000 + 13000.
    EXPECT_EQ(RunLevelEnd(*src, 5), 15000);

    EXPECT_FLOAT_EQ(cv::Time::timeScale(), 0.2f);
    EXPECT_EQ(MonsterSource::PassStarts, 1);
    EXPECT_EQ(cv::Prefs::GetInt("Level1Scene05"), 1);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 10);
    // Earnings and kills add to what was stored, 500 + 15000 and 7 + 4, while the scene to
    // continue with is simply 5 + 1.
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleMoney), 15500);
    EXPECT_EQ(cv::Prefs::GetInt(keys::KillMonsters), 11);
    EXPECT_EQ(cv::Prefs::GetInt(keys::ContinueScene), 6);
    // An unlock writes -1 where there was no key. Had it overwritten the 1 stored for scene 06 at
    // easy, a passed scene would look unplayed again.
    EXPECT_EQ(cv::Prefs::GetInt("Level0Scene05"), -1);
    EXPECT_EQ(cv::Prefs::GetInt("Level0Scene06"), 1);
    EXPECT_EQ(cv::Prefs::GetInt("Level1Scene06"), -1);
    EXPECT_EQ(cv::Prefs::GetInt("Level2Scene05"), -1);
    EXPECT_FALSE(cv::Prefs::HasKey("Level3Scene05")) << "only a perfect play opens endless mode";
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_EQ(money->text, "$: 15000");
}

// At time scale 0.2 the stars light half a real second apart, one per star earned.
TEST_F(LevelEnd, StarsLightOneByOneAtTheSlowedTime) {
    // With no life lost and no hit the three stars are kept, which is also what opens the scene in
    // endless mode.
    MonsterSource::_SceneStaticLife = 10;
    MonsterSource::_PlayerHurted = 0;
    RunLevelEnd(*src, 2);
    EXPECT_EQ(cv::Prefs::GetInt("Level1Scene02"), 3);
    EXPECT_EQ(cv::Prefs::GetInt("Level3Scene02"), -1);
    EXPECT_EQ(Lit(), ".....");
    // Half a real second is 0.1 s of game time at scale 0.2. The checks fall at 0.44, 0.54, 1.04
    // and 1.54 s, just before the first star and just after each one. The three further seconds
    // show that no fourth star follows.
    Seconds(0.44f);
    EXPECT_EQ(Lit(), ".....");
    Seconds(0.1f);
    EXPECT_EQ(Lit(), "*....");
    Seconds(0.5f);
    EXPECT_EQ(Lit(), "**...");
    Seconds(0.5f);
    EXPECT_EQ(Lit(), "***..");
    Seconds(3);
    EXPECT_EQ(Lit(), "***..");
}

TEST_F(LevelEnd, AStarWhoseObjectIsGoneIsSkipped) {
    MonsterSource::_SceneStaticLife = 10;
    MonsterSource::_PlayerHurted = 0;
    RunLevelEnd(*src, 2);
    // Destroyed after the routine was started but before its first turn, so the routine meets the
    // gap while running.
    world.DestroyImmediate(stars[0]->gameObject());
    // One second covers the turns of the first two stars, at 0.5 and 1.0 s.
    Seconds(1);
    EXPECT_TRUE(stars[1]->enabled());
}

// The whole endless schedule survived: 0 stars, recorded over -1 only, the start money paid.
TEST_F(LevelEnd, EndlessModeRecordsZeroAndPaysTheStartMoney) {
    cv::Prefs::SetInt(keys::Level, 3);
    cv::Prefs::SetInt("Level3Scene04", -1);
    cv::Prefs::SetInt(keys::GlobleStars, 4);
    // Endless mode starts from 0 stars, so the part of the money paid per star drops out and the
    // 2000 remain.
    MonsterSource::PassStarts = 0;
    EXPECT_EQ(RunLevelEnd(*src, 4), 2000);
    // 0 replaces the -1, which turns the scene from open to passed while the star total stays at
    // 4.
    EXPECT_EQ(cv::Prefs::GetInt("Level3Scene04"), 0);
    EXPECT_EQ(cv::Prefs::GetInt(keys::GlobleStars), 4);
    // An endless pass unlocks nothing, not even at easy.
    EXPECT_FALSE(cv::Prefs::HasKey("Level0Scene05"));
    EXPECT_EQ(money->text, "$: 2000");
    // Long enough for several stars to light if any were due.
    Seconds(2);
    EXPECT_EQ(Lit(), ".....");
}

// After a scene change the finish screen is a dead reference: the store is still written.
TEST_F(LevelEnd, AGoneFinishScreenStillRecordsThePass) {
    world.DestroyImmediate(finish);
    cv::Prefs::SetInt(keys::Level, 0);
    MonsterSource::PassStarts = 1;
    src->_SceneLife = 20;
    MonsterSource::_SceneStaticLife = 20;
    // One star at easy with all 20 lives left: 3000 + 17 * 2000 = 37000 on top of the start money.
    EXPECT_EQ(RunLevelEnd(*src, 17), 2000 + 3000 + 17 * 2000);
    EXPECT_EQ(cv::Prefs::GetInt("Level0Scene17"), 1);
    EXPECT_EQ(cv::Prefs::GetInt("Level0Scene18"), -1);
    // The key goes one past the last level; the menu opens 17 for it.
    EXPECT_EQ(cv::Prefs::GetInt(keys::ContinueScene), 18);
    // Nothing is checked afterwards; the frames only have to run through without a finish screen
    // for the stars.
    Seconds(1);
}

TEST(KillAllMonsters, EndsEveryLiveMonsterAndLeavesHeldBackOnes) {
    cv::World world;
    auto monster = [&](float life) {
        // A dormant object keeps the monster's own start and frame steps from changing the life
        // that is compared below.
        cv::GameObject* go = world.CreateDormant("Monster");  // no behaviour of its own here
        go->AddComponent<Monster>()->_MonsterLife = life;
        return go;
    };
    cv::GameObject* a = monster(50);
    cv::GameObject* b = monster(500);
    cv::GameObject* gone = monster(50);
    cv::GameObject* held = monster(80);
    // The object to be destroyed stands between two live ones, so reaching b shows that the loop
    // skips a dead entry and goes on.
    MonsterSource::_Monsters = {a, gone, b};
    MonsterSource::_HidMonsters = {held};
    // Destroyed after the list was filled, which leaves a dead reference in it as in a running
    // level.
    world.DestroyImmediate(gone);

    cv::GameObject* button = world.CreateObject("UI_KillAll");
    ASSERT_TRUE(cv::InvokeOp(*button->AddComponent<KillAllMonters>(), "KillAllMonsters"));
    EXPECT_EQ(a->GetComponent<Monster>()->_MonsterLife, 0);
    EXPECT_EQ(b->GetComponent<Monster>()->_MonsterLife, 0);
    EXPECT_EQ(held->GetComponent<Monster>()->_MonsterLife, 80);
    // The lists are static while the world is local to this test, so they must be emptied before
    // its objects go away.
    MonsterSource::_Monsters.clear();
    MonsterSource::_HidMonsters.clear();
}

}  // namespace
}  // namespace game
