// Frames of the shipped Level02, headless, as the game runs it: the idle frame (the start
// menu up, no monster yet) and frames while the stage runs with its monsters walking.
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
#include "game/register_game_types.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/local_ads.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 0.02f;

// A world running Level02 from a fresh store; `tapStart` presses the start button at 0.5 s.
struct LevelRun {
    fs::path dir;
    std::unique_ptr<cv::World> world;

    explicit LevelRun(bool tapStart) {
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
    }
    ~LevelRun() {
        world.reset();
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

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
