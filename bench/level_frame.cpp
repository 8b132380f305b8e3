// Frames of the shipped Level02, headless, as the game runs it: the idle frame (the start
// menu up, no monster yet) and frames while the stage runs with its monsters walking; then
// the level with a one-wave schedule of 100 monsters (51 live, 49 held back): its spawn
// frame and its peak frames, and the live cap lifted to 200 and 500.
// Figures are printed, never asserted; compare them as ratios within one run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/navigation/detour_vec.h"
#include "engine/navigation/nav_mesh_impl.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/bt_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/device.h"
#include "engine/platform/game_world.h"
#include "engine/platform/state_dump.h"
#include "engine/prefs/prefs.h"
#include "game/level/monster_source.h"
#include "game/register_game_types.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/local_ads.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 0.02f;

// This thread's CPU time: a shared machine stretches wall time.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A world running Level02 from a fresh store; `tapStart` presses the start button at 0.5 s.
struct LevelRun {
    fs::path dir;
    std::unique_ptr<cv::World> world;

    // `wave`: the schedule becomes one stage of one wave of that many monsters of kind 0.
    explicit LevelRun(bool tapStart, int wave = 0) {
        dir = fs::temp_directory_path() / ("cv_level_frame_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        cv::Resources::SetRoot(CV_DEFAULT_ASSETS);
        cv::Prefs::Open(dir / "prefs.json");
        cv::Prefs::DeleteAll();
        cv::Prefs::SetInt("Level", 1);
        cv::Prefs::SetInt("Weapon00", 1);
        cv::Prefs::SetInt("Weapon01", 1);
        world = std::make_unique<cv::World>(cv::WorldOptions{.seed = 3, .fixedDelta = kDt});
        cv::GameServices services;
        services.platform = [](cv::World& w) {
            w.AddSystem<sdk::AdsSystem>(
                std::make_unique<sdk::LocalAds>(sdk::AdsSettings::FromSettings().local, 3));
        };
        cv::AddGameServices(*world, std::move(services));
        cv::Device::SetHeadless(true);
        if (tapStart) {
            std::ofstream(dir / "tap.jsonl") << "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n";
            world->GetSystem<cv::InputSystem>()->AddScript(dir / "tap.jsonl");
        }
        cv::SceneManager::SetDeterministicAsync(true);
        cv::SceneManager::LoadScene(2);
        world->GetSystem<cv::SceneSystem>()->ProcessPending();
        if (wave > 0)
            if (auto* src = world->FindObjectOfType<game::MonsterSource>())
                src->SceneSet = game::Schedule{std::to_string(wave)};
    }
    ~LevelRun() {
        world.reset();
        game::MonsterSource::liveCap = 50;
        cv::SceneManager::SetDeterministicAsync(false);
        fs::remove_all(dir);
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) world->Step(kDt);
    }
    // Turrets placed as the player places them, beside the first spawn point on the monsters'
    // way (once they are out, their sight triggers fill and they aim with rays).
    void PlaceTurrets(int n) {
        auto* src = world->FindObjectOfType<game::MonsterSource>();
        cv::GameObject* tmpl = cv::Resources::LoadTemplate("Prefabs/Puts/AutoGun");
        if (!src || !tmpl || src->_MonsterPos.empty() || !src->_MonsterPos[0]) return;
        const cv::Vec3 at = src->_MonsterPos[0]->position();
        for (int k = 0; k < n; ++k) {
            cv::GameObject* g = cv::Instantiate(tmpl, at + cv::Vec3{4.0f * float(k - 1), 0, 4},
                                                cv::Quat::Identity());
            if (cv::Transform* a = g->transform()->Find("A")) a->gameObject()->SetActive(true);
            if (cv::Transform* w = g->transform()->Find("W")) w->gameObject()->SetActive(false);
            if (auto* volume = g->GetComponent<cv::Collider>()) volume->SetEnabled(true);
        }
    }
    // Monsters on the field, as the state dump counts them.
    static int LiveMonsters() {
        cv::Json g = cv::StateDump::Collect()["game"];
        return g.contains("_Monsters") && g["_Monsters"].is_number() ? g["_Monsters"].get<int>()
                                                                     : -1;
    }
};

void BM_IdleFrame(benchmark::State& state) {
    LevelRun run(false);
    run.Run(1);
    for (auto _ : state) run.world->Step(kDt);
}
BENCHMARK(BM_IdleFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The stage running: `range(0)` game seconds in, the next 20 s timed.
void BM_StageFrame(benchmark::State& state) {
    LevelRun run(true);
    run.Run(static_cast<float>(state.range(0)));
    long monsters = 0, frames = 0;
    for (auto _ : state) {
        run.world->Step(kDt);
        state.PauseTiming();
        if (frames++ % 50 == 0) monsters += LevelRun::LiveMonsters();
        state.ResumeTiming();
    }
    state.counters["live_monsters"] = double(monsters) / double((frames + 49) / 50);
}
BENCHMARK(BM_StageFrame)->Arg(20)->Arg(60)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The shipped level from its start to 150 game seconds: game time over wall time.
void BM_FastForward(benchmark::State& state) {
    for (auto _ : state) {
        LevelRun run(true);
        // CPU time: the machine may be shared, and a busy one stretches wall time.
        std::clock_t c0 = std::clock();
        run.Run(150);
        double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
        state.counters["x_realtime_cpu"] = 150.0 / cpu;
    }
}
BENCHMARK(BM_FastForward)->Iterations(1)->Unit(benchmark::kMillisecond);

// One wave of 100: runs up to the spawn and times that one frame (the first with monsters),
// in CPU time. range(0) 1: the monster templates were loaded before (as for every wave
// after the first of a kind); 0: that frame loads them too.
void BM_SpawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LevelRun run(true, 100);
        if (state.range(0)) cv::Resources::LoadAllTemplates("Prefabs/Monster/0");
        game::MonsterSource::_Monsters.clear();  // the last run's, until Start clears them
        while (game::MonsterSource::_Monsters.empty()) {
            const double c0 = CpuSeconds();
            run.world->Step(kDt);
            if (!game::MonsterSource::_Monsters.empty()) state.SetIterationTime(CpuSeconds() - c0);
        }
        state.counters["live"] = double(game::MonsterSource::_Monsters.size());
        state.counters["held"] = double(game::MonsterSource::_HidMonsters.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The bare libraries doing the peak's work, set beside the engine's frames: a DetourCrowd on
// the level's navmesh with the engine's agents (positions, settings, targets); a Bullet world
// holding the engine's Bullet objects (the same shapes, poses, flags and pair filter), whose
// moving objects are moved as the engine moved them, frame by frame, and which then casts the
// rays the engine cast; one Bullet step and one crowd update a frame. Objects the engine adds
// after the copy are not followed.
class BareLibraries {
  public:
    using RayQuery = cv::phys::BulletWorld::RayQuery;

    explicit BareLibraries(cv::World& w)
        : nav_(w.GetSystem<cv::NavMeshSystem>()->core().impl()),
          navSettings_(w.GetSystem<cv::NavMeshSystem>()->settings()),
          engine_(static_cast<btDiscreteDynamicsWorld*>(
              w.GetSystem<cv::PhysicsSystem>()->bullet().native())) {
        CopyCrowd();
        CopyBullet();
    }
    ~BareLibraries() {
        for (auto& o : objects_)
            if (o) world_.removeRigidBody(o.get());
    }

    // After each engine frame: the same frame's work, timed apart (the CPU seconds it took).
    // What moved in Bullet is moved here too; what the engine took out or gave a new shape goes
    // out here, first (its old shape is gone).
    double Follow(const std::vector<RayQuery>& rays, float dt) {
        const btCollisionObjectArray& all = engine_->getCollisionObjectArray();
        std::vector<std::pair<size_t, btTransform>> moves;
        std::vector<const btCollisionObject*> alive;
        for (int i = 0; i < all.size(); ++i) {
            auto it = index_.find(all[i]);
            if (it == index_.end()) continue;
            // A shape the engine made anew leaves the copy's old one gone.
            if (all[i]->getCollisionShape() != objects_[it->second]->getCollisionShape()) continue;
            alive.push_back(all[i]);
            if (all[i]->isStaticObject()) continue;
            const btTransform& t = all[i]->getWorldTransform();
            btTransform& last = last_[it->second];
            if (t == last) continue;
            last = t;
            moves.push_back({it->second, t});
        }
        std::vector<size_t> gone;
        if (alive.size() != index_.size()) {
            std::sort(alive.begin(), alive.end());
            for (auto it = index_.begin(); it != index_.end();)
                if (!std::binary_search(alive.begin(), alive.end(), it->first)) {
                    gone.push_back(it->second);
                    it = index_.erase(it);
                } else {
                    ++it;
                }
        }
        const double c0 = CpuSeconds();
        for (size_t i : gone) world_.removeRigidBody(objects_[i].get());
        crowd_->update(dt, nullptr);
        for (const auto& [i, t] : moves) {
            btRigidBody& o = *objects_[i];
            o.setWorldTransform(t);
            o.setInterpolationWorldTransform(t);
            world_.updateSingleAabb(&o);
        }
        world_.stepSimulation(dt, 0);
        int points = 0;
        for (int k = 0; k < dispatcher_.getNumManifolds(); ++k)
            points += dispatcher_.getManifoldByIndexInternal(k)->getNumContacts();
        benchmark::DoNotOptimize(points);
        for (const RayQuery& q : rays) {
            Ray cb(q);
            world_.rayTest(cv::phys::ToBt(q.from), cv::phys::ToBt(q.to), cb);
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
        const double cpu = CpuSeconds() - c0;
        for (size_t i : gone) objects_[i].reset();
        ++frames_;
        rays_ += double(rays.size());
        moves_ += double(moves.size());
        return cpu;
    }
    // Per frame: rays cast, objects moved; and the objects and agents copied.
    double RaysPerFrame() const { return frames_ ? rays_ / frames_ : 0; }
    double MovesPerFrame() const { return frames_ ? moves_ / frames_ : 0; }
    size_t objects() const { return objects_.size(); }
    int agents() const {
        int n = 0;
        for (int i = 0; i < crowd_->getAgentCount(); ++i) n += crowd_->getAgent(i)->active;
        return n;
    }

  private:
    // A ray that sees what the engine's query would: the filter's layers, triggers if asked.
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        cv::phys::QueryFilter filter;
        bool all;
        explicit Ray(const RayQuery& q)
            : ClosestRayResultCallback(cv::phys::ToBt(q.from), cv::phys::ToBt(q.to)),
              filter(q.filter),
              all(q.all) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            if ((o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
                !filter.hitTriggers)
                return false;
            const int layer = cv::phys::BulletWorld::NativeLayer(o);
            return layer >= 0 && filter.mask.Contains(layer);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            return all ? btScalar(1) : f;  // asked for all: the ray goes on past each hit
        }
    };

    void CopyCrowd() {
        dtCrowd& engine = *nav_.crowd;
        crowd_.reset(dtAllocCrowd());
        crowd_->init(engine.getAgentCount(), navSettings_.agentRadius * 2.0f, nav_.mesh.get());
        for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
            *crowd_->getEditableFilter(i) = *engine.getFilter(i);
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
            crowd_->setObstacleAvoidanceParams(i, engine.getObstacleAvoidanceParams(i));
        for (int i = 0; i < engine.getAgentCount(); ++i) {
            const dtCrowdAgent* ag = engine.getAgent(i);
            if (!ag->active) continue;
            const int idx = crowd_->addAgent(ag->npos, &ag->params);
            if (idx >= 0 && ag->targetRef)
                crowd_->requestMoveTarget(idx, ag->targetRef, ag->targetPos);
        }
    }

    void CopyBullet() {
        world_.getPairCache()->setOverlapFilterCallback(
            engine_->getPairCache()->getOverlapFilterCallback());
        world_.setForceUpdateAllAabbs(false);
        world_.setGravity(engine_->getGravity());
        const btCollisionObjectArray& all = engine_->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            const btRigidBody* src = btRigidBody::upcast(all[i]);
            if (!src) continue;
            const btScalar mass = src->getInvMass() > 0 ? 1 / src->getInvMass() : 0;
            btRigidBody::btRigidBodyConstructionInfo info(
                mass, nullptr, const_cast<btCollisionShape*>(src->getCollisionShape()),
                src->getLocalInertia());
            info.m_friction = src->getFriction();
            info.m_restitution = src->getRestitution();
            info.m_linearDamping = src->getLinearDamping();
            info.m_angularDamping = src->getAngularDamping();
            info.m_startWorldTransform = src->getWorldTransform();
            auto o = std::make_unique<btRigidBody>(info);
            o->setCollisionFlags(src->getCollisionFlags());
            o->setUserIndex(src->getUserIndex());
            o->setUserIndex2(src->getUserIndex2());
            o->setUserIndex3(src->getUserIndex3());
            o->setUserPointer(src->getUserPointer());
            o->setLinearFactor(src->getLinearFactor());
            o->setAngularFactor(src->getAngularFactor());
            o->setLinearVelocity(src->getLinearVelocity());
            o->setAngularVelocity(src->getAngularVelocity());
            o->setInterpolationWorldTransform(src->getInterpolationWorldTransform());
            const btBroadphaseProxy* proxy = src->getBroadphaseHandle();
            world_.addRigidBody(o.get(), proxy->m_collisionFilterGroup,
                                proxy->m_collisionFilterMask);
            o->setGravity(src->getGravity());
            o->forceActivationState(src->getActivationState());
            index_[all[i]] = objects_.size();
            last_.push_back(src->getWorldTransform());
            objects_.push_back(std::move(o));
        }
    }

    cv::NavMeshCore::Impl& nav_;
    const cv::NavMeshSettings& navSettings_;
    btDiscreteDynamicsWorld* engine_;
    cv::nav::DtPtr<dtCrowd> crowd_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btRigidBody>> objects_;
    std::unordered_map<const btCollisionObject*, size_t> index_;
    std::vector<btTransform> last_;
    double frames_ = 0, rays_ = 0, moves_ = 0;
};

// Frames 2.5 s after a wave of range(0) spawned with the live cap at range(1) and range(2) turrets
// placed: the peak the game allows is 100 with a cap of 50 (51 live, 49 held back) and three
// turrets. Then as many frames again, each followed by the bare libraries doing its work
// (BareLibraries), timed apart: engine / bare is taken from those.
void BM_PeakFrame(benchmark::State& state) {
    game::MonsterSource::liveCap = static_cast<size_t>(state.range(1));
    LevelRun run(true, static_cast<int>(state.range(0)));
    run.PlaceTurrets(static_cast<int>(state.range(2)));
    run.Run(2.5f);
    long live = 0, frames = 0;
    const double c0 = CpuSeconds();
    for (auto _ : state) {
        run.world->Step(kDt);
        live += static_cast<long>(game::MonsterSource::_Monsters.size());
        ++frames;
    }
    const double frameUs = (CpuSeconds() - c0) / double(frames) * 1e6;
    // The next frames again, each followed by the bare libraries doing its work. They share
    // the caches, so the ratio comes from these frames alone.
    BareLibraries bare(*run.world);
    cv::phys::BulletWorld& bullet = run.world->GetSystem<cv::PhysicsSystem>()->bullet();
    std::vector<BareLibraries::RayQuery> rays;
    double engineCpu = 0, bareCpu = 0;
    for (long f = 0; f < frames; ++f) {
        bullet.SetRayLog(&rays);
        const double e0 = CpuSeconds();
        run.world->Step(kDt);
        engineCpu += CpuSeconds() - e0;
        bullet.SetRayLog(nullptr);
        bareCpu += bare.Follow(rays, kDt);
        rays.clear();
    }
    const double liveAvg = double(live) / double(frames);
    state.counters["live"] = liveAvg;
    state.counters["held"] = double(game::MonsterSource::_HidMonsters.size());
    state.counters["cpu_us_per_live"] = liveAvg > 0 ? frameUs / liveAvg : 0;
    state.counters["cpu_us"] = frameUs;
    state.counters["beside_cpu_us"] = engineCpu / double(frames) * 1e6;
    state.counters["bare_cpu_us"] = bareCpu / double(frames) * 1e6;
    state.counters["engine_over_bare"] = engineCpu / bareCpu;
    state.counters["rays"] = bare.RaysPerFrame();
    state.counters["moved"] = bare.MovesPerFrame();
    state.counters["bullet_objects"] = double(bare.objects());
    state.counters["agents"] = bare.agents();
}
BENCHMARK(BM_PeakFrame)
    ->Args({100, 50, 0})
    ->Args({100, 50, 3})
    ->Args({200, 199, 0})
    ->Args({500, 499, 0})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
