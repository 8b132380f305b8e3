// Ray casts and contacts in a level-like world: a 100 m ground, 200 static
// boxes and 51 monster-sized capsules that move every frame as navigation
// would move them.
//
//   Rays/Engine, Rays/Bullet: one frame's 50 rays of 100 m (25 from turrets at
//     monsters, 25 in random directions) after the monsters moved, through
//     Physics::Raycast and through a bare Bullet world with the same shapes.
//   Step/...: one physics step (sync, simulate, contacts) with the monsters as
//     kinematic bodies over the ground, with the layer matrix letting them
//     touch the ground or not.
// The ratios are printed after the table. Numbers are printed, never asserted.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/register_game_types.h"

namespace {

using namespace cv;

constexpr int kBoxes = 200;
constexpr int kMonsters = 51;
// Split in half: 25 rays aim at monsters 0 to 24, so kMonsters must not fall below kRays / 2.
constexpr int kRays = 50;
constexpr float kRayLength = 100;
constexpr float kDt = 0.02f;
constexpr int kGround = 10, kScenery = 11, kMonsterLayer = 9;
// One bit per layer above: monsters 9, ground 10, scenery 11. A changed layer number has to be
// changed here too.
constexpr int kShotMask = 1 << 9 | 1 << 10 | 1 << 11;

// The level, the same for both worlds.
struct Level {
    struct Box {
        Vec3 pos, size;
    };
    std::vector<Box> boxes;
    std::vector<Vec3> turrets;
    std::vector<Vec3> centres;  // monsters circle round these
    std::vector<float> radii, phases;
    std::vector<Vec3> rayOrigins, rayDirs;  // the random half

    // Everything comes from one generator with a fixed seed, in a fixed order of draws, so both
    // worlds get the same level on each run of the program. An added or removed draw shifts all
    // that follow.
    Level() {
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> u(-45, 45), s(1, 4), unit(-1, 1), ph(0, 6.28f);
        for (int i = 0; i < kBoxes; ++i)
            boxes.push_back({{u(rng), 1.0f, u(rng)}, {s(rng), 2, s(rng)}});
        for (int i = 0; i < 5; ++i) turrets.push_back({u(rng), 1.5f, u(rng)});
        // Monsters walk circles that keep clear of the boxes, as a navmesh would keep them.
        auto clear = [&](Vec3 c, float r) {
            // Tests 16 points on the circle, about 1.2 m apart for the largest radius of 3 m. Each
            // box is widened by 0.6 m, the 0.4 m capsule radius plus 0.2 m to spare: a box 4 m
            // wide at x = 10 blocks x from 7.4 to 12.6.
            for (int k = 0; k < 16; ++k) {
                float a = 6.2832f * static_cast<float>(k) / 16;
                Vec3 p = c + Vec3{r * std::cos(a), 0, r * std::sin(a)};
                for (const auto& b : boxes)
                    if (std::fabs(p.x - b.pos.x) < b.size.x * 0.5f + 0.6f &&
                        std::fabs(p.z - b.pos.z) < b.size.z * 0.5f + 0.6f)
                        return false;
            }
            return true;
        };
        // Redraws until 51 circles fit; a circle's centre, radius and phase are pushed together,
        // so they share an index. The radius lies between 0.75 and 3 m, and y = 0.9 is half the
        // 1.8 m capsule height, which sets the capsule on the ground.
        while (static_cast<int>(centres.size()) < kMonsters) {
            Vec3 c{u(rng), 0.9f, u(rng)};
            float r = s(rng) * 0.75f;
            if (!clear(c, r)) continue;
            centres.push_back(c);
            radii.push_back(r);
            phases.push_back(ph(rng));
        }
        for (int i = 0; i < kRays / 2; ++i) {
            rayOrigins.push_back({u(rng), 1.0f, u(rng)});
            Vec3 d{unit(rng), unit(rng) * 0.2f, unit(rng)};
            rayDirs.push_back(d.Normalized());
        }
    }
    // Depends on nothing but i and frame, so both worlds place a monster at the same point in the
    // same frame. The angle grows 0.02 rad a frame: 6 cm on a 3 m circle, and a full round in
    // about 314 frames.
    Vec3 MonsterAt(int i, int frame) const {
        float a = phases[static_cast<size_t>(i)] + 0.02f * static_cast<float>(frame);
        float r = radii[static_cast<size_t>(i)];
        return centres[static_cast<size_t>(i)] + Vec3{r * std::cos(a), 0, r * std::sin(a)};
    }
};

const Level& TheLevel() {
    static Level level;
    return level;
}

// --- through the engine ---

struct EngineWorld {
    std::unique_ptr<World> world;
    PhysicsSystem* physics = nullptr;
    std::vector<Transform*> monsters;
    int frame = 0;

    explicit EngineWorld(bool ignoreGround) {
        const Level& L = TheLevel();
        world = std::make_unique<World>(WorldOptions{1, kDt, 0.1f});
        PhysicsSettings settings;
        if (ignoreGround) settings.layers.SetIgnore(kMonsterLayer, kGround, true);
        physics = &world->AddSystem<PhysicsSystem>(settings);
        GameObject* ground = world->CreateObject("Ground");
        ground->layer = kGround;
        auto* mesh = ground->AddComponent<MeshCollider>();
        mesh->plane = {100, 100};
        mesh->planeCells = 20;
        for (const auto& b : L.boxes) {
            GameObject* go = world->CreateObject("Box");
            go->layer = kScenery;
            go->transform()->SetPosition(b.pos);
            go->AddComponent<BoxCollider>()->size = b.size;
        }
        for (int i = 0; i < kMonsters; ++i) {
            GameObject* go = world->CreateObject("Monster");
            go->layer = kMonsterLayer;
            go->transform()->SetPosition(L.MonsterAt(i, 0));
            go->AddComponent<Rigidbody>()->isKinematic = true;
            auto* c = go->AddComponent<CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.8f;
            monsters.push_back(go->transform());
        }
        // One step before any timing, so the work of the first step on freshly made objects is not
        // counted.
        physics->OnFixedStep(kDt);
    }
    // Writes the transforms only; physics takes them up at the next query or step, inside the
    // timed loop.
    void MoveMonsters() {
        ++frame;
        const Level& L = TheLevel();
        for (int i = 0; i < kMonsters; ++i)
            monsters[static_cast<size_t>(i)]->SetPosition(L.MonsterAt(i, frame));
    }
};

void Rays_Engine(benchmark::State& state) {
    EngineWorld w(true);
    const Level& L = TheLevel();
    int hits = 0;
    for (auto _ : state) {
        w.MoveMonsters();
        w.physics->OnInput();  // a new frame: the first query syncs
        RaycastHit hit;
        for (int i = 0; i < kRays / 2; ++i) {
            // Each of the 5 turrets gets 5 monsters: turret 0 aims at 0, 5, 10, 15 and 20. The
            // range is kRayLength, not the distance to the monster, and a box in the way can take
            // the hit.
            Vec3 from = L.turrets[static_cast<size_t>(i % 5)];
            Vec3 to = w.monsters[static_cast<size_t>(i)]->position();
            hits += Physics::Raycast(from, to - from, hit, kRayLength, kShotMask);
        }
        for (int i = 0; i < kRays / 2; ++i)
            hits += Physics::Raycast(L.rayOrigins[static_cast<size_t>(i)],
                                     L.rayDirs[static_cast<size_t>(i)], hit, kRayLength, kShotMask);
        benchmark::DoNotOptimize(hits);
    }
    // Total rays over time, inverted: seconds per ray. 1000 frames in 0.1 s are 50000 rays, so
    // 2e-6 s each.
    state.counters["us_per_ray"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRays,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["hits_per_frame"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// --- bare Bullet ---

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> monsters;
    // groundArray points into these two vectors and copies nothing, so they must not grow or be
    // freed while the ground shape is in use.
    std::vector<Vec3> groundVerts;
    std::vector<int> groundIdx;
    std::unique_ptr<btTriangleIndexVertexArray> groundArray;
    int frame = 0;

    btRigidBody* Add(btCollisionShape* s, Vec3 p, int group, int mask, bool kinematic) {
        // Mass 0 and no motion state: the simulation does not move the body, and its transform is
        // set by hand. That comes before addRigidBody, which takes the broadphase box from the
        // current transform.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(b, group, mask);
        return b;
    }

    BareWorld() {
        const Level& L = TheLevel();
        // The same 20 x 20 cell ground grid.
        const int n = 21;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                groundVerts.push_back({-50.0f + 5.0f * i, 0, -50.0f + 5.0f * j});
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 20; ++i) {
                // The corners of one cell. For the first, a = 0, b = 1, c = 21, d = 22, giving the
                // triangles 0, 21, 1 and 1, 21, 22, wound so that their normals point up.
                int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
                groundIdx.insert(groundIdx.end(), {a, c, b, b, c, d});
            }
        // The stride is sizeof(Vec3) from the address of the first x, which needs x, y and z to be
        // consecutive floats in Vec3.
        groundArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(groundIdx.size() / 3), groundIdx.data(), 3 * sizeof(int),
            static_cast<int>(groundVerts.size()), &groundVerts[0].x, sizeof(Vec3));
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(groundArray.get(), true));
        Add(shapes.back().get(), {}, 1 << kGround, -1, false);
        for (const auto& b : L.boxes) {
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            Add(shapes.back().get(), b.pos, 1 << kScenery, -1, false);
        }
        // Bullet's capsule height leaves out the caps: 1.0 + 2 x 0.4 = 1.8 m, the height given to
        // CapsuleCollider. One shape serves all the monsters.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.0f));
        // The mask without the ground bit keeps monster and ground from pairing, like the ignored
        // layer pair in Rays_Engine.
        for (int i = 0; i < kMonsters; ++i)
            monsters.push_back(Add(shapes.back().get(), L.MonsterAt(i, 0), 1 << kMonsterLayer,
                                   ~(1 << kGround), true));
    }
    void MoveMonsters() {
        ++frame;
        const Level& L = TheLevel();
        for (int i = 0; i < kMonsters; ++i) {
            Vec3 p = L.MonsterAt(i, frame);
            btRigidBody* b = monsters[static_cast<size_t>(i)];
            b->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // rayTest picks its candidates from the broadphase, and no step runs here to refresh
            // it; without this call rays would be tested against the bounds of earlier positions.
            world.updateSingleAabb(b);
        }
    }
    Vec3 MonsterPos(int i) const {
        const btVector3& o = monsters[static_cast<size_t>(i)]->getWorldTransform().getOrigin();
        return {o.x(), o.y(), o.z()};
    }
    bool Ray(Vec3 from, Vec3 dir) {
        // Turret directions arrive as plain differences, so they are normalised to make the ray
        // 100 m long whatever the distance to the target.
        dir = dir.Normalized();
        btVector3 a(from.x, from.y, from.z);
        Vec3 e = from + dir * kRayLength;
        btVector3 b(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        // With all group bits set, the masks given to the bodies here cannot shut the ray out, and
        // kShotMask alone decides what it may hit.
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = kShotMask;
        world.rayTest(a, b, cb);
        return cb.hasHit();
    }
};

void Rays_Bullet(benchmark::State& state) {
    BareWorld w;
    const Level& L = TheLevel();
    int hits = 0;
    for (auto _ : state) {
        w.MoveMonsters();
        for (int i = 0; i < kRays / 2; ++i) {
            Vec3 from = L.turrets[static_cast<size_t>(i % 5)];
            hits += w.Ray(from, w.MonsterPos(i) - from);
        }
        for (int i = 0; i < kRays / 2; ++i)
            hits += w.Ray(L.rayOrigins[static_cast<size_t>(i)], L.rayDirs[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["us_per_ray"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRays,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["hits_per_frame"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// --- contacts per step ---

void Step(benchmark::State& state, bool ignoreGround) {
    // Moving the monsters first makes each timed step take in 51 changed transforms. The counters
    // are read after the loop and so describe the last step.
    EngineWorld w(ignoreGround);
    for (auto _ : state) {
        w.MoveMonsters();
        w.physics->OnFixedStep(kDt);
    }
    state.counters["broadphase_pairs"] = w.physics->broadphasePairCount();
    state.counters["touching_pairs"] = static_cast<double>(w.physics->touchingPairCount());
}
void Step_MonstersTouchGround(benchmark::State& s) {
    Step(s, false);
}
void Step_MonstersSkipGround(benchmark::State& s) {
    Step(s, true);
}

BENCHMARK(Rays_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Rays_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step_MonstersTouchGround)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step_MonstersSkipGround)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (the median when repeated) for the ratios.
class Collect : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> us, median;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            // No unit conversion is needed: all four benchmarks are registered in microseconds.
            // Having no arguments, they are told apart by function name alone.
            if (r.run_type == Run::RT_Iteration) us[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[name] = r.GetAdjustedRealTime();
        }
    }
    // The median wins over a single run; 0 means there is no result under that name, and ratio
    // then prints nothing.
    double Of(const std::string& name) const {
        if (auto it = median.find(name); it != median.end()) return it->second;
        auto it = us.find(name);
        return it == us.end() ? 0 : it->second;
    }
};

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    cv::Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    auto ratio = [&](const char* a, const char* b) {
        if (report.Of(a) <= 0 || report.Of(b) <= 0) return;
        std::printf("%s / %s: %.2f\n", a, b, report.Of(a) / report.Of(b));
    };
    std::printf("\n");
    ratio("Rays_Engine", "Rays_Bullet");
    // Above 1, the surplus is what letting monsters touch the ground costs: 30 us against 20 us
    // prints 1.50.
    ratio("Step_MonstersTouchGround", "Step_MonstersSkipGround");
    benchmark::Shutdown();
    return 0;
}
