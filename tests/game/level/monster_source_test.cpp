// The level controller on a level built in code: level start, waves, the live cap, stage
// breaks, the stage label and the path guides.
#include "game/level/monster_source.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/monsters/monster.h"
#include "game/monsters/scene_path.h"
#include "game/weapons/weapon.h"
#include "tests/game/level/level_fixture.h"

namespace game {
namespace {

using M = MonsterSource;

struct MonsterSourceTest : cvtest::LevelTest {
    // StartGame is invoked by name through reflection. A failed ASSERT_TRUE leaves only this
    // helper, so the calling test continues.
    void Start() { ASSERT_TRUE(cv::InvokeOp(*source, "StartGame")); }
};

TEST_F(MonsterSourceTest, LevelStartSetsLivesStarsAndLabelsByDifficulty) {
    // The level is built with 10 lives in each row. Easy doubles them to 20, normal and endless
    // keep 10, and hard sets 5 whatever the scene says.
    struct Case {
        int level;
        int lives;
        int stars;
        const char* stageLabel;
    };
    for (const Case& c : std::vector<Case>{{0, 20, 1, "0|3"},  // lives doubled
                                           {1, 10, 3, "0|3"},
                                           {2, 5, 5, "0|3"},  // every scene has 5
                                           {3, 10, 0, "0|∞"}}) {
        SCOPED_TRACE(c.level);
        cv::Prefs::SetInt("Level", c.level);
        Build({"1", "1", "1"}, 10, 2500);
        // Written after the build but before the first frame, so only the level start can bring it
        // back to 0.
        M::_KillMonsters = 4;  // left over from the previous level
        Frames();
        EXPECT_EQ(M::_SceneStaticLife, c.lives);
        EXPECT_EQ(M::_RestarStaticLife, c.lives);
        EXPECT_EQ(M::PassStarts, c.stars);
        EXPECT_EQ(Shown("UI_PassedMonster"), std::to_string(c.lives));
        EXPECT_EQ(Shown("UI_MonserStage"), c.stageLabel);
        EXPECT_EQ(Shown("UI_Moneys"), "$2500");
        EXPECT_EQ(M::_Money, 2500);
        EXPECT_EQ(M::_KillMonsters, 0);
        EXPECT_FALSE(M::_GameStart);
        // Endless mode puts its own schedule of 39 stages in place of the three that were passed
        // to Build.
        EXPECT_EQ(source->_ActSceneSet.size(), c.level == 3 ? 39u : 3u);
        // Only the open group's transform and points are spawn points.
        EXPECT_EQ(source->_SubMonsterPos.size(), 3u);
        // Destroy takes effect during a frame, so the Frames call after the loop is needed before
        // the next row builds its level.
        for (cv::GameObject* r : world.Roots()) cv::Destroy(r);
        Frames();
    }
}

TEST_F(MonsterSourceTest, WavesFollowWhenTheFieldIsClearThenTheStageBreaksThenTheLevelEnds) {
    // Each string is a stage and a slash separates its waves: stage 1 has waves of 1, 0 and 2
    // monsters, stage 2 a single wave of 1.
    Build({"1/0/2", "1"});
    Frames();
    Start();
    // MonsterNum goes up in StartGame itself, before any frame, while _SubsetNum counts the waves
    // begun by the frames after it.
    EXPECT_EQ(M::MonsterNum, 1);
    Frames();
    EXPECT_EQ(M::_SubsetNum, 1);
    EXPECT_EQ(M::_Monsters.size(), 1u);
    Frames(5);
    EXPECT_EQ(M::_SubsetNum, 1) << "the next wave waits while a monster lives";

    ClearField();
    Frames();
    // At most one wave begins per frame, so an empty wave still uses up a frame of its own.
    EXPECT_EQ(M::_SubsetNum, 2) << "a wave of 0 spawns nothing";
    EXPECT_TRUE(M::_Monsters.empty());
    Frames();
    EXPECT_EQ(M::_SubsetNum, 3) << "so the next follows in the next frame";
    EXPECT_EQ(M::_Monsters.size(), 2u);

    // Nothing starts while the player is dead or no life is left.
    ClearField();
    // The field is clear and no wave is left, so the stage break is due now. Each of the two
    // conditions is broken alone, and _GameStart staying true shows that it holds the break back.
    PlayerController::_PlayerStaticLife = 0;
    Frames(3);
    EXPECT_TRUE(M::_GameStart);
    PlayerController::_PlayerStaticLife = 10;
    M::_SceneStaticLife = 0;
    Frames(3);
    EXPECT_TRUE(M::_GameStart);
    // A single remaining life is enough for the break to go ahead.
    M::_SceneStaticLife = 1;

    Frames();
    EXPECT_FALSE(M::_GameStart) << "stage break";
    // The level begins with 2000 and the finished stage pays 1500.
    EXPECT_EQ(M::_Money, 2000 + 1500);
    Start();
    EXPECT_EQ(Shown("UI_MonserStage"), "2|2");
    Frames();
    ASSERT_EQ(M::_Monsters.size(), 1u);
    ClearField();
    Frames();
    // After the last stage the finish screen takes the place of another stage break, and
    // MonsterNum stays at 2.
    EXPECT_TRUE(UI_Canvas::_FinishUI->activeSelf()) << "schedule spawned and cleared";
    EXPECT_EQ(M::MonsterNum, 2);
}

TEST_F(MonsterSourceTest, CountsSpawnFromTheLastKindDownAtTheNearestStartPoint) {
    // A comma separates the counts by kind: two of kind 0 and one of kind 1.
    Build({"2,1"});
    Frames();
    Start();
    Frames();
    std::vector<std::string> names = LiveNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Kind1(Clone)") << "kind 1 before kind 0";
    // rfind with position 0 tests for a prefix. Kind 0 has the variants A and B, and which one is
    // picked is left open here.
    EXPECT_EQ(names[1].rfind("Kind0", 0), 0u);
    EXPECT_EQ(names[2].rfind("Kind0", 0), 0u);
    for (auto& m : M::_Monsters) {
        auto* mon = m->GetComponent<Monster>();
        EXPECT_TRUE(mon->enabled());
        EXPECT_TRUE(m->GetComponent<cv::NavMeshAgent>()->enabled());
        EXPECT_EQ(mon->_NavTragect, cv::Vec3(-20, 0, 24)) << "StartPos0 is nearer group 0";
        EXPECT_NEAR(m->transform()->position().z, 34, 1.01f) << "on a spawn point of group 0";
    }
}

TEST_F(MonsterSourceTest, EveryVariantOfAKindIsPicked) {
    Build({"1"});
    Frames();
    // If both variants are equally likely, the chance that 20 picks miss one of them is 2 / 2^20,
    // about one in half a million.
    source->InstanceMonster(0, 20);
    std::set<std::string> names;
    for (const std::string& n : LiveNames()) names.insert(n);
    EXPECT_EQ(names, (std::set<std::string>{"Kind0A(Clone)", "Kind0B(Clone)"}));
}

TEST_F(MonsterSourceTest, TheNearestStartPointWinsAndTheEarlierOneOnATie) {
    struct Case {
        std::vector<cv::Vec3> starts;
        cv::Vec3 expected;
    };
    const cv::Vec3 spawn(0, 0, 0);
    // Distances are taken from the origin. In the first row both points are 5 away and the earlier
    // one wins; in the second the last point is 3 away and beats both.
    for (const Case& c : std::vector<Case>{
             {{{5, 0, 0}, {0, 0, 5}}, {5, 0, 0}},               // tie: the first
             {{{5, 0, 0}, {0, 0, 5}, {0, 0, -3}}, {0, 0, -3}},  // a strictly nearer one
             {{{0, 0, 9}}, {0, 0, 9}}}) {
        Build({"1"});
        // The group moves to the origin and loses its points below, which leaves one place to
        // spawn and makes the distances exact.
        group0->transform()->SetPosition(spawn);
        // The loop runs over a copy, because destroying a child changes the list of children being
        // walked.
        for (cv::Transform* p : std::vector<cv::Transform*>(group0->transform()->children()))
            world.DestroyImmediate(p->gameObject());
        hud->StartPos.clear();
        for (cv::Vec3 s : c.starts) hud->StartPos.emplace_back(Object("Start", s));
        Frames();
        source->InstanceMonster(0, 1);
        ASSERT_EQ(M::_Monsters.size(), 1u);
        EXPECT_EQ(M::_Monsters[0]->GetComponent<Monster>()->_NavTragect, c.expected);
        for (cv::GameObject* r : world.Roots()) cv::Destroy(r);
        // The list is static and would carry the destroyed monster into the next row, where
        // exactly one entry is expected.
        M::_Monsters.clear();
        Frames();
    }
}

TEST_F(MonsterSourceTest, AHundredMakeFiftyOneLiveAndHoldTheRestBackInactive) {
    Build({"100"});
    Frames();
    Start();
    Frames();
    // At most 51 monsters are live at a time. The other 49 of the hundred are created too, but
    // wait inactive in a list of their own.
    ASSERT_EQ(M::_Monsters.size(), 51u);
    ASSERT_EQ(M::_HidMonsters.size(), 49u);
    for (auto& m : M::_HidMonsters) EXPECT_FALSE(m->activeSelf());
    for (auto& m : M::_Monsters) EXPECT_TRUE(m->activeSelf());

    // Kill-all reaches the live ones only.
    ASSERT_TRUE(cv::InvokeOp(*source, "KillAllMonsters"));
    // Index 50 is the last live monster, so the kill has gone through the whole list.
    EXPECT_EQ(M::_Monsters[50]->GetComponent<Monster>()->_MonsterLife, 0);
    EXPECT_EQ(M::_HidMonsters[0]->GetComponent<Monster>()->_MonsterLife, 100);
}

TEST_F(MonsterSourceTest, EachKillReleasesOneHeldBackMonsterSoTheWaveGoesOn) {
    Build({"53/1"});
    Frames();
    Start();
    Frames();
    ASSERT_EQ(M::_Monsters.size(), 51u);
    ASSERT_EQ(M::_HidMonsters.size(), 2u);
    // Kept from the start so that the order of release can be checked: this object must be active
    // once both places are free.
    cv::Ref<cv::GameObject> first = M::_HidMonsters[0];
    // With 51 live and 2 held back, the first two kills are each made good and leave 51 live with
    // 1, then 0, waiting. The third finds nobody waiting and leaves 50.
    for (int kill = 1; kill <= 3; ++kill) {
        // Life 0 is all that the test sets; the next frame removes the monster, counts the kill
        // and releases a replacement.
        M::_Monsters.back()->GetComponent<Monster>()->_MonsterLife = 0;
        Frames();
        EXPECT_EQ(M::_KillMonsters, kill);
        EXPECT_EQ(M::_HidMonsters.size(), size_t(std::max(0, 2 - kill)));
        EXPECT_EQ(M::_Monsters.size(), kill <= 2 ? 51u : 50u);
    }
    EXPECT_TRUE(first->activeSelf()) << "the first held back goes first";
    EXPECT_EQ(M::_SubsetNum, 1) << "the wave is not over";
    for (auto& m : M::_Monsters) m->GetComponent<Monster>()->_MonsterLife = 0;
    Frames();
    EXPECT_TRUE(M::_Monsters.empty());
    // The field empties in one frame and the next wave begins in the following one, hence the
    // second step.
    Frames();
    EXPECT_EQ(M::_SubsetNum, 2);
    EXPECT_EQ(M::_Monsters.size(), 1u);
}

TEST_F(MonsterSourceTest, AStageBreakOpensTheNextGroupPaysAndRefills) {
    Build({"1", "1", "1"});
    auto* health = Object("UI_Health")->AddComponent<cv::Image>();
    // Red and gray are colours that the refill must change, so the checks for green and white
    // cannot pass by accident.
    health->color = cv::Color::Red();
    auto* armour = Object("UI_Armor")->AddComponent<cv::Image>();
    armour->color = cv::Color::Gray();
    PlayerController::_UI_Health = health->gameObject();
    PlayerController::_UI_Armor = armour->gameObject();
    PlayerController::_PlayerStaticLife = 3;
    // "Armor" says whether the player owns the item and "ArmorAmmo" how much it gives; the second
    // break below runs without the first key.
    cv::Prefs::SetInt("Armor", 1);
    cv::Prefs::SetInt("ArmorAmmo", 7);
    auto* pistol = Object("Weapon00")->AddComponent<Weapon>();
    auto* smg = Object("Weapon01")->AddComponent<Weapon>();
    cv::Prefs::SetInt("Weapon00Clips", 12);
    // A reserve of -99 is shown as unlimited: with 12 in the clip the label reads "12|∞".
    cv::Prefs::SetInt("Weapon00Ammo", -99);
    cv::Prefs::SetInt("Weapon01Clips", 30);
    cv::Prefs::SetInt("Weapon01Ammo", 90);
    // Below the stored 30, so that the refill can be seen.
    smg->_clips = 2;
    PlayerWeapons::_PlayerWeapons = {pistol, smg};
    PlayerWeapons::_PlayerWeapon = pistol;

    Frames();
    ASSERT_EQ(UI_Canvas::StartRect.size(), 2u);
    cv::GameObject* marker1 = UI_Canvas::StartRect[1];
    EXPECT_FALSE(marker1->GetComponent<cv::Image>()->enabled());
    Start();
    startButton->SetActive(false);  // as the button hides itself
    // The first frame spawns the wave, and the frame after the field is cleared makes the break.
    Frames();
    ClearField();
    Frames();

    EXPECT_FALSE(M::_GameStart);
    EXPECT_TRUE(startButton->activeSelf());
    EXPECT_EQ(M::_Money, 3500);
    EXPECT_EQ(Shown("UI_Moneys"), "$3500");
    EXPECT_TRUE(group1->activeSelf());
    // The newly opened group adds its transform and its point to the three spawn points already
    // there; the first group stays in use.
    EXPECT_EQ(source->_SubMonsterPos.size(), 3u + 2u);
    EXPECT_TRUE(marker1->GetComponent<cv::Image>()->enabled());
    EXPECT_TRUE(marker1->GetComponent<cv::Animator>()->GetBool("Bool"));
    EXPECT_EQ(PlayerController::_PlayerStaticLife, 10);
    EXPECT_EQ(health->color, cv::Color::Green());
    EXPECT_EQ(PlayerController::_Armor, 7);
    EXPECT_EQ(armour->color, cv::Color::White());
    EXPECT_EQ(smg->_clips, 30);
    EXPECT_EQ(smg->_Ammo, 90);
    // The label belongs to the weapon in hand, the pistol, although the other weapon is refilled
    // as well.
    EXPECT_EQ(Shown("UI_Clips"), "12|∞");

    // Without the armour item the armour is left alone; a missing reserve key gives the
    // scene's own reserve back, not an empty gun.
    cv::Prefs::DeleteKey("Armor");
    cv::Prefs::DeleteKey("Weapon01Ammo");
    // This is the value that the refill falls back on without a stored reserve. The current
    // reserve is set to 0 so that the change shows.
    smg->defaultAmmo = 60;
    smg->_Ammo = 0;
    PlayerController::_Armor = 1;
    Start();
    Frames();
    ClearField();
    Frames(2);
    EXPECT_EQ(PlayerController::_Armor, 1);
    EXPECT_EQ(smg->_Ammo, 60);
}

TEST_F(MonsterSourceTest, StartGameCountsStagesAndEndlessModeShowsInfinity) {
    cv::Prefs::SetInt("Level", 3);
    Build({"1"});
    Frames();
    Start();
    EXPECT_EQ(Shown("UI_MonserStage"), "1|∞");
    // The single wave passed to Build is not used here; the waves come from the endless schedule.
    EXPECT_EQ(source->SceneSubSet.size(), 7u) << "endless stage 1 has seven waves";
    // In endless mode PassStarts runs two behind the stage number: -1 in stage 1 and 0 in stage 2.
    EXPECT_EQ(M::PassStarts, -1);
    // The stage is ended by hand so that StartGame can be called again without playing its seven
    // waves.
    M::_GameStart = false;
    Start();
    EXPECT_EQ(Shown("UI_MonserStage"), "2|∞");
    EXPECT_EQ(M::PassStarts, 0);
    EXPECT_EQ(M::_SubsetNum, 0);
}

TEST_F(MonsterSourceTest, StartGameRecordsTheBoxCountsMoneyAndPalisades) {
    Build({"1"});
    Frames();
    UI_Box::AutoGunNum = 2;
    UI_Box::AutoFireNum = 1;
    UI_Box::ElectNetNum = 0;
    cv::GameObject* palisade = Object("Palisade", {3, 0, 4});
    UI_Box::_Palisade1Transforms = {palisade->transform()};
    M::_Money = 777;
    Start();
    // The vector holds the three box counts in the order gun, fire, net, with the money last.
    EXPECT_EQ(M::_ReliveGunNum, cv::Vec4(2, 1, 0, 777));
    EXPECT_EQ(M::_ADSMoney, 777);
    ASSERT_EQ(M::_RPO.size(), 1u);
    EXPECT_EQ(M::_RPO[0]._Name, "Palisade");
    EXPECT_EQ(M::_RPO[0]._Position, cv::Vec3(3, 0, 4));
    // The counts are static, so they are put back for the tests that follow.
    UI_Box::AutoGunNum = 3;
    UI_Box::ElectNetNum = 1;
}

TEST_F(MonsterSourceTest, PathGuidesAppearEveryFiveSecondsWhileWaitingAndGoAtTheStart) {
    Build({"1", "1"});
    cv::GameObject* end = Object("EndPoint", {0, 0, -30});
    end->tag = "EndPoint";
    // A frame is 0.02 s: 240 of them stop short of the five seconds and the next 20 go past it, to
    // 5.2 s.
    Frames(240);  // 4.8 s
    EXPECT_TRUE(M::_SceneArrows.empty());
    Frames(20);
    ASSERT_EQ(M::_SceneArrows.size(), 1u) << "one per start point whose group is open";
    cv::GameObject* guide = M::_SceneArrows[0];
    EXPECT_EQ(guide->transform()->position(), cv::Vec3(-20, 0, 24));
    EXPECT_EQ(guide->GetComponent<ScenePath>()->_NavTragect, cv::Vec3(0, 0, -30))
        << "headed for the end point until a way point steers it";
    Frames(250);
    EXPECT_EQ(M::_SceneArrows.size(), 2u);

    source->EndPos = {5, 0, 5};  // the scene's own first target wins
    // With both groups open, a round brings two guides. The two already there become four, and
    // index 3 is the one at the second start point.
    group1->SetActive(true);
    Frames(250);
    ASSERT_EQ(M::_SceneArrows.size(), 4u);
    EXPECT_EQ(M::_SceneArrows[3]->transform()->position(), cv::Vec3(20, 0, 24));
    EXPECT_EQ(M::_SceneArrows[3]->GetComponent<ScenePath>()->_NavTragect, cv::Vec3(5, 0, 5));

    // StartGame empties the list, so a copy of the references is kept to check that the objects
    // themselves are gone after the next frame.
    std::vector<cv::Ref<cv::GameObject>> guides = M::_SceneArrows;
    Start();
    EXPECT_TRUE(M::_SceneArrows.empty());
    Frames();
    for (auto& g : guides) EXPECT_FALSE(g);
    // Six seconds, longer than the interval between two guides.
    Frames(300);
    EXPECT_TRUE(M::_SceneArrows.empty()) << "none while a stage runs";
}

TEST_F(MonsterSourceTest, MonstersPassingTheEndCostLivesAndTurnTheLabelRedAtOne) {
    struct Case {
        int lives, lost, left;
        cv::Color color;
    };
    Build({"1"});
    Frames();
    // The last row loses five lives in one call, so the label must turn red from the value that is
    // left and not from a step of one.
    for (const Case& c : std::vector<Case>{{3, 1, 2, cv::Color::Green()},
                                           {2, 1, 1, cv::Color::Red()},
                                           {6, 5, 1, cv::Color::Red()}}) {
        M::_SceneStaticLife = c.lives;
        M::MonsterPassed(c.lost);
        EXPECT_EQ(M::_SceneStaticLife, c.left);
        EXPECT_EQ(Shown("UI_PassedMonster"), std::to_string(c.left));
        EXPECT_EQ(M::_UI_PassedMonster->color, c.color) << c.lives << " - " << c.lost;
    }
}

TEST_F(MonsterSourceTest, BloodDecalsFadeAndGrowThenGo) {
    Build({"1"});
    Frames();
    cv::Ref<cv::GameObject> blood = Object("Blood");
    auto* r = blood->AddComponent<cv::MeshRenderer>();
    r->material()->SetColor("_BaseColor", {0.6f, 0, 0, 1});
    M::_Bloods.emplace_back(blood);
    Frames(50);  // 1 s
    cv::Color c = r->material()->GetColor("_BaseColor");
    // Alpha falls by 0.1 and the scale grows by 0.02 in one second.
    EXPECT_NEAR(c.a, 0.9f, 1e-3f);
    EXPECT_EQ(c.r, 0.6f) << "only the alpha fades";
    EXPECT_NEAR(blood->transform()->localScale().x, 1.02f, 1e-4f);
    // This makes 455 frames or 9.1 s in all. At the rate above alpha would be about 0.09, so the
    // decal is removed before it has faded completely.
    Frames(8 * 50 + 5);
    EXPECT_TRUE(M::_Bloods.empty());
    EXPECT_FALSE(blood);
}

}  // namespace
}  // namespace game
