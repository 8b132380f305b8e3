// Frames of the shipped Level02, headless, as the game runs it: the idle frame (the start
// menu up, no monster yet) and frames while the stage runs with its monsters walking; then
// the level with a one-wave schedule of 100 monsters (51 live, 49 held back): its spawn
// frame and its peak frames, and the live cap lifted to 200 and 500.
// Figures are printed, never asserted; compare them as ratios within one run.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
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

// Frames 2 s after a wave of range(0) spawned with the live cap at range(1): the peak the game
// allows is 100 with a cap of 50 (51 live, 49 held back).
void BM_PeakFrame(benchmark::State& state) {
    game::MonsterSource::liveCap = static_cast<size_t>(state.range(1));
    LevelRun run(true, static_cast<int>(state.range(0)));
    run.Run(2.5f);
    long live = 0, frames = 0;
    const double c0 = CpuSeconds();
    for (auto _ : state) {
        run.world->Step(kDt);
        live += static_cast<long>(game::MonsterSource::_Monsters.size());
        ++frames;
    }
    const double frameUs = (CpuSeconds() - c0) / double(frames) * 1e6;
    const double liveAvg = double(live) / double(frames);
    state.counters["live"] = liveAvg;
    state.counters["held"] = double(game::MonsterSource::_HidMonsters.size());
    state.counters["cpu_us_per_live"] = liveAvg > 0 ? frameUs / liveAvg : 0;
}
BENCHMARK(BM_PeakFrame)
    ->Args({100, 50})
    ->Args({200, 199})
    ->Args({500, 499})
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
