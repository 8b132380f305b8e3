// Particles: emission over a cycle, and hits on colliders reported to both
// the hit object and the emitter.

#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "tests/support/registered.h"

namespace cv::test {
namespace {

class HitLog : public Component {
    CV_COMPONENT(HitLog)
  public:
    std::vector<std::string> hits;  // "name/tag" of the other side, one per call
    void OnParticleCollision(GameObject* other) override {
        hits.push_back(other->name + "/" + other->tag);
    }
};
CVTEST_REGISTER(HitLog, r) {}

class Particles : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // An emitter at the origin aiming along +Z: a narrow fast stream.
    ParticleSystem* Emitter() {
        GameObject* go = world.CreateObject("Flamer");
        go->tag = "Fire";
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = 50;
        ps->startSpeed = 10;
        ps->spreadAngle = 5;
        ps->startLifetime = 1.5f;
        ps->collision = true;
        return ps;
    }
    GameObject* Target(Vec3 pos, int layer) {
        GameObject* go = world.CreateObject("Target");
        go->transform()->SetPosition(pos);
        go->tag = "Monster";
        go->layer = layer;
        go->AddComponent<BoxCollider>()->size = {4, 4, 1};
        return go;
    }
    World world{WorldOptions{7, kDt, 0.1f}};
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>();
};

TEST_F(Particles, HitsReachTheTargetAndTheEmitterOncePerFrame) {
    ParticleSystem* ps = Emitter();
    HitLog* emitterLog = ps->gameObject()->AddComponent<HitLog>();
    GameObject* target = Target({0, 0, 5}, 9);
    HitLog* targetLog = target->AddComponent<HitLog>();
    Frames(50);  // 1 s; particles reach the box in about 0.45 s
    ASSERT_FALSE(targetLog->hits.empty());
    EXPECT_EQ(targetLog->hits.front(), "Flamer/Fire");
    EXPECT_EQ(emitterLog->hits.front(), "Target/Monster");
    EXPECT_EQ(targetLog->hits.size(), emitterLog->hits.size());
    EXPECT_LE(targetLog->hits.size(), 50u);  // at most once a frame
    EXPECT_GE(targetLog->hits.size(), 20u);  // a steady stream after the first arrive
    // Each particle dies at the face it hit: none got past it.
    for (const auto& p : ps->particles()) EXPECT_LT(p.position.z, 4.5f + 1e-2f);
}

TEST_F(Particles, CollisionLayersAndTheSwitchDecideWhatIsHit) {
    struct Case {
        const char* what;
        bool collision;
        int layers;
        bool expectHits;
    };
    const Case cases[] = {
        {"on, every layer", true, ~0, true},
        {"on, the target's layer left out", true, ~(1 << 9), false},
        {"off", false, ~0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Emitter();
        ps->collision = c.collision;
        ps->collisionLayers = c.layers;
        GameObject* target = Target({0, 0, 5}, 9);
        HitLog* log = target->AddComponent<HitLog>();
        Frames(40);
        EXPECT_EQ(!log->hits.empty(), c.expectHits);
        float farthest = 0;
        for (const auto& p : ps->particles()) farthest = std::max(farthest, p.position.z);
        EXPECT_EQ(farthest > 5.0f, !c.expectHits);
        world.DestroyImmediate(ps->gameObject());
        world.DestroyImmediate(target);
    }
}

TEST_F(Particles, ACycleEmitsAtItsRateAndEnds) {
    ParticleSystem* ps = Emitter();
    ps->collision = false;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->emissionRate = 30;
    ps->startLifetime = 0.5f;
    ps->gravityModifier = 1;
    ps->spreadAngle = 0;
    ps->maxParticles = 10;
    Frames(10);  // 0.2 s: 6 emitted, none dead yet
    EXPECT_EQ(ps->particleCount(), 6);
    Frames(10);  // 0.4 s: 12 due, but at most 10 alive
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isEmitting());
    // Gravity pulls every particle below the emitter's height.
    for (const auto& p : ps->particles()) EXPECT_LT(p.position.y, 0.0f);
    Frames(60);  // the cycle ends at 1 s; the last particles die by 1.5 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace cv::test
