// Navigation cost per frame: agents walking across a 100 m x 100 m level with
// 200 boxes, each given its destination every frame, through the engine (a
// World stepping NavMeshSystem, agents driven by a behaviour component) and on
// a bare DetourCrowd over the same mesh; and the time to build that mesh.
// Single-threaded. Goals are printed at the end, never asserted:
//   engine frame with 51 agents < 1 ms, engine / bare <= 1.3,
//   cost per agent at 500 <= 2 x at 51, navmesh build < 200 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/navigation/detour_vec.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_impl.h"
#include "engine/navigation/nav_mesh_system.h"
#include "game/register_game_types.h"

namespace {

using namespace cv;

constexpr float kDt = 1.0f / 60.0f;
// 120 untimed frames are 2 s of simulated walking, so the timed part starts with agents already
// under way and not with their first path requests.
constexpr int kWarmupFrames = 120;
constexpr int kTimedFrames = 300;
constexpr float kArrived = 1.5f;  // m: turn round this close to the destination

// The static is filled on the first call and shared by the benchmarks here. Seeding just before
// the draws fixes the layout; it resets the global Random state, which Trips seeds again for
// itself, so the order of the two calls does not matter.
const NavMeshBuildInput& Level() {
    static NavMeshBuildInput in = [] {
        NavMeshBuildInput l;
        l.AddQuad(-50, -50, 50, 50);
        Random::InitState(7);
        for (int i = 0; i < 200; ++i) {
            Vec3 size{Random::Range(1.0f, 4.0f), Random::Range(1.0f, 3.0f),
                      Random::Range(1.0f, 4.0f)};
            // Half the height as y puts the underside of the box at y = 0: a box 2 m tall is
            // centred at y = 1.
            Vec3 at{Random::Range(-47.0f, 47.0f), size.y * 0.5f, Random::Range(-47.0f, 47.0f)};
            l.AddBox(at, size, Random::Range(0.0f, 180.0f));
        }
        return l;
    }();
    return in;
}

// Start and goal of each agent: random points on opposite halves of the level,
// the same for the engine and the bare crowd.
struct Trip {
    Vec3 a, b;
};
// Reseeding on each call gives every caller the same list, and a shorter list is the start of a
// longer one: the 51 trips are the first 51 of the 500.
std::vector<Trip> Trips(int n) {
    Random::InitState(11);
    std::vector<Trip> t;
    for (int i = 0; i < n; ++i) {
        // Agent 0 starts at x between -47 and -5 and heads for x between 5 and 47; agent 1 goes
        // the other way. The ends are at least 10 m apart, well over kArrived, so no trip is
        // finished where it starts.
        float side = i % 2 ? 1.0f : -1.0f;
        t.push_back({{side * Random::Range(5.0f, 47.0f), 0, Random::Range(-47.0f, 47.0f)},
                     {-side * Random::Range(5.0f, 47.0f), 0, Random::Range(-47.0f, 47.0f)}});
    }
    return t;
}

// The game side of one agent: heads for one end of its trip, then the other,
// and hands the agent its destination every frame as monsters do.
class Walker : public Component {
    CV_COMPONENT(Walker)
  public:
    // Must be set before the first Update, which uses it without a null check.
    NavMeshAgent* agent = nullptr;
    Trip trip;
    bool toB = true;
    void Update() override {
        Vec3 dest = toB ? trip.b : trip.a;
        Vec3 p = transform()->position();
        // Trip points have y = 0, so the agent's height is dropped and arrival is judged on the
        // ground plane alone.
        if (Vec3::Distance({p.x, 0, p.z}, dest) < kArrived) toB = !toB;
        agent->SetDestination(toB ? trip.b : trip.a);
    }
};
CV_REGISTER(Walker, r) {}

void BM_EngineFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    World world;
    NavMeshSystem& nav = world.AddSystem<NavMeshSystem>();
    if (!nav.Build(Level())) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    for (const Trip& t : Trips(n)) {
        GameObject* go = world.CreateObject("Monster");
        go->transform()->SetPosition(t.a);
        auto* w = go->AddComponent<Walker>();
        w->agent = go->AddComponent<NavMeshAgent>();
        w->trip = t;
    }
    for (int i = 0; i < kWarmupFrames; ++i) world.Step(kDt);
    for (auto _ : state) world.Step(kDt);
    // Iterations times n, divided by the time and inverted: seconds per agent and frame. With 51
    // agents, 300 frames in 0.15 s give 0.15 / 15300, about 9.8 us.
    state.counters["per_agent"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BareCrowd(benchmark::State& state) {
    const int n = int(state.range(0));
    // Must outlive the crowd, which keeps a raw pointer to its mesh; being declared first, it is
    // destroyed last.
    NavMeshCore core;  // only for its mesh and query
    if (!core.Build(Level(), NavMeshSettings{})) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    NavMeshCore::Impl& m = core.impl();
    nav::DtPtr<dtCrowd> crowd(dtAllocCrowd());
    // maxAgents has to cover the largest run, 500, because addAgent returns -1 when no slot is
    // free.
    crowd->init(NavMeshSettings{}.maxAgents, NavMeshSettings{}.agentRadius * 2, m.mesh.get());
    crowd->getEditableFilter(0)->setIncludeFlags(nav::kWalkFlag);
    crowd->setObstacleAvoidanceParams(0, m.crowd->getObstacleAvoidanceParams(0));
    const dtCrowdAgentParams params = m.ToDetour(NavMeshCore::AgentParams{});
    // Half extents of the search box: 1 m to each side and 2 m up and down from the point.
    const float ext[3] = {1, 2, 1};

    struct Bare {
        int idx;
        Trip trip;
        bool toB = true;
    };
    std::vector<Bare> agents;
    for (const Trip& t : Trips(n)) {
        dtPolyRef ref = 0;
        float at[3];
        m.query->findNearestPoly(nav::Ptr(t.a), ext, &m.filter, &ref, at);
        agents.push_back({crowd->addAgent(at, &params), t});
    }
    std::vector<Vec3> positions(agents.size());
    auto frame = [&] {
        for (Bare& b : agents) {
            const dtCrowdAgent* ag = crowd->getAgent(b.idx);
            Vec3 dest = b.toB ? b.trip.b : b.trip.a;
            bool turn = Vec3::Distance({ag->npos[0], 0, ag->npos[2]}, dest) < kArrived;
            if (turn) b.toB = !b.toB;
            // A fresh agent has no target, so it gets one on its first frame; after that a turn
            // brings the next request. Walker hands over its destination every frame, so engine /
            // bare includes the cost of those repeated calls.
            if (turn || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                Vec3 d = b.toB ? b.trip.b : b.trip.a;
                dtPolyRef ref = 0;
                float at[3];
                m.query->findNearestPoly(nav::Ptr(d), ext, &m.filter, &ref, at);
                crowd->requestMoveTarget(b.idx, ref, at);
            }
        }
        crowd->update(kDt, nullptr);
        for (size_t i = 0; i < agents.size(); ++i)
            positions[i] = nav::ToVec3(crowd->getAgent(agents[i].idx)->npos);
        benchmark::DoNotOptimize(positions.data());
    };
    for (int i = 0; i < kWarmupFrames; ++i) frame();
    for (auto _ : state) frame();
    state.counters["per_agent"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NavMeshBuild(benchmark::State& state) {
    NavMeshCore core;
    for (auto _ : state) {
        bool ok = core.Build(Level(), NavMeshSettings{});
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polys"] = core.polyCount();
    state.counters["tiles"] = core.tileCount();
}

void BM_NavMeshLoadFromCache(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "cv_nav_bench_cache";
    // Clearing the directory makes the untimed BuildCached below start without stored data and
    // fill the cache, so the timed calls can load from it.
    fs::remove_all(dir);
    NavMeshCore core;
    core.BuildCached(Level(), NavMeshSettings{}, dir);
    bool cached = false;
    for (auto _ : state) core.BuildCached(Level(), NavMeshSettings{}, dir, &cached);
    if (!cached) state.SkipWithError("the cache was not used");
    fs::remove_all(dir);
}

BENCHMARK(BM_EngineFrame)
    ->Arg(51)
    ->Arg(200)
    ->Arg(500)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCrowd)
    ->Arg(51)
    ->Arg(200)
    ->Arg(500)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavMeshBuild)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavMeshLoadFromCache)->Iterations(5)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration (microseconds) for the summary. With
// --benchmark_repetitions the median stands for the run: the other aggregates
// (mean, stddev, cv) are not times of a frame.
class Summary : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> us;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // Single runs pass through as well, and later reports of the same name overwrite
            // earlier ones, so the median replaces them when runs are repeated.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            // Time per iteration in the unit the benchmark was registered with; the switch brings
            // it to microseconds, so 150 ms is stored as 150000.
            double t = r.GetAdjustedRealTime();
            switch (r.time_unit) {
                case benchmark::kNanosecond:
                    t *= 1e-3;
                    break;
                case benchmark::kMillisecond:
                    t *= 1e3;
                    break;
                case benchmark::kSecond:
                    t *= 1e6;
                    break;
                default:
                    break;
            }
            // function_name and args alone form the key, for example "BM_EngineFrame/51"; the
            // fixed iteration count sits in another part of run_name and would break the lookups
            // in main.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            us[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // A run that was filtered out or failed gives NAN, which carries through the divisions in main
    // and prints as nan instead of a false figure.
    double Get(const std::string& k) const {
        auto it = us.find(k);
        return it == us.end() ? NAN : it->second;
    }
};

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Summary rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchmark::Shutdown();

    auto frame = [&](int n) { return rep.Get("BM_EngineFrame/" + std::to_string(n)); };
    auto bare = [&](int n) { return rep.Get("BM_BareCrowd/" + std::to_string(n)); };
    std::printf("\nnavigation summary (goals are printed, not asserted)\n");
    std::printf("  agents  engine us/frame  us/agent   bare us/frame  engine/bare\n");
    for (int n : {51, 200, 500})
        std::printf("  %6d  %15.1f  %8.2f   %13.1f  %10.2fx\n", n, frame(n), frame(n) / n, bare(n),
                    frame(n) / bare(n));
    std::printf("  engine frame, 51 agents:     %8.1f us   (goal < 1000 us)\n", frame(51));
    std::printf("  overhead over bare crowd:    %8.2fx     (goal <= 1.3x)\n", frame(51) / bare(51));
    // Both sides are per agent: 6000 us at 500 is 12, 510 us at 51 is 10, so the ratio would be
    // 1.20x.
    std::printf("  us/agent at 500 / at 51:     %8.2fx     (goal <= 2x)\n",
                (frame(500) / 500) / (frame(51) / 51));
    std::printf("  navmesh build, 200 boxes:    %8.1f ms   (goal < 200 ms)\n",
                rep.Get("BM_NavMeshBuild") / 1000);
    std::printf("  navmesh load from the cache: %8.1f ms\n",
                rep.Get("BM_NavMeshLoadFromCache") / 1000);
    return 0;
}
