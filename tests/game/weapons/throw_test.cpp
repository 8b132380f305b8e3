// Thrown weapons: the throw's speed and arc on a real rigid body, landing by type on tagged
// surfaces, the landing effect's growth, shrink and removal, and what the zones do to monsters.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/throw_weapons.h"
#include "tests/game/weapons/arms_world.h"

namespace game::test {
namespace {

using PW = PlayerWeapons;

// These tests put thrown weapons into a simulated world and step it until they land, then watch
// their effects over time. A weapon gets there in two ways: Hold and _ThrowWeapon run the player's
// whole throw, while Drop copies the same template straight to a spot when only the landing
// matters. The tagged boxes from Surface are what they land on, and _OnGround tells that a landing
// counted. Hold must come before pw->Start(), which picks up the "ThrowPos" object that Hold
// makes.
class ThrowTest : public ArmsWorld {
  protected:
    void SetUp() override {
        ArmsWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(Field());
        // A height of 1 centred at -0.5 puts the top at y = 0, the level the flight and drop
        // heights are measured from. It reaches from -20 to 60 in z, well past the longest throw
        // of about 19.
        ground = Surface("Ground", {0, -0.5f, 20}, {80, 1, 80});
    }

    cv::GameObject* Surface(const char* tag, cv::Vec3 at, cv::Vec3 size) {
        cv::GameObject* g = Make(tag, at);
        g->tag = tag;
        g->AddComponent<cv::BoxCollider>()->size = size;
        return g;
    }
    // The thrown weapon `name` with its shipped template, held at `at`, "ThrowPos" pitched up.
    Weapon* Hold(const char* name, int clips, int ammo, cv::Vec3 at = {0, 1.5f, 0}) {
        cv::GameObject* pos = Make("ThrowPos", at);
        pos->transform()->SetEulerAngles({-25, 0, 0});
        MakeArms({{name, clips, ammo}});
        ani->SetController(Silent());
        Weapon* w = Current();
        w->transform()->SetPosition(at);
        const std::string n = name;
        // Cutting the six letters of "Weapon" leaves the number, so "Weapon13" loads "Throw13".
        w->_bullet = cv::Resources::LoadTemplate("Prefabs/GFX/Throw" + n.substr(6));
        return w;
    }
    // A copy of a thrown template placed just above the ground, as if it came down there.
    ThrowWeapons* Drop(int num, cv::Vec3 at) {
        cv::GameObject* go =
            cv::Instantiate(cv::Resources::LoadTemplate("Prefabs/GFX/Throw" + std::to_string(num)));
        go->transform()->SetPosition(at);
        return go->GetComponent<ThrowWeapons>();
    }
    // Returns the first live one among the root objects, or null if there is none. A test that
    // throws repeatedly has to destroy each weapon before the next throw, or it would get the old
    // one back.
    ThrowWeapons* Thrown() const {
        for (cv::GameObject* g : world.Roots())
            if (auto* t = g->GetComponent<ThrowWeapons>(); t && !g->IsDestroyed()) return t;
        return nullptr;
    }
    // A real walker at `at`, walking away up the field.
    Monster* Walker(cv::Vec3 at) { return ArmsWorld::Walker(at, at + cv::Vec3(0, 0, 30)); }

    cv::GameObject* ground = nullptr;
};

TEST_F(ThrowTest, TheArcFollowsTheStrengthAndLandsWhereTheBallisticPathSays) {
    Hold("Weapon13", 2, 0);
    pw->Start();  // takes "ThrowPos"
    struct Row {
        float strength;
        float speed;  // 14.5 (1 - (1 - s)^1.5)
    };
    // For a strength of 0.5: 0.5^1.5 = 0.3536, and 14.5 * (1 - 0.3536) = 9.373.
    for (Row r : {Row{0, 0}, Row{0.5f, 9.373f}, Row{1, 14.5f}}) {
        PW::_ThrowStrength = r.strength;
        Current()->_clips = 1;
        pw->_ThrowWeapon();
        ThrowWeapons* t = Thrown();
        ASSERT_NE(t, nullptr);
        // Read before any frame has run, so gravity has not yet changed the launch speed.
        EXPECT_NEAR(t->GetComponent<cv::Rigidbody>()->velocity().Length(), r.speed, 1e-2f)
            << r.strength;
        EXPECT_EQ(Current()->_clips, 0) << "one round per throw";
        // Flight until it lands: from 1.5 up at 25 degrees to a rest height of its radius.
        int frames = 0;
        while (!t->_OnGround && frames++ < 200) Frames(1);
        ASSERT_TRUE(t->_OnGround);
        const float vy = r.speed * std::sin(25 * 3.14159265f / 180);
        const float vz = r.speed * std::cos(25 * 3.14159265f / 180);
        const float g = 9.81f, drop = 1.5f - 0.14f;
        // The positive root of the fall equation. At full strength vy = 6.13 and vz = 13.14, which
        // gives about 1.44 s in the air and a landing near z = 18.9. At strength 0 the weapon just
        // drops and z stays 0.
        const float time = (vy + std::sqrt(vy * vy + 2 * g * drop)) / g;
        EXPECT_NEAR(t->transform()->position().z, vz * time, 0.4f) << r.strength;
        EXPECT_NEAR(t->transform()->position().x, 0, 1e-3f);
        world.DestroyImmediate(t->gameObject());
    }
    // The last row left the clip at 0 and the reserve is 0 as well.
    pw->_ThrowWeapon();
    EXPECT_EQ(Thrown(), nullptr) << "an empty clip throws nothing";
}

TEST_F(ThrowTest, TheSightViewThrowsAlongTheCameraAt20) {
    Hold("Weapon16", 1, 0);
    pw->Start();
    PlayerController::_SightCamera = true;
    // Turns the camera's forward to +x, away from the +z of "ThrowPos", so the velocity shows
    // which of the two was used.
    pw->_SingCamera->transform()->SetEulerAngles({0, 90, 0});
    PW::_ThrowStrength = 0;  // ignored here
    pw->_ThrowWeapon();
    ASSERT_NE(Thrown(), nullptr);
    const cv::Vec3 v = Thrown()->GetComponent<cv::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 20, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
}

TEST_F(ThrowTest, LandingTypesGrowShrinkAndGoOnTheirTimers) {
    struct Row {
        int num;
        float shrink, gone;  // seconds after landing; shrink < 0: never
    };
    for (Row r : {Row{13, 9, 12}, Row{14, 6, 9}, Row{15, 9, 13}, Row{16, -1, 7}}) {
        SCOPED_TRACE(r.num);
        ThrowWeapons* t = Drop(r.num, {0, 0.3f, 0});
        // The reference turns false once the object is destroyed, so it can still be asked after
        // the removal, when the plain pointer t must not be used.
        cv::Ref<cv::GameObject> go = t->gameObject();
        int frames = 0;
        while (!t->_OnGround && frames++ < 50) Frames(1);
        ASSERT_TRUE(t->_OnGround);
        if (t->_Type == 1) {
            EXPECT_TRUE(t->_Rig->isKinematic) << "the snare stays where it fell";
        }
        // This type has no shrink time: its row holds -1, which would make the waits of the other
        // branch negative.
        if (t->_Type == 3) {
            EXPECT_TRUE(go->GetComponent<cv::Animator>()->GetBool("Fire"));
            Seconds(1);
            EXPECT_TRUE(go->transform()->Find("Hit")->gameObject()->activeSelf())
                << "its own animation set off the blast";
        } else {
            EXPECT_TRUE(t->_P->activeSelf());
            Seconds(4);
            EXPECT_GT(t->_P->transform()->localScale().x, 3.5f) << "grows towards 4 times";
            // The waits add up to just before and just after each deadline. For 13, 4 + 4.8 = 8.8
            // s is before the shrink at 9 and 0.4 s more is after it; one second later it is 10.2
            // s.
            Seconds(r.shrink - 4 - 0.2f);
            EXPECT_FALSE(t->_IsScal);
            Seconds(0.4f);
            EXPECT_TRUE(t->_IsScal);
            Seconds(1);
            EXPECT_LT(t->_P->transform()->localScale().x, 3.5f) << "shrinking";
        }
        // Waits for what is left until 0.2 s before removal. The time already used is 1 s for the
        // grenade, otherwise shrink + 1.2. For 13 that is 12 - 10.2 - 0.2 = 1.6, reaching 11.8 s;
        // the next wait ends at 12.2 s.
        Seconds(r.gone - (r.shrink < 0 ? 1 : r.shrink + 1.2f) - 0.2f);
        EXPECT_TRUE(go) << "still there just before its time";
        Seconds(0.4f);
        EXPECT_FALSE(go) << "removed";
    }
}

TEST_F(ThrowTest, OnlyTheirOwnSurfacesCountAsLanding) {
    // The fire zone lands on a "Scene" wall; the grenade bounces off it and keeps flying.
    cv::GameObject* wall = Surface("Scene", {10, 1, 0}, {1, 4, 4});
    // The wall's near face is at x = 9.5, one unit ahead, which takes about 0.125 s at speed 8.
    // The fall in that time is under 0.1, so both are still high above the ground when they touch
    // the wall.
    ThrowWeapons* fire = Drop(13, {8.5f, 1, 0});
    ThrowWeapons* grenade = Drop(16, {8.5f, 1, 1.2f});
    fire->GetComponent<cv::Rigidbody>()->SetVelocity({8, 0, 0});
    grenade->GetComponent<cv::Rigidbody>()->SetVelocity({8, 0, 0});
    Frames(8);  // both reach the wall before they fall to the ground
    EXPECT_TRUE(fire->_OnGround);
    EXPECT_FALSE(grenade->_OnGround);
    const cv::Quat before = grenade->transform()->rotation();
    Frames(1);
    EXPECT_NE(grenade->transform()->rotation(), before) << "still tumbling";
    world.DestroyImmediate(wall);
}

TEST_F(ThrowTest, ZonesBurnSlowAndStopMonstersAndTheGrenadeBlowsThemUp) {
    Monster* burning = Walker({-12, 0, 0});
    Monster* slowed = Walker({-4, 0, 0});
    Monster* smoked = Walker({4, 0, 0});
    Monster* blown = Walker({12, 0, 0});
    Frames(2);
    // A known high life gives the checks below their baseline: any loss shows the fire, and the
    // blast must take more than 50.
    for (Monster* m : {burning, slowed, smoked, blown}) m->_MonsterLife = 500;
    // Each one comes down 1.2 units ahead of its walker, on its way up the field. The lanes are 8
    // units apart, so each monster has its own weapon.
    Drop(13, {-12, 0.3f, 1.2f});
    Drop(14, {-4, 0.3f, 1.2f});
    Drop(15, {4, 0.3f, 1.2f});
    Drop(16, {12, 0.3f, 1.2f});
    Seconds(2);
    EXPECT_LT(burning->_MonsterLife, 500) << "the fire zone burns";
    EXPECT_TRUE(slowed->_Slow);
    EXPECT_FLOAT_EQ(smoked->GetComponent<cv::NavMeshAgent>()->speed, 0) << "smoke stops";
    EXPECT_LT(blown->_MonsterLife, 450) << "the grenade's blast";
}

}  // namespace
}  // namespace game::test
