// Placed objects, props, the turret and the electric net: damage looks by life, the wreck,
// the radar alarm, the turret's targets and clip, the net's charge and recharge timeline.

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/defences/elect_net.h"
#include "game/defences/monster_auto_gun.h"
#include "game/defences/put_object.h"
#include "game/defences/scene_act.h"
#include "game/defences/ui_box.h"
#include "game/monsters/monster.h"
#include "game/player/ui_player_move.h"
#include "game/weapons/elect.h"
#include "tests/game/player/player_world.h"

namespace game::test {
namespace {

// Base for the tests that drive placed objects and monsters by hand: handlers such as Hurt and
// OnTriggerEnter are called directly, and Frames only lets timers run. A frame is 0.02 s, so the
// frame counts below are times: 101 frames are 2.02 s.
class DefencesTest : public PlayerWorld {
  protected:
    // These are statics and outlive the test's world. A list still holding transforms, or a stage
    // left running, would leak into the next test.
    void TearDown() override {
        UI_Box::_Palisade1Transforms.clear();
        MonsterSource::_GameStart = false;
        UI_PlayerMove::_distance = 0;
        PlayerWorld::TearDown();
    }
    cv::GameObject* Spawn(const char* path, cv::Vec3 at = {}) {
        cv::GameObject* g =
            cv::Instantiate(cv::Resources::LoadTemplate(path), at, cv::Quat::Identity());
        // One frame passes before the object is handed over, so values a test sets afterwards are
        // not overwritten by the object's own start.
        Frames(1);
        return g;
    }
    // Reads the child's own flag, whatever its parents' state. The child must exist, as the result
    // of Find is used unchecked.
    static bool Shown(cv::GameObject* g, const char* child) {
        return g->transform()->Find(child)->gameObject()->activeSelf();
    }
    // A monster root (its own steps off) with a body capsule on a child, `ahead` units along +z.
    cv::GameObject* Target(float ahead, float life, const char* name = "Walker(Clone)") {
        cv::GameObject* root = Make(name, {0, 0, ahead});
        auto* m = root->AddComponent<Monster>();
        m->SetEnabled(false);
        m->_MonsterLife = life;
        cv::GameObject* skin = Make("Skin", {0, 0.8f, ahead}, root->transform());
        skin->tag = "Body";
        skin->layer = 9;
        skin->AddComponent<cv::CapsuleCollider>()->radius = 0.4f;
        return root;
    }
    // The trigger handlers take the collider that entered, which sits on the child "Skin" and not
    // on the root that carries the Monster.
    static cv::Collider* Body(cv::GameObject* target) {
        return target->transform()->Find("Skin")->gameObject()->GetComponent<cv::Collider>();
    }
};

// Follows one palisade from life 10 down to its removal. Child B shows at 9.5 and still at exactly
// 5, C at 4.9, and D once life is under 0.1.
TEST_F(DefencesTest, PlacedObjectLooksFollowItsLifeAndItsWreckGoesAfterTwoSeconds) {
    cv::GameObject* p = Spawn("Prefabs/Puts/Palisade", {3, 0, 3});
    auto* put = p->GetComponent<PutObject>();
    // The list holds just this palisade, so finding it empty later proves that the death took it
    // out.
    UI_Box::_Palisade1Transforms = {p->transform()};
    EXPECT_EQ(put->_InLife, 10) << "\"PalisadeAmmo\" absent";
    struct Row {
        float hit, life;
        bool a, b, c;
    };
    // The hits add up on the same object: 10 - 0.5 = 9.5, then - 4.5 = 5, then - 0.1 = 4.9. The
    // last two rows stand on either side of the change from B to C.
    for (Row r : {Row{0.5f, 9.5f, false, true, false}, Row{4.5f, 5, false, true, false},
                  Row{0.1f, 4.9f, false, false, true}}) {
        put->Hurt(r.hit);
        EXPECT_FLOAT_EQ(put->_InLife, r.life);
        EXPECT_EQ(Shown(p, "A"), r.a) << r.life;
        EXPECT_EQ(Shown(p, "B"), r.b) << r.life;
        EXPECT_EQ(Shown(p, "C"), r.c) << r.life;
    }
    EXPECT_TRUE(Shown(p, "E")) << "the hit effect";
    Frames(101);
    EXPECT_FALSE(Shown(p, "E")) << "gone 2 s after the first hit, not restarted by later ones";

    put->Hurt(4.85f);  // life 0.05: below 0.1
    EXPECT_TRUE(put->_Dead);
    EXPECT_TRUE(Shown(p, "D"));
    EXPECT_FALSE(Shown(p, "C"));
    EXPECT_FALSE(p->GetComponent<cv::Collider>()->enabled());
    EXPECT_TRUE(UI_Box::_Palisade1Transforms.empty());
    put->Hurt(100);
    EXPECT_NEAR(put->_InLife, 0.05f, 1e-4) << "the dead take no damage";
    // The reference turns false when the object is destroyed, whereas the raw pointer p must not
    // be used after that.
    cv::Ref<cv::GameObject> ref = p;
    // 99 frames are 1.98 s, just short of the two seconds; the two frames after them make 2.02 s
    // and the wreck must be gone.
    Frames(99);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

// The limit is tested from both sides: an object 60 units away raises nothing, while one at (59,
// -3), about 59.1 units away, does.
TEST_F(DefencesTest, TheAlarmRisesOnlyForObjectsNearThePlayer) {
    cv::GameObject* radar = Make("UI_Radar", {1000, 600, 0});
    cv::GameObject* alarm = Make("UI_Alarm");
    auto* img = alarm->AddComponent<cv::Image>();
    // The image starts off, so finding it on later can only come from the hit.
    img->SetEnabled(false);
    alarm->AddComponent<cv::Animator>()->SetController(Shipped("Animators/UI_Alarm"));
    (void)radar;
    UI_PlayerMove::_distance = 100;
    cv::GameObject* far = Spawn("Prefabs/Puts/Palisade", {60, 0, 0});
    far->GetComponent<PutObject>()->Hurt(1);
    Frames(1);
    EXPECT_FALSE(img->enabled()) << "60 units away";
    cv::GameObject* near = Spawn("Prefabs/Puts/Palisade", {59, 0, -3});
    near->GetComponent<PutObject>()->Hurt(1);
    // No frame has run since the hit, so the alarm has to be raised inside Hurt itself.
    EXPECT_TRUE(img->enabled());
    // World x and z are added to the radar's screen x and y: 1000 + 59 = 1059 and 600 - 3 = 597.
    EXPECT_EQ(alarm->transform()->position(), cv::Vec3(1059, 597, 0)) << "its offset on the radar";
    Frames(100);
    EXPECT_FALSE(img->enabled()) << "hidden once the alarm has played";
}

// A prop of life 100 goes through its looks as 60 (A), 59.9 (B) and 29.9 (C), and at 0.05 it is
// broken. Unlike a placed object, it is not removed afterwards.
TEST_F(DefencesTest, APropBreaksAndStopsBlockingPaths) {
    cv::GameObject* prop = Make("Crate");
    prop->tag = "SceneAct";
    for (const char* c : {"A", "B", "C", "E"}) Make(c, {}, prop->transform());
    auto* act = prop->AddComponent<SceneAct>();
    // Set before the first frame, so the prop starts its life count from 100.
    act->_SetLife = 100;
    auto* obstacle = prop->AddComponent<cv::NavMeshObstacle>();
    prop->AddComponent<cv::BoxCollider>();
    Frames(1);
    struct Row {
        float hit;
        bool a, b, c;
    };
    for (Row r : {Row{40, true, false, false}, Row{0.1f, false, true, false},
                  Row{30, false, false, true}}) {
        act->Hurt(r.hit);
        EXPECT_EQ(Shown(prop, "A"), r.a) << act->_InLife;
        EXPECT_EQ(Shown(prop, "B"), r.b) << act->_InLife;
        EXPECT_EQ(Shown(prop, "C"), r.c) << act->_InLife;
    }
    act->Hurt(29.85f);  // 0.05 left
    EXPECT_FALSE(Shown(prop, "C"));
    EXPECT_FALSE(obstacle->enabled());
    Frames(1);
    // The collider is removed, not just disabled, and the check waits one frame for that. The
    // obstacle above is only switched off, and at once.
    EXPECT_EQ(prop->GetComponent<cv::BoxCollider>(), nullptr);
    EXPECT_FALSE(prop->IsDestroyed()) << "the prop itself stays";
}

class TurretTest : public DefencesTest {
  protected:
    // The shipped turret at the origin facing +z, its clip set to `clips` shots of `power`.
    MonsterAutoGun* Turret(int clips, float power) {
        cv::GameObject* g = Spawn("Prefabs/Puts/AutoGun");
        auto* gun = g->GetComponentInChildren<MonsterAutoGun>();
        // Set after Spawn, because the gun's Start fills the clip and the power from the stored
        // upgrades and would replace these values.
        gun->_Clips = gun->_InClips = clips;
        gun->_HitPower = power;
        return gun;
    }
};

// The test fires and reloads by calling instanceBullet and Reload itself, so the numbers do not
// depend on animation timing. Two shots of 3 take the target from 20 to 14 and empty the clip of
// 2.
TEST_F(TurretTest, TakesATargetShootsItsClipAndReloads) {
    MonsterSource::_GameStart = true;
    MonsterAutoGun* gun = Turret(2, 3);
    cv::GameObject* t = Target(6, 20);
    gun->OnTriggerEnter(Body(t));
    Frames(1);
    EXPECT_TRUE(gun->_Ani->GetBool("Fire"));
    EXPECT_FALSE(gun->F->activeSelf()) << "the idle lamp is off during a stage";
    gun->instanceBullet();
    gun->instanceBullet();
    EXPECT_FLOAT_EQ(t->GetComponent<Monster>()->_MonsterLife, 14);
    EXPECT_EQ(gun->_InClips, 0);
    // With no shots left this call does no damage and only sets "Reload"; the clip stays at 0
    // until Reload fills it to _Clips.
    gun->instanceBullet();
    EXPECT_TRUE(gun->_Ani->GetBool("Reload")) << "the empty clip's shot reloads instead";
    EXPECT_FLOAT_EQ(t->GetComponent<Monster>()->_MonsterLife, 14);
    gun->Reload();
    EXPECT_EQ(gun->_InClips, 2);
    EXPECT_FALSE(gun->_Ani->GetBool("Reload"));

    // Zero life is enough to count as dead: the target still exists, yet the next frame drops it
    // from the list and ends the firing.
    t->GetComponent<Monster>()->_MonsterLife = 0;
    Frames(1);
    EXPECT_TRUE(gun->_Monsters.empty()) << "the dead leave the list";
    EXPECT_FALSE(gun->_Ani->GetBool("Fire"));
}

// The stored power is divided by four, 8 giving 2 a shot, while the stored clip size of 40 is used
// as it is.
TEST_F(TurretTest, NeverAimsAtTheJokerAndReadsItsUpgrades) {
    cv::Prefs::SetInt("AutoGunHitPower", 8);
    cv::Prefs::SetInt("AutoGunClips", 40);
    MonsterSource::_GameStart = true;
    MonsterAutoGun* gun = Turret(0, 0);
    gun->Start();  // the upgrades as a fresh gun reads them
    EXPECT_FLOAT_EQ(gun->_HitPower, 2);
    EXPECT_EQ(gun->_InClips, 40);
    // The same distance and life as the walker that was fired at in the test above; the target
    // differs only in its name.
    cv::GameObject* joker = Target(6, 20, "joker(Clone)");
    gun->OnTriggerEnter(Body(joker));
    Frames(3);
    EXPECT_FALSE(gun->_Ani->GetBool("Fire"));
    EXPECT_FALSE(gun->_Monsters.empty()) << "in range all the same";
}

// Each zap costs 1 of the 5 charges. The first entries happen with no frame between them, so no
// recharge blurs the exact counts.
TEST_F(DefencesTest, TheNetZapsEmptiesAndRecharges) {
    MonsterSource::_GameStart = true;
    cv::GameObject* g = Spawn("Prefabs/Puts/ElectNet");
    auto* net = g->GetComponentInChildren<ElectNet>();
    ASSERT_EQ(net->_Ammo, 5);
    std::vector<cv::GameObject*> monsters;
    for (int i = 0; i < 7; ++i) monsters.push_back(Target(20.0f + 2 * i, 50));
    for (int i = 0; i < 4; ++i) net->OnTriggerEnter(Body(monsters[size_t(i)]));
    net->OnTriggerEnter(Body(monsters[0]));  // already electrified: no zap
    EXPECT_FLOAT_EQ(net->_ResidueAmmo, 1);
    EXPECT_TRUE(net->_Effect->gameObject()->activeSelf());
    // A zap leaves an Elect among the body's children.
    auto* e = Body(monsters[0])->GetComponentInChildren<Elect>();
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->_Times, 1);

    net->OnTriggerEnter(Body(monsters[4]));
    EXPECT_FLOAT_EQ(net->_ResidueAmmo, 0);
    EXPECT_FALSE(net->_Effect->gameObject()->activeSelf());
    Frames(5);  // 0.1 s of creeping back allows one more zap
    net->OnTriggerEnter(Body(monsters[5]));
    // A zap needs only a charge above 0, not a whole one: 0.1 regained minus 1 gives -0.9. At -0.9
    // the next monster gets through without costing anything.
    EXPECT_NEAR(net->_ResidueAmmo, -0.9f, 0.03f);
    net->OnTriggerEnter(Body(monsters[6]));
    EXPECT_NEAR(net->_ResidueAmmo, -0.9f, 0.03f) << "nothing left";
    // At the pace seen above, about 1 a second, climbing from -0.9 to 5 takes some 5.9 s; 500
    // frames give it 10 s.
    Frames(500);
    EXPECT_GE(net->_ResidueAmmo, 5);
    EXPECT_TRUE(net->_Effect->gameObject()->activeSelf());

    net->_ResidueAmmo = 2.5f;
    // A frame with the stage still running comes first, so the jump to 5 comes from the stage
    // ending.
    Frames(1);
    MonsterSource::_GameStart = false;  // a stage break: full at once
    Frames(1);
    EXPECT_FLOAT_EQ(net->_ResidueAmmo, 5);
}

}  // namespace
}  // namespace game::test
