// The weapon-specific fire modes on small fixtures with real rays, the shipped bullet templates
// and, where a mode works through contacts, real monsters.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particle_system.h"
#include "game/weapons/elect.h"
#include "tests/game/weapons/arms_world.h"

namespace game::test {
namespace {

using PW = PlayerWeapons;
using SCC = SightCameraController;

// Fires each special weapon mode directly on PlayerWeapons and checks rounds, damage, spawned
// effects and camera recoil. Each test arms a weapon through Arm, places tagged targets or real
// walkers in front of the muzzle, calls the mode and then steps time to watch the result. Field
// runs in SetUp because walkers need the navigation floor before they are created. The fire gate,
// the camera values and the current weapon are static, so the order of calls within a test
// matters.
class FireModeTest : public ArmsWorld {
  protected:
    void SetUp() override {
        ArmsWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(Field());
    }

    // One weapon, current, with the shipped bullet template (or none).
    Weapon* Arm(const char* name, int clips, int ammo, int hitPower, const char* bullet,
                float life = 0.1f) {
        // MakeArms also runs the frame that makes the weapon current, so Current() can be used
        // only after it. The tracer given there is then replaced, with null for tests that need no
        // bullet.
        MakeArms({{name, clips, ammo, hitPower}});
        ani->SetController(Silent());
        Weapon* w = Current();
        w->_bullet = bullet ? cv::Resources::LoadTemplate(bullet) : nullptr;
        w->_bulletlife = life;
        return w;
    }
    // A real walker standing at `at`, facing the player's side.
    Monster* Walker(cv::Vec3 at) { return ArmsWorld::Walker(at, at, 180); }
    int Live(const char* clone) const { return Copies(clone); }
};

// --- spread ---

TEST_F(FireModeTest, SpreadCastsOneRayPerActivePelletCountsOneRoundAndTurnsThePattern) {
    Arm("Weapon02", 6, 10, 4, nullptr);
    // The pellets are children of the muzzle, so turning the muzzle turns the whole pattern with
    // them.
    for (int i = 0; i < 9; ++i) {
        cv::GameObject* p = Make("Pellet", {0, 1, 0.5f}, muzzle->transform());
        p->transform()->SetLocalEulerAngles({0, 0, 0});
        p->SetActive(i < 8);  // the ninth is off: no ray
    }
    // The turn multiplies the muzzle's present angle, so it must start away from 0 for a turn to
    // show.
    muzzle->transform()->SetLocalEulerAngles({0, 0, 7});
    cv::GameObject* wall = Target("Boom", {0, 1, 10});
    // Child 0 is the trigger itself. A face of 30 by 30 catches the whole pattern however it is
    // turned, so the number of booms equals the number of rays.
    wall->transform()->GetChild(0)->SetLocalScale({30, 30, 1});

    // With a known seed the draw made by the shot can be repeated below. A draw of 100, for
    // example, would give 7 * 100 = 700 degrees, which reads back as 340.
    cv::Random::InitState(42);
    pw->Weapon02Fire();
    EXPECT_EQ(Booms(wall), 9) << "the muzzle and its 8 active pellets";
    EXPECT_EQ(Current()->_clips, 5);
    EXPECT_EQ(SCC::s_c_t_Time, cv::Vec3(1, 0.2f, 3));
    EXPECT_EQ(SCC::shakeDir, cv::Vec3(0.5f, 1, 1));
    cv::Random::InitState(42);
    const int r = cv::Random::Range(0, 360);
    EXPECT_NEAR(muzzle->transform()->localEulerAngles().z, std::fmod(7.0f * r, 360.0f), 1e-2f)
        << "turned by its own angle times a random whole number";

    muzzle->transform()->SetLocalEulerAngles({0, 0, 0});
    pw->Weapon02Fire();
    EXPECT_NEAR(muzzle->transform()->localEulerAngles().z, 0, 1e-3f) << "angle 0 never turns";

    PW::_FireEnable = false;
    // Cleared so that the recoil checked below can only come from this third call.
    SCC::s_c_t_Time = {};
    pw->Weapon02Fire();
    // Two open shots of 9 rays each; the third adds none.
    EXPECT_EQ(Booms(wall), 18) << "closed gate: no rays";
    EXPECT_EQ(Current()->_clips, 4) << "and no round";
    EXPECT_EQ(SCC::s_c_t_Time, cv::Vec3(1, 0.2f, 3)) << "the recoil all the same";
}

TEST_F(FireModeTest, EmptyClipReloadsOnlyWithAPositiveReserve) {
    // The special modes, unlike the common shot, do not reload the unlimited reserve.
    const char* ops[] = {"Weapon02Fire", "Weapon08Fire", "Weapon09Fired", "FireGunFired",
                         "ElectFire"};
    // The clip starts empty and must stay so: these calls may ask for a reload but neither fire
    // nor refill.
    Arm("Weapon02", 0, 0, 4, nullptr);
    for (const char* op : ops)
        for (int ammo : {5, -99, 0}) {
            SCOPED_TRACE(std::string(op) + " reserve " + std::to_string(ammo));
            Current()->_Ammo = ammo;
            // The flag stays set once raised, so it is lowered before each try to show what this
            // one call does.
            ani->SetBool("Reload", false);
            ASSERT_TRUE(cv::InvokeOp(*pw, op));
            EXPECT_EQ(ani->GetBool("Reload"), ammo > 0);
            EXPECT_EQ(Current()->_clips, 0);
        }
}

// --- delayed ---

TEST_F(FireModeTest, DelayedHitLandsAfterDistanceTimesAHundredthWithThePowerThen) {
    Arm("Weapon08", 4, 10, 20, "Prefabs/GFX/Rail08");
    // At a hundredth of a second per unit the hit is due after about 0.6 s. The checks fall on
    // either side of it, at 0.56 s and 0.62 s.
    cv::GameObject* far = Target("Body", {0, 1, 60.5f});  // the face is 60 units off
    pw->Weapon08Fire();
    EXPECT_EQ(Current()->_clips, 3);
    Seconds(0.56f);
    EXPECT_FLOAT_EQ(Life(far), 100) << "still on its way";
    Current()->_HitPower = 30;  // as after a switch: the power at landing counts
    Seconds(0.06f);
    // 100 - 30; the 20 held at the moment of firing would have left 80.
    EXPECT_FLOAT_EQ(Life(far), 70);
    EXPECT_EQ(Live("Weapon08_bullet"), 1) << "the impact shows on the monster";
    EXPECT_EQ(Live("Rail08"), 0) << "the trace removed itself";
    Seconds(2);
    EXPECT_EQ(Live("Weapon08_bullet"), 0);

    struct Row {
        const char* tag;
        float life;
    };
    // The power is still 30, so armour leaves 100 - 30 = 70, a head 100 - 5 * 30 = -50, and
    // scenery takes nothing. At 10 units the hit is due after about 0.1 s, within the 0.2 s
    // waited.
    for (Row r : {Row{"Armor", 70}, Row{"Head", -50}, Row{"Scene", 100}}) {
        cv::GameObject* t = Target(r.tag, {0, 1, 10});
        pw->Weapon08Fire();
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(Life(t), r.life) << r.tag << ": armour hurts like the body, heads 5x";
        // The next target stands in the same place, so this one has to go first.
        world.DestroyImmediate(t);
    }

    cv::GameObject* gone = Target("Body", {0, 1, 30});
    pw->Weapon08Fire();
    world.DestroyImmediate(gone);
    Seconds(0.5f);  // a hit whose collider is gone does nothing
}

// --- rocket ---

TEST_F(FireModeTest, RocketFliesToTheAimAndItsBlastFallsOffWithDistance) {
    Arm("Weapon09", 1, 2, 0, "Prefabs/GFX/Rocket09");
    // One walker stands in the line of fire; the others are 2.5 and 7 units to the side, one
    // inside the blast and one outside it.
    Monster* struck = Walker({0, 0, 14});
    Monster* near = Walker({2.5f, 0, 15});
    Monster* out = Walker({7, 0, 15});
    Frames(2);
    // Set after the walkers' first frames, so nothing done to their life during those frames
    // enters the sums. The high value leaves room to measure the loss.
    struck->_MonsterLife = near->_MonsterLife = out->_MonsterLife = 1000;

    pw->Weapon09Fired();
    EXPECT_EQ(Current()->_clips, 0);
    EXPECT_EQ(Live("Rocket09"), 1);
    Seconds(1);
    const float a = 1000 - struck->_MonsterLife, b = 1000 - near->_MonsterLife;
    EXPECT_GT(a, 100) << "next to the blast's centre";
    EXPECT_GT(b, 10);
    EXPECT_LT(b, a) << "less farther off";
    EXPECT_FLOAT_EQ(out->_MonsterLife, 1000) << "beyond the blast";
    Seconds(0.5f);
    EXPECT_EQ(Live("Rocket09"), 0) << "gone a second after it went off";
    Seconds(1);
    // The loss is compared with the one taken a second and a half earlier, so a blast that struck
    // again on a later frame would fail here.
    EXPECT_FLOAT_EQ(1000 - struck->_MonsterLife, a) << "one blast, once";
}

// --- charge ---

TEST_F(FireModeTest, ChargeStopsAt100AndTheReleaseCarriesIt) {
    Arm("Weapon12", 1, -99, 0, "Prefabs/GFX/Charge12", 3);
    ani->SetBool("Fire", true);
    // Each call adds 2, so 49 calls give 98 and the fiftieth reaches the limit.
    for (int i = 0; i < 49; ++i) pw->Weapon12Fire();
    EXPECT_EQ(Current()->_HitPower, 98);
    EXPECT_TRUE(ani->GetBool("Fire"));
    pw->Weapon12Fire();
    EXPECT_EQ(Current()->_HitPower, 100);
    EXPECT_FALSE(ani->GetBool("Fire")) << "a full charge lets go of the fire button";

    // A partial charge, so that the value carried by the ball cannot be confused with the limit of
    // 100.
    Current()->_HitPower = 30;
    pw->Weapon12Reload();
    // The ball below still holds 30, so it has its own power and does not follow the weapon's
    // reset.
    EXPECT_EQ(Current()->_HitPower, 0) << "the next charge starts from 0";
    EXPECT_EQ(Current()->_clips, 1) << "no clip is used";
    cv::GameObject* ball = nullptr;
    for (cv::GameObject* g : world.Roots())
        if (g->name == "Charge12(Clone)") ball = g;
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<Weapon>()->_HitPower, 30);
    EXPECT_NEAR(ball->GetComponent<cv::CapsuleCollider>()->radius, 0.34f, 1e-5f);
    auto fx = ball->GetComponentsInChildren<cv::ParticleSystem>();
    // Fatal, because the loop's special cases reach index 5.
    ASSERT_GE(fx.size(), 6u);
    for (size_t i = 0; i < fx.size(); ++i) {
        // Only effects 1, 2 and 5 grow with the charge, counted in the order the search returns
        // them. Reordering the effects in the template would change which ones are expected to
        // grow.
        const float s = (i == 1 || i == 2 || i == 5) ? 2.2f : 1.0f;
        EXPECT_NEAR(fx[i]->transform()->localScale().x, s, 1e-5f) << i;
    }
    EXPECT_NEAR(ball->GetComponent<cv::AudioSource>()->volume, 0.68f, 1e-5f);

    // The ball hurts what it passes through by its own power.
    Monster* m = Walker({0, 0, 8});
    Frames(1);
    const float before = m->_MonsterLife;
    Seconds(1);
    EXPECT_LT(m->_MonsterLife, before);
    Seconds(2.5f);
    // The bullet life is 3 s and a little over 3.5 s have passed.
    EXPECT_EQ(Live("Charge12"), 0) << "after its bullet life";
}

// --- NEK ---

TEST_F(FireModeTest, NekShotClosesTheGateUntilTheReloadCompletes) {
    Arm("Weapon05", 3, 6, 10, "Prefabs/GFX/Bullet07");
    // The stored clip size is what the reload further down fills up to.
    cv::Prefs::SetInt("Weapon05Clips", 3);
    cv::GameObject* t = Target("Boom", {0, 1, 10});
    pw->NEKFired();
    EXPECT_EQ(Booms(t), 1);
    EXPECT_FALSE(PW::_FireEnable);
    EXPECT_EQ(SCC::s_c_t_Time, cv::Vec3(0.5f, 0.2f, 0.2f));
    EXPECT_FLOAT_EQ(SCC::_CameraShake, 0.1f);
    pw->NEKFired();
    EXPECT_EQ(Booms(t), 1) << "the second shot hits nothing";
    EXPECT_EQ(Copies("Bullet07"), 1) << "and spawns nothing";
    // 3 - 2: the shot behind the closed gate is counted too.
    EXPECT_EQ(Current()->_clips, 1) << "yet counts its round";
    pw->FireEnable();
    EXPECT_TRUE(PW::_FireEnable);
    // The reload completion opens the gate and also tops up the clip, moving 2 rounds from the
    // reserve.
    EXPECT_EQ(Current()->_clips, 3);
    pw->NEKFired();
    EXPECT_EQ(Booms(t), 2);
}

// --- fire gun ---

TEST_F(FireModeTest, FireGunFlameRidesOnTheWeaponAndSetsMonstersBurning) {
    Weapon* w = Arm("Weapon06", 10, 0, 5, "Prefabs/GFX/Flame06", 0.6f);
    // Puts the weapon where the muzzle is, since the flame is attached to the weapon and has to
    // reach the walker at z = 4.
    w->transform()->SetPosition({0, 1, 0.5f});
    Monster* m = Walker({0, 0, 4});
    Frames(1);
    pw->FireGunFired();
    EXPECT_EQ(Current()->_clips, 9);
    // Fatal, because GetChild(0) needs the flame to be there.
    ASSERT_EQ(w->transform()->childCount(), 1);
    cv::Transform* flame = w->transform()->GetChild(0);
    EXPECT_EQ(flame->gameObject()->tag, "Fire");
    w->transform()->SetPosition({0.2f, 1, 0.5f});
    EXPECT_EQ(flame->position(), cv::Vec3(0.2f, 1, 0.5f)) << "it moves with the weapon";
    w->transform()->SetPosition({0, 1, 0.5f});
    // Still within the flame's 0.6 s life; the 0.2 s that follow take it past the end.
    Seconds(0.5f);
    EXPECT_GT(m->_InFire, 0) << "the flame's particles reached the body";
    Seconds(0.2f);
    EXPECT_EQ(w->transform()->childCount(), 0) << "gone after its bullet life";

    PW::_FireEnable = false;
    pw->FireGunFired();
    EXPECT_EQ(w->transform()->childCount(), 0);
    EXPECT_EQ(Current()->_clips, 8) << "a closed gate still counts the round";
}

// --- electric ---

TEST_F(FireModeTest, ElectricShotElectrifiesAndSpreadsOncePerMonsterThenEnds) {
    Arm("Weapon11", 5, 0, 10, "Prefabs/GFX/Arc11");
    Monster* struck = Walker({0, 0, 10});
    Monster* touching = Walker({1.2f, 0, 10});
    Monster* apart = Walker({8, 0, 10});
    Frames(2);
    // Read after the first frames, so it is the walker's settled full life.
    const float full = struck->_MonsterLife;

    // The ray leaves level from the muzzle, so this height decides that the head is struck and not
    // the body.
    muzzle->transform()->SetPosition({0, 1.85f, 0});  // at head height
    pw->ElectFire();
    EXPECT_EQ(Current()->_clips, 4);
    EXPECT_FLOAT_EQ(struck->_MonsterLife, full) << "no damage on impact";
    cv::Transform* head = struck->transform()->Find("Head");
    ASSERT_NE(head, nullptr);
    Elect* e = head->gameObject()->GetComponentInChildren<Elect>();
    ASSERT_NE(e, nullptr) << "the effect sits on the head";
    EXPECT_TRUE(e->_Bullet);
    // The spread works through volume contacts, which need stepped frames to be noticed.
    Frames(3);
    // Close to the 5 that Elect has as its default _Times, with three frames gone.
    EXPECT_GT(struck->_IsElect, 4);
    EXPECT_GT(touching->_IsElect, 0) << "spread to the monster its volume touches";
    EXPECT_EQ(touching->gameObject()->GetComponentsInChildren<Elect>().size(), 1u)
        << "one follow-up effect per contact";
    EXPECT_EQ(apart->_IsElect, 0);
    EXPECT_LT(struck->_MonsterLife, full) << "electrified monsters lose life";

    // Longer than those 5 s, so both the first effect and the follow-up have ended.
    Seconds(5.5f);
    EXPECT_EQ(struck->gameObject()->GetComponentsInChildren<Elect>().size(), 0u);
    EXPECT_EQ(touching->gameObject()->GetComponentsInChildren<Elect>().size(), 0u);

    muzzle->transform()->SetPosition({0, 1, 0});
    // Nearer than the walkers and on a scene layer, without a Monster, so the shot ends here and
    // has nothing to electrify.
    cv::GameObject* ground = Target("Ground", {0, 1, 5}, 10, false);
    pw->ElectFire();
    EXPECT_EQ(ground->GetComponentsInChildren<Elect>().size(), 0u) << "only the round is spent";
    EXPECT_EQ(Current()->_clips, 3);
}

// --- the known fault: no stored clip size ---

TEST_F(FireModeTest, AReloadWithoutAStoredClipSizeFillsTheWeaponsOwnClip) {
    MakeArms({{"Weapon00", 12, -99}, {"Weapon03", 30, 60}});
    ani->SetController(Silent());
    PW::ChangeWeap("Weapon03");
    Current()->_clips = 4;
    pw->FireEnable();
    EXPECT_EQ(Current()->_clips, 30);
    // Nothing is stored for this weapon, so it fills to the 30 it was built with: 30 - 4 = 26
    // rounds are taken and 60 - 26 = 34 remain.
    EXPECT_EQ(Current()->_Ammo, 34);
    PW::ChangeWeap("Weapon00");
    Current()->_clips = 0;
    pw->FireEnable();
    EXPECT_EQ(Current()->_clips, 12);
    cv::Prefs::SetInt("Weapon00Clips", 20);  // a stored size still wins
    pw->FireEnable();
    EXPECT_EQ(Current()->_clips, 20);
}

}  // namespace
}  // namespace game::test
