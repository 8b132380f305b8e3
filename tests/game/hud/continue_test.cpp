// Continue after death or failure puts the level back to the start of the interrupted stage;
// the HUD's kill-all ends every live monster. A level built in code on tests/fixtures/hud.

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "game/defences/ui_box.h"
#include "game/player/ui_fire.h"
#include "tests/game/hud/hud_fixture.h"

namespace game {
namespace {

using M = MonsterSource;
using P = PlayerController;

// Fixture for a small two-stage level. Much of the state that Continue restores is static, in
// MonsterSource, PlayerController, UI_Box and UI_Fire, so it is set before each test and put back
// afterwards.
struct Continue : cvtest::LevelTest {
    cv::GameObject* dead = nullptr;
    cv::GameObject* failed = nullptr;
    cv::GameObject* health = nullptr;
    cv::GameObject* player = nullptr;
    cv::Animator* body = nullptr;

    void SetUp() override {
        cvtest::LevelTest::SetUp();
        cv::Resources::SetRoot(CV_TEST_FIXTURES "/hud");
        cvtest::ResetHudState();
        // These stock numbers are what a stage start records, and the first test expects them back
        // as 3, 1, 1.
        UI_Box::AutoGunNum = 3;
        UI_Box::AutoFireNum = UI_Box::ElectNetNum = 1;
        UI_Box::_PutGameObject = nullptr;
        UI_Box::_Set_Del = nullptr;
    }
    void TearDown() override {
        cvtest::ResetHudState();
        UI_Box::AutoGunNum = 3;
        UI_Box::AutoFireNum = UI_Box::ElectNetNum = 1;
        cvtest::LevelTest::TearDown();
        cv::Time::SetTimeScale(1);
    }

    // Two stages of one kind-0 wave each; the player, its life indicator and the two screens.
    void BuildLevel() {
        // Stage one brings two monsters and stage two brings three, so the number of live monsters
        // tells which stage is running.
        Build({"2", "3"});
        dead = Object("UI_Dead", {}, canvas);
        failed = Object("UI_Failed", {}, canvas);
        failed->SetActive(false);
        hud->_UI_Dead = dead;
        hud->_UI_Failed = failed;
        health = Object("UI_Health", {}, canvas);
        health->AddComponent<cv::Image>();
        health->AddComponent<cv::Animator>()->SetController(
            cv::Resources::Load<cv::AnimatorController>("Animators/UI_Health"));
        player = Object("Player", {4, 0, -6});
        player->AddComponent<cv::NavMeshAgent>()->followTransform = true;
        body = Object("Body", {}, player)->AddComponent<cv::Animator>();
        body->SetController(cv::Resources::Load<cv::AnimatorController>("Animators/Body"));
        Frames();
        // BuildLevel adds no PlayerController to the player, so the statics that Continue works on
        // are pointed at these objects by hand.
        P::_UI_Health = health;
        P::_Ani = body;
        P::PlayerStartPos = {4, 0, -6};
    }
    cv::GameObject* Palisade(cv::Vec3 at, float yaw) {
        cv::GameObject* go = cv::Instantiate(cv::Resources::LoadTemplate("Prefabs/Puts/Palisade"),
                                             at, cv::Quat::Euler(0, yaw, 0));
        // Continue must bring the palisade back under this name, so the instance is given it
        // explicitly.
        go->name = "Palisade";
        go->transform()->Find("A")->gameObject()->SetActive(true);
        go->transform()->Find("W")->gameObject()->SetActive(false);
        // Being in this list is what makes the palisade one of the standing defences that a stage
        // start records.
        UI_Box::_Palisade1Transforms.emplace_back(go->transform());
        return go;
    }
};

// Starting a stage records the defences, stock and money. The test then spoils all of it, calls
// Continue, and expects the recorded state back with the stage counter one lower.
TEST_F(Continue, ReplaysTheInterruptedStageWithItsDefencesAndMoney) {
    BuildLevel();
    // Stage 1 played through, stage 2 started with one palisade standing.
    source->StartGame();
    Frames();
    ClearField();
    Frames(3);
    ASSERT_FALSE(M::_GameStart) << "stage break";
    const cv::Vec3 at{2, 0, 3};
    Palisade(at, 40);
    // Set before StartGame so that it belongs to the recorded state; the 300 set later must be
    // forgotten.
    M::_Money = 4100;
    source->StartGame();
    Frames();
    ASSERT_EQ(M::MonsterNum, 2);
    ASSERT_EQ(LiveNames().size(), 3u);
    // Holds the stock of AutoGun, AutoFire and ElectNet, then the money, as they were when the
    // stage started.
    EXPECT_EQ(M::_ReliveGunNum, (cv::Vec4{3, 1, 1, 4100}));

    // What the stage did before the player fell: money spent, stock used, another palisade
    // put up and the first knocked down, lives lost, a held-back monster waiting.
    M::_Money = 300;
    UI_Box::AutoGunNum = 0;
    // The recorded palisade is really destroyed, so the one found after Continue has to be a new
    // object built from the record.
    cv::Destroy(UI_Box::_Palisade1Transforms[0]->gameObject());
    Frames();
    UI_Box::_Palisade1Transforms.clear();
    cv::Ref<cv::GameObject> later = Palisade({9, 0, 9}, 0);
    cv::Ref<cv::GameObject> held = Object("Held");
    cv::GameObject* panel = Object("Set_Del");
    UI_Box::_PutGameObject = held;
    UI_Box::_Set_Del = panel;
    cv::Ref<cv::GameObject> waiting = Object("Waiting");
    M::_HidMonsters = {waiting};
    // Four lives are lost here, and Continue must bring the count back to 10.
    M::MonsterPassed(4);
    UI_Fire::PointDown = true;
    P::_SLow = 0.5f;
    P::_InFire = 1.5f;
    P::_PlayerStaticLife = 0;
    body->SetBool("Fire", true);
    player->transform()->SetPosition({-7, 0, 12});
    body->SetEnabled(false);  // as the player's death leaves it
    startButton->SetActive(false);
    Frames();
    ASSERT_TRUE(dead->activeSelf());
    // Copied before Continue empties the list, so that the old monsters can still be checked for
    // destruction afterwards.
    const std::vector<cv::Ref<cv::GameObject>> monsters = M::_Monsters;

    // The checks up to the next Frames call see what Continue does within the call itself, without
    // a frame to help it.
    hud->Continue();
    EXPECT_TRUE(M::_Monsters.empty());
    EXPECT_TRUE(M::_HidMonsters.empty());
    EXPECT_EQ(M::_SceneStaticLife, 10);
    EXPECT_FALSE(M::_GameStart);
    EXPECT_EQ(Shown("UI_PassedMonster"), "10");
    EXPECT_EQ(M::_UI_PassedMonster->color, cv::Color::Green());

    // Just one entry: the palisade from the stage start at its old place and yaw of 40 degrees,
    // without the one put up during the stage.
    ASSERT_EQ(UI_Box::_Palisade1Transforms.size(), 1u);
    cv::Transform* p = UI_Box::_Palisade1Transforms[0].get();
    EXPECT_EQ(p->gameObject()->name, "Palisade");
    EXPECT_EQ(p->position(), at);
    EXPECT_LT(cv::Quat::Angle(p->rotation(), cv::Quat::Euler(0, 40, 0)), 0.01f);
    EXPECT_TRUE(p->Find("A")->gameObject()->activeSelf());
    EXPECT_FALSE(p->Find("W")->gameObject()->activeSelf());
    EXPECT_TRUE(p->gameObject()->GetComponent<cv::BoxCollider>()->enabled());
    EXPECT_FALSE(later) << "destroyed at once";
    EXPECT_FALSE(held);
    EXPECT_FALSE(panel->activeSelf());

    EXPECT_FALSE(UI_Fire::PointDown);
    EXPECT_FALSE(dead->activeSelf());
    EXPECT_FALSE(failed->activeSelf());
    EXPECT_EQ(health->GetComponent<cv::Image>()->color, cv::Color::Green());
    EXPECT_FALSE(health->GetComponent<cv::Animator>()->GetBool("PlayerDead"));
    EXPECT_EQ(P::_PlayerStaticLife, 10);
    EXPECT_EQ(P::_SLow, 1);
    EXPECT_EQ(P::_InFire, 0);
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(body->GetBool("Fire"));
    EXPECT_EQ(cv::Time::timeScale(), 1);

    // The counter steps back from 2 to 1 because StartGame raises it again, so the interrupted
    // stage is played anew and not skipped.
    EXPECT_EQ(M::MonsterNum, 1);
    EXPECT_EQ(Shown("UI_MonserStage"), "1|2");
    EXPECT_EQ(M::_SubsetNum, 0);
    EXPECT_TRUE(startButton->activeSelf());
    EXPECT_EQ(UI_Box::AutoGunNum, 3);
    // The recorded 4100 plus the continue money, not the 300 left at the player's death; the
    // display reads 5600.
    EXPECT_EQ(M::_Money, 4100 + UI_Canvas::kContinueMoney);
    EXPECT_EQ(Shown("UI_Moneys"), "$5600");
    // The player comes back one unit above PlayerStartPos, at y = 1 instead of 0.
    EXPECT_EQ(player->transform()->position(), (cv::Vec3{4, 1, -6}));

    Frames();
    // Unlike the palisade, the monsters are checked only after a frame has passed.
    for (const auto& m : monsters) EXPECT_FALSE(m) << "the field is cleared";
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(M::_GameStart) << "waits for the start button";
    source->StartGame();
    Frames();
    EXPECT_EQ(M::MonsterNum, 2) << "the same stage again";
    EXPECT_EQ(LiveNames().size(), 3u);
}

// The counter goes from 1 to 0, and a second Continue must not take it to -1.
TEST_F(Continue, InTheFirstStageTheCounterGoesBackToZeroAndStaysThere) {
    BuildLevel();
    source->StartGame();
    Frames();
    // The record is a vector of floats, so fractions are possible. They are cut off, not rounded:
    // 2.9 gives 2, 0.5 gives 0 and 1999.7 gives 1999.
    M::_ReliveGunNum = {2.9f, 0.5f, 1, 1999.7f};
    hud->Continue();
    EXPECT_EQ(M::MonsterNum, 0);
    EXPECT_EQ(Shown("UI_MonserStage"), "0|2");
    EXPECT_EQ(UI_Box::AutoGunNum, 2) << "cut to whole numbers";
    EXPECT_EQ(UI_Box::AutoFireNum, 0);
    EXPECT_EQ(M::_Money, 1999 + UI_Canvas::kContinueMoney);
    hud->Continue();
    EXPECT_EQ(M::MonsterNum, 0);
    EXPECT_EQ(Shown("UI_MonserStage"), "0|2");
}

TEST_F(Continue, KillAllMonstersReachesEveryLiveMonsterByMessage) {
    BuildLevel();
    source->StartGame();
    Frames();
    ASSERT_EQ(LiveNames().size(), 2u);
    cv::GameObject* waiting = Object("Waiting");
    auto* heldBack = waiting->AddComponent<Monster>();
    // Switched off so that the monster's own steps cannot change the life of 50 checked at the
    // end.
    heldBack->SetEnabled(false);
    heldBack->_MonsterLife = 50;
    // It is placed in the held-back list only and never in _Monsters, which is the difference the
    // test is about.
    M::_HidMonsters = {waiting};
    // The method is found by its name at run time, so renaming it would break this call without a
    // compile error.
    canvas->SendMessage("KillAllMonsters");
    // No frame has run since the message, so the monsters are still in the list and their life
    // must already be 0.
    for (const auto& m : M::_Monsters) EXPECT_EQ(m->GetComponent<Monster>()->_MonsterLife, 0);
    EXPECT_EQ(heldBack->_MonsterLife, 50) << "held-back monsters are not live";
}

}  // namespace
}  // namespace game
