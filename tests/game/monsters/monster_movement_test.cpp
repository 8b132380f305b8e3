// Monster movement, chasing, the attack list and way points, on the real templates.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/reflection.h"
#include "tests/game/monsters/monster_fixture.h"

namespace game::test {
namespace {

class MonsterMovement : public MonsterWorld {};

TEST_F(MonsterMovement, ChasesANearLivingPlayerAndAnyPlayerOnceItsTargetIsReached) {
    struct Row {
        float playerDistance;
        bool playerAlive;
        bool reached;  // its target is where it stands
        bool chases;
    };
    const Row rows[] = {
        {9.9f, true, false, true},
        {10.1f, true, false, false},
        {9.9f, false, false, false},
        {30, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.playerDistance) + (r.reached ? " reached" : ""));
        PlayerController::_PlayerStaticLife = r.playerAlive ? 10 : 0;
        PlayerController::_PlayerPos = cv::Vec3(-r.playerDistance, 0, 0);
        cv::Vec3 target = r.reached ? cv::Vec3() : cv::Vec3(0, 0, 15);
        Monster* m = Spawn(kWalker, {0, 0, 0}, target);
        Frames(3);
        EXPECT_EQ(m->agent->destination(), r.chases ? PlayerController::_PlayerPos : target);
        EXPECT_EQ(m->_PlayerDistance, r.reached ? 500 : 10);
        world.DestroyImmediate(m->gameObject());
    }
}

// The attack stance: something in the attack list and a blocked path, or a joker, or the
// living player; it stops, draws an attack variant and faces what it attacks.
TEST_F(MonsterMovement, StopsToAttackOnlyWhenTheRulesSaySo) {
    // A wall across the floor at z = 5 blocks every way north.
    cv::NavMeshBuildInput level;
    level.AddQuad(-20, -20, 20, 20);
    level.AddBox({0, 1.5f, 5}, {40, 3, 1});
    ASSERT_TRUE(nav.Build(level));

    struct Row {
        const char* name;
        const char* tag;
        bool blocked;
        bool joker;
        bool playerAlive;
        bool stance;
    };
    const Row rows[] = {
        {"Player", "Player", false, false, true, true},
        {"Player", "Player", false, false, false, false},
        {"Crate", "SceneAct", false, false, true, false},
        {"Crate", "SceneAct", false, true, true, true},
        {"Crate", "SceneAct", true, false, true, true},
        {"Palisade", "Puts", true, false, true, true},
        {"AutoGun", "Puts", true, false, true, false},
        {"Rock", "Stone", true, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + (r.blocked ? " blocked" : "") +
                     (r.joker ? " joker" : "") + (r.playerAlive ? "" : " dead player"));
        PlayerController::_PlayerStaticLife = r.playerAlive ? 10 : 0;
        // Blocked: it walks up to the wall and stands at its foot, against the thing.
        cv::Vec3 at = r.blocked ? cv::Vec3(0, 0, 3.5f) : cv::Vec3(0, 0, -5);
        cv::Vec3 target = r.blocked ? cv::Vec3(0, 0, 12) : at;
        Monster* m = Spawn(kWalker, at, target);
        m->_Joker = r.joker;
        Frames(10);
        cv::Vec3 stand = m->transform()->position();
        cv::GameObject* thing = Body(r.name, r.tag, stand + cv::Vec3(0.35f, 0.8f, 0.6f), 0.3f);
        Frames(20);
        int attack = m->anim->GetInteger("Attack");
        if (r.stance) {
            EXPECT_TRUE(attack >= 1 && attack <= 6) << attack;
            EXPECT_EQ(m->agent->speed, 0);
            cv::Vec3 f = m->transform()->forward();
            cv::Vec3 to = (thing->transform()->position() - m->transform()->position());
            to.y = 0;
            EXPECT_GT(cv::Vec3::Dot(f, to.Normalized()), 0.999f);
            EXPECT_NEAR(f.y, 0, 1e-4f);
        } else {
            EXPECT_EQ(attack, 0);
            EXPECT_EQ(m->agent->speed, m->_Navspeed);
        }
        world.DestroyImmediate(thing);
        world.DestroyImmediate(m->gameObject());
    }
}

// A target destroyed while the attack animation runs, and another destroyed between the list's
// checks, neither crash nor linger in the list.
TEST_F(MonsterMovement, AttackListEntriesDestroyedMidAttackAreDropped) {
    PlayerController::_PlayerStaticLife = 10;
    Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    Frames(1);
    cv::GameObject* player = Body("Player", "Player", {0, 0.8f, 0.9f}, 0.3f);
    cv::GameObject* crate = Body("Crate", "SceneAct", {0.3f, 0.8f, 0.8f}, 0.3f);
    Frames(2);
    ASSERT_EQ(m->_AttackColliders.size(), 2u);
    for (int i = 0; i < 20 && m->_isattack == 0; ++i) Frames(1);
    ASSERT_EQ(m->_isattack, 1) << "the attack animation never started";
    world.Destroy(player);  // at the end of this frame, while the blow is on its way
    Frames(1);
    world.DestroyImmediate(crate);
    EXPECT_TRUE(cv::InvokeOp(*m, "attack"));
    Seconds(1.5f);
    EXPECT_TRUE(m->_AttackColliders.empty());
    EXPECT_EQ(m->anim->GetInteger("Attack"), 0);
    EXPECT_EQ(m->_isattack, 0);
    EXPECT_EQ(m->agent->speed, m->_Navspeed);
}

// Targets touching before the monster could take them: one there when it spawns (before its
// start), and a player who was dead when the touch began and then lives again.
TEST_F(MonsterMovement, AttacksWhatItTouchesHoweverTheContactStarted) {
    for (bool revived : {false, true}) {
        SCOPED_TRACE(revived ? "revived player" : "touching at spawn");
        PlayerController::_PlayerStaticLife = revived ? 0 : 10;
        cv::GameObject* player = Body("Player", "Player", {0, 0.8f, 0.9f}, 0.3f);
        PlayerController::_PlayerPos = cv::Vec3(0, 0, 0.9f);
        Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
        Frames(3);
        if (revived) {
            EXPECT_TRUE(m->_AttackColliders.empty());
            PlayerController::_PlayerStaticLife = 10;
        }
        Frames(2);
        ASSERT_EQ(m->_AttackColliders.size(), 1u);
        int attack = m->anim->GetInteger("Attack");
        EXPECT_TRUE(attack >= 1 && attack <= 6) << attack;
        world.DestroyImmediate(player);
        world.DestroyImmediate(m->gameObject());
    }
}

TEST_F(MonsterMovement, PoisonMonstersOnlyAttackThePlayer) {
    struct Row {
        const char* tag;
        bool listed;
    };
    for (const Row& r :
         {Row{"Player", true}, Row{"SceneAct", false}, Row{"Puts", false}, Row{"Body", false}}) {
        SCOPED_TRACE(r.tag);
        PlayerController::_PlayerStaticLife = 10;
        Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
        m->DUMonster = true;
        Frames(1);
        cv::GameObject* thing = Body("Thing", r.tag, {0, 0.8f, 0.9f}, 0.3f);
        Frames(2);
        EXPECT_EQ(m->_AttackColliders.size(), r.listed ? 1u : 0u);
        world.DestroyImmediate(thing);
        world.DestroyImmediate(m->gameObject());
    }
}

TEST_F(MonsterMovement, SlowAndSmokeZonesHoldItBackWhileInside) {
    struct Row {
        const char* tag;
        bool noSlow;
        float inside;  // speed inside; < 0: its walking speed
    };
    const Row rows[] = {{"Slow", false, 2}, {"Slow", true, -1}, {"Smoke", false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + (r.noSlow ? " no-slow" : ""));
        Monster* m = Spawn(kRunner, {0, 0, -10}, {0, 0, 10});
        m->_NoSlow = r.noSlow;
        cv::GameObject* zone = Zone(r.tag, {0, 1, -10}, {4, 2, 4});
        Frames(3);
        EXPECT_EQ(m->agent->speed, r.inside < 0 ? m->_Navspeed : r.inside);
        world.DestroyImmediate(zone);
        Frames(1);
        EXPECT_EQ(m->agent->speed, m->_Navspeed);
        EXPECT_FALSE(m->_Slow);
        world.DestroyImmediate(m->gameObject());
    }
}

TEST_F(MonsterMovement, SubMonsterBitesThePlayerOnceAndDies) {
    PlayerController::_PlayerStaticLife = 10;
    PlayerController::_PlayerPos = cv::Vec3(0, 0, 0.6f);
    Monster* m = Spawn(kSubMonster, {0, 0, 0}, PlayerController::_PlayerPos);
    cv::Ref<cv::GameObject> self = m->gameObject();
    Body("Player", "Player", {0, 0.4f, 0.6f}, 0.3f);
    Seconds(1.0f);
    EXPECT_TRUE(m->_Dead);
    EXPECT_EQ(MonsterSource::_KillMonsters, 1);
    Seconds(2.0f);
    EXPECT_FALSE(self);
}

TEST_F(MonsterMovement, SpitFliesFromTheMouthAndGoesAfterOneAndAHalfSeconds) {
    Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    cv::GameObject* mouth = world.CreateObject("Mouth", m->transform());
    mouth->transform()->SetLocalPosition({0, 1.6f, 0.3f});
    m->_Mouth = mouth->transform();
    Frames(1);
    m->transform()->SetEulerAngles({0, 90, 0});
    cv::InvokeOp(*m, "Todu");
    cv::GameObject* spit = cv::GameObject::Find("ep_du(Clone)");
    ASSERT_NE(spit, nullptr);
    cv::Ref<cv::GameObject> ref = spit;
    EXPECT_LT(cv::Vec3::Distance(spit->transform()->position(), mouth->transform()->position()),
              1e-4f);
    cv::Vec3 v = spit->GetComponent<cv::Rigidbody>()->velocity();
    EXPECT_LT(cv::Vec3::Distance(v, m->transform()->forward() * 15), 1e-3f);
    Seconds(1.4f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);

    m->_Mouth = nullptr;  // without a mouth it cannot spit
    cv::InvokeOp(*m, "Todu");
    EXPECT_EQ(cv::GameObject::Find("ep_du(Clone)"), nullptr);
}

class WayPoints : public MonsterWorld {
  protected:
    // A way point under a turned and moved route: an area box (off, as only its size and centre
    // are read) and a "NavPoint" trigger child across the way.
    cv::Transform* WayPoint(cv::Vec3 local, cv::Vec3 area) {
        cv::GameObject* route = world.CreateObject("Route");
        route->transform()->SetPosition({2, 0, 1});
        route->transform()->SetEulerAngles({0, 90, 0});
        cv::GameObject* point = world.CreateObject("Way", route->transform());
        point->transform()->SetLocalPosition(local);
        auto* box = point->AddComponent<cv::BoxCollider>();
        box->size = area;
        box->center = {0, 0, 0.5f};
        box->SetEnabled(false);
        return point->transform();
    }
};

TEST_F(WayPoints, EachTriggerIsTakenOnceAndTheTargetLiesInItsArea) {
    Monster* m = Spawn(kWalker, {0, 0, 0}, {0, 0, 0});
    Frames(1);
    cv::Transform* way = WayPoint({0, 0, 3}, {5, 1, 2});
    cv::Transform* route = way->parent();
    for (int i = 0; i < 20; ++i) {
        m->PassColliders.clear();
        m->setPsth(way, 7);
        cv::Vec3 local = route->InverseTransformPoint(m->_NavTragect) - cv::Vec3(0, 0, 3.5f);
        EXPECT_LE(std::fabs(local.x), 0.4f * 5 + 1e-4f);
        EXPECT_LE(std::fabs(local.z), 0.4f * 2 + 1e-4f);
        EXPECT_NEAR(local.y, 0, 1e-4f);
    }
    cv::Vec3 first = m->_NavTragect;
    m->setPsth(way, 7);
    EXPECT_EQ(m->_NavTragect, first);
    EXPECT_EQ(m->PassColliders.size(), 1u);

    // Off the mesh: recorded as taken, the target stays.
    cv::Transform* off = WayPoint({0, 0, 60}, {2, 1, 2});
    m->setPsth(off, 8);
    EXPECT_EQ(m->_NavTragect, first);
    EXPECT_EQ(m->PassColliders.size(), 2u);
}

TEST_F(WayPoints, WalkingThroughAgainAfterAPushBackKeepsTheTarget) {
    Monster* m = Spawn(kWalker, {0, 0, -4}, {0, 0, 4});
    cv::Transform* way = WayPoint({-6, 0, 6}, {2, 1, 2});
    cv::GameObject* trigger = Zone("NavPoint", {0, 1, 0}, {6, 2, 0.4f}, way);
    trigger->transform()->SetPosition({0, 1, 0});
    for (int i = 0; i < 300 && m->PassColliders.empty(); ++i) Frames(1);
    ASSERT_EQ(m->PassColliders.size(), 1u);
    cv::Vec3 target = m->_NavTragect;
    EXPECT_GT(cv::Vec3::Distance(target, {0, 0, 4}), 1);
    // Pushed back across the trigger, it walks through it a second time.
    m->transform()->SetPosition({0, 0, -2});
    Seconds(4);
    EXPECT_EQ(m->PassColliders.size(), 1u);
    EXPECT_EQ(m->_NavTragect, target);
}

}  // namespace
}  // namespace game::test
