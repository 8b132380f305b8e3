// Shots: fired by the body's animation events, one ray of 100 units against layers 9 to 11,
// the hit table by tag, the firing gate, empty clips and the sight view's aim.

#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "tests/game/weapons/arms_world.h"
#include "tests/support/registered.h"

namespace game::test {

// Each test arms the player with MakeArms, puts tagged targets on the line of fire and fires,
// either by letting the body's animator reach its event or by calling the fire routine directly.
// The outcome is read from the clip count, the Boom count of a target, its life, the copies of
// effect objects in the world and the static recoil values. Registering BoomProbe's Boom as an op
// lets a hit reach it by name. Recoil, the firing gate, the sight flag and the player's position
// are static, so a test sets the ones it depends on before it fires.
CVTEST_REGISTER(BoomProbe, r) {
    r.Op("Boom", &BoomProbe::Boom);
}

namespace {

using PW = PlayerWeapons;
using SCC = SightCameraController;

using ShotTest = ArmsWorld;

// Shots here come only from animation events, never from a direct call. By 0.2 s one event has
// passed (12 to 11 rounds), and by 0.5 s the next loop has brought a second (11 to 10). The
// reserve of -99 is what the clip text shows as ∞.
TEST_F(ShotTest, TheBodysFireAnimationShootsOnItsEvent) {
    MakeArms({{"Weapon00", 12, -99, 12, "Animators/Weapon00"}});
    cv::GameObject* target = Target("Boom", {0, 1, 10});

    ani->SetBool("Fire", true);
    Seconds(0.2f);  // the pistol's event comes once per 0.3 s loop
    EXPECT_EQ(Current()->_clips, 11);
    EXPECT_EQ(Booms(target), 1);
    EXPECT_EQ(clipsText->text, "11|∞");
    EXPECT_EQ(SCC::s_c_t_Time, cv::Vec3(0.5f, 0.01f, 0.01f));
    EXPECT_EQ(Copies("Tracer"), 0) << "the tracer lives 0.1 s";

    Seconds(0.3f);
    EXPECT_EQ(Current()->_clips, 10);
    ani->SetBool("Fire", false);
    // One second would hold three more loops of 0.3 s, so an unchanged clip shows that clearing
    // Fire stops the events.
    Seconds(1);
    EXPECT_EQ(Current()->_clips, 10);
    EXPECT_EQ(Booms(target), 2);
}

TEST_F(ShotTest, AWeaponWhoseAnimationHasNoFireEventNeverShoots) {
    MakeArms({{"Weapon00", 12, -99}});
    // This controller has a Fire state without events and no transition out of it, so the body is
    // still in Fire after a full second although the state is only 0.2 s long.
    ani->SetController(Controller(R"({
      "parameters": [{"name": "Fire", "type": "bool"}, {"name": "Reload", "type": "bool"}],
      "layers": [{"name": "Weapon", "states": [{"name": "Idle", "length": 1},
        {"name": "Fire", "length": 0.2}],
        "transitions": [{"from": "Idle", "to": "Fire",
                         "conditions": [{"param": "Fire", "op": "if"}]}]}]})"));
    cv::GameObject* target = Target("Boom", {0, 1, 10});
    ani->SetBool("Fire", true);
    Seconds(1);
    // Proves that the fire animation did run; without this check, a full clip could just mean that
    // the state was never entered.
    EXPECT_TRUE(ani->IsInState("Fire"));
    EXPECT_EQ(Current()->_clips, 12);
    EXPECT_EQ(Booms(target), 0);
}

TEST_F(ShotTest, FireRoutinesSetTheirRecoil) {
    struct Row {
        const char* op;
        cv::Vec3 kick, shake;
    };
    const Row rows[] = {
        {"PistolFire", {0.5f, 0.01f, 0.01f}, {0.1f, 0.1f, 0.1f}},
        {"Mp5Fire", {0.5f, 0.02f, 0.02f}, {0.1f, 0.1f, 0.1f}},
        {"M4Fire", {0.5f, 0.04f, 0.02f}, {0.1f, 0.1f, 0.1f}},
        {"M42Fire", {0.5f, 0.01f, 0.01f}, {0.1f, 0.1f, 0.1f}},
        {"Weapon10Fire", {0, 0, 0}, {0, 0, 0}},  // also ends a recoil still running
    };
    MakeArms({{"Weapon00", 100, -99}});
    for (const Row& r : rows) {
        // A value no routine sets, so every row must write its own kick. For Weapon10Fire it shows
        // that zero is really written and not merely left over.
        SCC::s_c_t_Time = {9, 9, 9};
        ASSERT_TRUE(cv::InvokeOp(*pw, r.op));
        EXPECT_EQ(SCC::s_c_t_Time, r.kick) << r.op;
        EXPECT_EQ(SCC::shakeDir, r.shake) << r.op;
    }
    // Five routines, one round each: 100 - 5 = 95. Weapon10Fire spends its round too, though it
    // has no recoil.
    EXPECT_EQ(Current()->_clips, 95);
}

TEST_F(ShotTest, OneRayOf100UnitsAgainstLayers9To11) {
    struct Row {
        const char* what;
        float z;
        int layer;
        bool hit;
    };
    // z is the target's centre, and its near face lies half a unit closer. The 99 row therefore
    // has its face at 98.5, within reach, while 101.5 puts the face at 101, past the ray's end.
    const Row rows[] = {
        {"layer 9", 50, 9, true},   {"layer 10", 50, 10, true},
        {"layer 11", 99, 11, true}, {"layer 12", 50, 12, false},
        {"layer 0", 20, 0, false},  {"beyond 100 units", 101.5f, 9, false},
    };
    MakeArms({{"Weapon00", 100, -99}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const int before = Current()->_clips;
        cv::GameObject* t = Target("Boom", {0, 1, r.z}, r.layer);
        pw->PistolFire();
        EXPECT_EQ(Booms(t), r.hit ? 1 : 0);
        EXPECT_EQ(Current()->_clips, before - 1) << "a miss spends the round too";
        // All rows share one line of fire, so a target left standing at 50 would stop the ray
        // meant for the one at 99.
        world.DestroyImmediate(t);
    }

    // Only the first collider on those layers counts.
    cv::GameObject* far = Target("Boom", {0, 1, 30});
    // Made after the far one, so distance and not order of creation must decide which is hit.
    cv::GameObject* near = Target("Boom", {0, 1, 20}, 10);
    // Nearest of the three but on layer 13, so the ray has to pass through it.
    cv::GameObject* ignored = Target("Boom", {0, 1, 10}, 13);
    pw->PistolFire();
    EXPECT_EQ(Booms(near), 1);
    EXPECT_EQ(Booms(far), 0);
    EXPECT_EQ(Booms(ignored), 0);
}

// Damage by tag through the monster's own Hurt.
TEST_F(ShotTest, HitTableDamageByTag) {
    struct Row {
        const char* tag;
        float life;
    };
    // With the weapon's fourth value at 12, Body and SubMonster lose 12 (100 to 88) and Head loses
    // five times that, 60 (100 to 40). Armor and Scene take nothing.
    const Row rows[] = {
        {"Body", 88}, {"Head", 40}, {"Armor", 100}, {"SubMonster", 88}, {"Scene", 100}};
    MakeArms({{"Weapon00", 100, -99, 12}});
    for (const Row& r : rows) {
        cv::GameObject* t = Target(r.tag, {0, 1, 10});
        pw->PistolFire();
        EXPECT_FLOAT_EQ(Life(t), r.life) << r.tag;
        world.DestroyImmediate(t);
    }
}

class HitEffectsTest : public ShotTest {
  protected:
    void SetUp() override {
        ShotTest::SetUp();
        // The root is global, so it is switched only after the base set-up has run, and TearDown
        // puts the default back before the base cleans up.
        cv::Resources::SetRoot(CV_TEST_FIXTURES "/weapons");
    }
    void TearDown() override {
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        ShotTest::TearDown();
    }
};

TEST_F(HitEffectsTest, SurfacesShowTheirImpactForTwoSeconds) {
    struct Row {
        const char* tag;
        const char* effect;  // null: nothing shown
    };
    const Row rows[] = {{"Stone", "ep_HitStone"},
                        {"Ground", "ep_HitStone"},
                        {"Metal", "ep_HitMatel"},
                        {"Scene", nullptr},
                        {"Untagged", nullptr}};
    MakeArms({{"Weapon00", 100, -99}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        cv::GameObject* t = Target(r.tag, {0, 1, 10}, 10, false);
        pw->PistolFire();
        if (r.effect) {
            ASSERT_EQ(Copies(r.effect), 1);
            for (cv::GameObject* g : world.Roots()) {
                if (g->name != std::string(r.effect) + "(Clone)") continue;
                // The target's centre is at 10 and its near face at 9.5, so this tells the hit
                // point from the object's position.
                EXPECT_NEAR(g->transform()->position().z, 9.5f, 1e-3f) << "at the hit point";
            }
            Seconds(1.9f);
            EXPECT_EQ(Copies(r.effect), 1);
            // The checks at 1.9 s and 2.1 s bracket the two-second life.
            Seconds(0.2f);
        }
        EXPECT_EQ(Copies("ep_HitStone") + Copies("ep_HitMatel"), 0);
        world.DestroyImmediate(t);
    }
}

TEST_F(HitEffectsTest, EverySplittingPodHitShedsABiterThatGoesForThePlayer) {
    MakeArms({{"Weapon00", 100, -99}});
    cv::GameObject* t = Target("SubMonster", {0, 1, 10});
    PlayerController::_PlayerPos = {1, 0, -2};
    pw->PistolFire();
    // Moving the player between the shots shows that each biter keeps the position read at its own
    // spawn: the first must still aim at x = 1 after the player has gone to x = 4.
    PlayerController::_PlayerPos = {4, 0, -2};
    pw->PistolFire();

    ASSERT_EQ(MonsterSource::_Monsters.size(), 2u);
    const cv::Vec3 aims[] = {{1, 0, -2}, {4, 0, -2}};
    for (int i = 0; i < 2; ++i) {
        cv::GameObject* sub = MonsterSource::_Monsters[size_t(i)].get();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->name, "SubMonster(Clone)");
        EXPECT_EQ(sub->transform()->position(), cv::Vec3(0, 1, 10)) << "at the hit part";
        auto* m = sub->GetComponent<Monster>();
        EXPECT_TRUE(m->enabled());
        EXPECT_EQ(m->_NavTragect, aims[i]) << "where the player stood at its spawn";
        EXPECT_TRUE(sub->GetComponent<cv::NavMeshAgent>()->enabled());
    }
    EXPECT_EQ(Booms(t), 0);
}

TEST_F(ShotTest, ExplosiveSacGetsTheBoomMessage) {
    MakeArms({{"Weapon00", 100, -99}});
    cv::GameObject* sac = Target("Boom", {0, 1, 10});
    cv::GameObject* bare = Target("Boom", {0, 1, 10}, 9, false);  // same spot, no monster
    pw->PistolFire();
    // The two colliders coincide, so either may be struck first. Only the sum is fixed: one ray
    // gives one message, whether or not the object has a monster.
    EXPECT_EQ(Booms(sac) + Booms(bare), 1);
}

// The gate stops the ray and the tracer but not the bookkeeping: the clip still drops from 3 to 2
// and the recoil is still set. Opening it and firing again hits the same target, so nothing else
// was in the way.
TEST_F(ShotTest, ClosedGateSpendsTheRoundWithoutShooting) {
    MakeArms({{"Weapon00", 3, -99}});
    cv::GameObject* t = Target("Boom", {0, 1, 10});
    PW::_FireEnable = false;
    pw->PistolFire();
    EXPECT_EQ(Current()->_clips, 2);
    EXPECT_EQ(Copies("Tracer"), 0);
    EXPECT_EQ(Booms(t), 0);
    EXPECT_EQ(SCC::s_c_t_Time, cv::Vec3(0.5f, 0.01f, 0.01f));

    PW::_FireEnable = true;
    pw->PistolFire();
    EXPECT_EQ(Copies("Tracer"), 1);
    EXPECT_EQ(Booms(t), 1);
}

TEST_F(ShotTest, AnEmptyClipAsksForAReloadOnlyWithRoundsToLoad) {
    struct Row {
        int ammo;
        bool reload;
    };
    MakeArms({{"Weapon00", 0, 0}});
    ani->SetController(Silent());
    cv::GameObject* t = Target("Boom", {0, 1, 10});
    // -99 counts as a reserve to load from, but -5 does not, so a plain test for a nonzero or a
    // positive reserve would fail one of these rows.
    for (const Row& r : {Row{-99, true}, Row{30, true}, Row{0, false}, Row{-5, false}}) {
        SCOPED_TRACE(r.ammo);
        Current()->_Ammo = r.ammo;
        ani->SetBool("Reload", false);
        // Fire is raised beforehand so that its drop can be seen. It is cleared only when a reload
        // is asked for; with nothing to load it stays set.
        ani->SetBool("Fire", true);
        reloadAni->Play("Idle");
        Frames(1);
        pw->PistolFire();
        Frames(1);
        EXPECT_EQ(ani->GetBool("Reload"), r.reload);
        EXPECT_EQ(ani->GetBool("Fire"), !r.reload);
        EXPECT_EQ(reloadAni->IsInState("UI_Reload"), r.reload);
        EXPECT_EQ(Current()->_clips, 0);
        EXPECT_EQ(Booms(t), 0);
    }

    // The uncounted shot fires all the same, and leaves the clip and recoil alone.
    SCC::s_c_t_Time = {};
    ASSERT_TRUE(cv::InvokeOp(*pw, "instanceBullet"));
    EXPECT_EQ(Booms(t), 1);
    EXPECT_EQ(Current()->_clips, 0);
    EXPECT_EQ(SCC::s_c_t_Time, cv::Vec3());
}

TEST_F(ShotTest, SpreadGrowsWhileFiringAndEases) {
    MakeArms({{"Weapon00", 10, -99, 3}});
    ani->SetController(Silent());
    pw->PistolFire();
    EXPECT_EQ(pw->setweight, 0.0f) << "only while the body fires";
    ani->SetBool("Fire", true);
    pw->PistolFire();
    // The first shot added nothing because Fire was not set. This one adds kDt times the weapon's
    // fourth value, 3, times 10.
    EXPECT_FLOAT_EQ(pw->setweight, kDt * 3 * 10);
    pw->_sightAni = ani;  // any animator stands in for the crosshair's
    pw->setweight = 1;
    pw->PistolFire();
    EXPECT_EQ(pw->setweight, 1.0f) << "no more while at 1";
    Frames(1);
    // One frame takes off 2 * kDt from the 1 set above.
    EXPECT_FLOAT_EQ(pw->setweight, 1 - 2 * kDt);
}

TEST_F(ShotTest, TheSightViewAimsThroughTheCrosshair) {
    MakeArms({{"Weapon00", 10, -99}});
    muzzle->transform()->SetEulerAngles({0, 90, 0});  // the gun points away, along +x
    cv::GameObject* t = Target("Boom", {0, 1, 20});
    cv::GameObject* sight = Make("UI_forntsight", {640, 360, 0});  // the screen's centre
    pw->UI_forntsight = sight;

    pw->PistolFire();
    EXPECT_EQ(Booms(t), 0) << "the normal view shoots along the muzzle";
    // Only this flag changes between the two shots. The gun still points along +x, so the hit on
    // +z has to come from the ray through the crosshair's screen position.
    PlayerController::_SightCamera = true;
    pw->PistolFire();
    EXPECT_EQ(Booms(t), 1);
}

}  // namespace
}  // namespace game::test
