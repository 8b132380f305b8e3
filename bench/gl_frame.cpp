// One drawn frame through the GL backend (hidden 1280 x 720 window, Mesa's
// software rasteriser under Xvfb): the shipped Level02 idle and with 50
// monsters on screen, as the game draws and shows it; N lit, fogged boxes with
// a shadow map; N HUD labels. The box and label frames read the picture back so
// the GPU work is counted. Skipped when no window can be opened. Figures are
// printed, never asserted: compare them as ratios within one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/platform/desktop_app.h"
#include "engine/platform/game_world.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/ui/gui.h"
#include "game/level/monster_source.h"
#include "game/register_game_types.h"
#include "sdk/ads/ads.h"
#include "sdk/ads/local_ads.h"

namespace fs = std::filesystem;

namespace {

using namespace cv;

// The reading is absolute, so callers take two and subtract. The clock id picks whose time counts:
// the calling thread's alone, or that of every thread in the process.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Per monster count: median wall and mean CPU milliseconds per frame, draw calls.
struct LevelFigures {
    double wallMs = 0, processMs = 0, mainMs = 0, draws = 0;
    double shownMs = 0, hiddenMs = 0;  // the monsters drawn / not, frames interleaved
};

// Takes its own copy, so sorting leaves the caller's frame order alone. An even count yields the
// upper of the two middle values: 150 samples give index 75, the 76th smallest. An empty list
// gives 0, which main treats as "no figure".
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
// Keyed by monster count and kept for the life of the process, so main can set one run against
// another after the benchmarks have finished. A repeated run of the same count overwrites its
// entry.
std::map<int, LevelFigures>& LevelResults() {
    static std::map<int, LevelFigures> r;
    return r;
}

// Level02 as the game runs it in a window (fixed frame time 0.02 s). range(0) 0: the level
// as loaded, its start menu up, no monster (the idle level). N: the start tapped, a one-wave
// schedule of N, and once the wave is out its monsters are moved onto a grid in front of the
// player, where they walk on. Counters per frame: draw calls, triangles, culled mesh draws,
// monsters on screen, CPU milliseconds of this thread and of the whole process (Mesa's
// rasteriser threads do most of the drawing).
void BM_GlLevelFrame(benchmark::State& state) {
    constexpr float kDt = 0.02f;
    const int monsters = int(state.range(0));
    // The process id keeps two benchmarks running at once out of each other's store; the removal
    // below clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("cv_gl_frame_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Resources::SetRoot(CV_DEFAULT_ASSETS);
    Prefs::Open(dir / "prefs.json");
    Prefs::DeleteAll();
    Prefs::SetInt("Level", 1);
    Prefs::SetInt("Weapon00", 1);
    Prefs::SetInt("Weapon01", 1);
    std::string err;
    DesktopOptions opts;
    // Vsync is off because a buffer swap could otherwise wait for the display, and the wall times
    // would measure that wait.
    opts.window = {.width = 1280, .height = 720, .hidden = true, .vsync = false};
    opts.maxFps = 0;
    auto desktop = DesktopApp::Open(opts, &err);
    if (!desktop) {
        state.SkipWithError(("no GL window: " + err).c_str());
        return;
    }
    {
        // Lives in an inner block so that the world, and the render backend handed to it, are gone
        // before desktop.reset() closes the window they draw to.
        World world({.seed = 3, .fixedDelta = kDt});
        GameServices services;
        services.render = desktop->CreateRenderBackend();
        services.platform = [](World& w) {
            w.AddSystem<sdk::AdsSystem>(
                std::make_unique<sdk::LocalAds>(sdk::AdsSettings::FromSettings().local, 3));
        };
        AddGameServices(world, std::move(services));
        auto& input = *world.GetSystem<InputSystem>();
        desktop->AttachInput(input);
        if (monsters > 0) {
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the script is complete on disk before AddScript is given its path.
            std::ofstream(dir / "tap.jsonl") << "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n";
            input.AddScript(dir / "tap.jsonl");
        }
        SceneManager::SetDeterministicAsync(true);
        SceneManager::LoadScene(2);
        // Works off the load now instead of in the first frame, so the monster source can be found
        // and its schedule replaced before any step runs.
        world.GetSystem<SceneSystem>()->ProcessPending();
        if (auto* src = world.FindObjectOfType<game::MonsterSource>())
            src->SceneSet = game::Schedule{std::to_string(monsters)};
        // One whole frame as the window sees it, with the step between begin and end. Warm-up,
        // timed loop and the shown/hidden blocks share it, so their times are comparable.
        auto frame = [&] {
            desktop->BeginFrame();
            world.Step(kDt);
            desktop->EndFrame();
        };
        // 60 frames of 0.02 s are 1.2 s of game time, well past the tap at 0.5 s.
        for (int i = 0; i < 60; ++i) frame();
        // Waits for the wave for at most 100 more frames (2 s), so a wave that never reaches the
        // full count cannot hang the run. With 0 monsters the condition is false at once.
        for (int i = 0; i < 100 && game::MonsterSource::_Monsters.size() < size_t(monsters); ++i)
            frame();
        Camera* cam = Camera::main();
        GameObject* player = GameObject::FindWithTag("Player");
        if (monsters > 0 && cam && player) {
            // The view direction is flattened so the grid lies level with the player, and
            // normalised again because dropping y shortens it; otherwise the distances below would
            // shrink with the camera's tilt.
            Vec3 ahead = cam->transform()->forward();
            ahead.y = 0;
            ahead = ahead.Normalized();
            const Vec3 side = Vec3::Cross(Vec3::Up(), ahead);
            const Vec3 centre = player->transform()->position() + ahead * 9.0f;
            int n = 0;
            // Rows of ten, 1.6 apart, centred for 50 monsters. The first lands 7.2 to one side and
            // 3.2 nearer than the centre, number 49 at 7.2 to the other side and 3.2 beyond it.
            // Empty entries are skipped without using up a cell.
            for (const auto& m : game::MonsterSource::_Monsters) {
                if (!m) continue;
                const Vec3 at = centre + side * (float(n % 10) - 4.5f) * 1.6f +
                                ahead * (float(n / 10) - 2.0f) * 1.6f;
                if (auto* agent = m->GetComponent<NavMeshAgent>()) agent->Warp(at);
                ++n;
            }
        }
        // Untimed frames after the jump, so the cost of moving everyone at once stays out of the
        // figures.
        for (int i = 0; i < 10; ++i) frame();

        const RenderSystem& render = *world.GetSystem<RenderSystem>();
        double draws = 0, triangles = 0, culled = 0, onScreen = 0;
        long frames = 0;
        std::vector<double> wall;  // ms per frame
        // Both CPU clocks run across the whole loop, so they include the bookkeeping between
        // PauseTiming and ResumeTiming; the wall samples cover frame() alone.
        const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            wall.push_back(MsSince(t0));
            state.PauseTiming();
            const RenderStats s = render.lastStats();
            draws += double(s.drawCalls);
            triangles += double(s.triangles);
            culled += double(s.culled);
            for (const auto& m : game::MonsterSource::_Monsters) {
                if (!m || !cam) continue;
                // Tests a point one unit above the monster's origin. The z check is needed because
                // a point behind the camera can also project into the 0 to 1 range. Monsters
                // hidden behind something still count.
                const Vec3 v = cam->WorldToViewportPoint(m->transform()->position() + Vec3::Up());
                onScreen += v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
            }
            ++frames;
            state.ResumeTiming();
        }
        // Medians: other work on a shared machine stretches some frames a lot.
        const double wallMs = Median(wall);
        const double n = double(frames);
        LevelFigures& r = LevelResults()[monsters];
        // Fills the first four fields in declaration order, so reordering LevelFigures would mix
        // them up. The shown and hidden medians fall back to 0 and are set below only when there
        // are monsters.
        r = {wallMs, (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / n,
             (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1e3 / n, draws / n};
        state.counters["draws"] = r.draws;
        state.counters["triangles"] = triangles / n;
        state.counters["culled"] = culled / n;
        state.counters["on_screen"] = onScreen / n;
        if (monsters > 0) {
            // The same world in blocks of five frames with the monsters' renderers off and
            // on: the load of a shared machine drifts, so the two are measured side by side.
            std::vector<Renderer*> parts;
            // Collects only renderers that are enabled now, so switching them back on does not
            // reveal parts the game itself had turned off.
            for (const auto& m : game::MonsterSource::_Monsters)
                if (m)
                    for (Renderer* p : m->GetComponentsInChildren<Renderer>())
                        if (p->enabled()) parts.push_back(p);
            std::vector<double> shown, hidden;
            // Even blocks hide, odd blocks show: 15 blocks of five frames, 75 samples, for each
            // side. The last block, 29, is a shown one, so the renderers end up enabled.
            for (int block = 0; block < 30; ++block) {
                const bool show = block % 2 == 1;
                for (Renderer* p : parts) p->SetEnabled(show);
                for (int i = 0; i < 5; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    frame();
                    (show ? shown : hidden).push_back(MsSince(t0));
                }
            }
            r.shownMs = Median(shown);
            r.hiddenMs = Median(hidden);
            state.counters["wall_ms_hidden"] = r.hiddenMs;
            state.counters["wall_ms_shown"] = r.shownMs;
        }
        state.counters["wall_ms_median"] = r.wallMs;
        state.counters["cpu_ms_main"] = r.mainMs;
        state.counters["cpu_ms_process"] = r.processMs;
    }
    desktop.reset();
    // The monster list is static and outlives the world, so it is emptied by hand before the next
    // run.
    game::MonsterSource::_Monsters.clear();
    SceneManager::SetDeterministicAsync(false);
    // Closed before the directory that holds its file is removed.
    Prefs::Close();
    fs::remove_all(dir);
}
// A fixed count makes both cases cover the same 3 s of game time (150 frames of 0.02 s), and
// spares the library's trial runs, each of which would load the level again.
BENCHMARK(BM_GlLevelFrame)->Arg(0)->Arg(50)->Iterations(150)->Unit(benchmark::kMillisecond);

struct Gl {
    // Declared before the device so that it is destroyed after it: the GL context must still exist
    // while the device goes.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlDevice> device;
    // On failure the benchmark is already marked as skipped and device stays null, so the caller
    // must return without touching it.
    bool Open(benchmark::State& state) {
        std::string err;
        window = Window::Open({.width = 1280, .height = 720, .hidden = true, .vsync = false}, &err);
        if (!window) {
            state.SkipWithError(("no GL window: " + err).c_str());
            return false;
        }
        device = std::make_unique<GlDevice>();
        Screen::SetResolution(1280, 720);
        return true;
    }
};

void BM_GlSceneFrame(benchmark::State& state) {
    // Declared outside the block below, since the backend inside the world refers to this device
    // and has to go first.
    Gl gl;
    if (!gl.Open(state)) return;
    {
        World world;
        world.AddSystem<RenderSystem>(std::make_unique<GlRenderBackend>(*gl.device));
        RenderSettings::fog = true;
        GameObject* cam = world.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 12, -30});
        cam->transform()->SetRotation(Quat::Euler(25, 0, 0));
        cam->AddComponent<Camera>();
        world.CreateObject("Sun")->AddComponent<Light>()->transform()->SetRotation(
            Quat::Euler(50, 30, 0));
        GameObject* lc = world.CreateObject("LightCamera");
        lc->transform()->SetPosition({0, 40, 0});
        lc->transform()->SetRotation(Quat::Euler(90, 0, 0));
        auto* light = lc->AddComponent<Camera>();
        light->orthographic = true;
        light->orthographicSize = 40;
        light->depth = -1;
        light->targetTexture =
            std::make_shared<RenderTexture>(1024, 1024, 0, RenderTextureFormat::Depth);
        light->SetReplacementShader(Shader::Find("Cindervault/ShadowCaster"), "");
        // Computed once, so it must come after the light camera's pose, size and target are set;
        // moving that camera later would need the matrix set again.
        Shader::SetGlobalMatrix("_GlobalShadowMatrix",
                                light->projectionMatrix() * light->worldToCameraMatrix());
        Shader::SetGlobalTexture("_GlobalShadowMapTexture", light->targetTexture);
        const int n = int(state.range(0));
        for (int i = 0; i < n; ++i) {
            GameObject* b = world.CreateObject("Box");
            // Rows of 20, 3 apart, by integer division: box 25 sits at x = (5 - 10) * 3 = -15, z =
            // 3.
            b->transform()->SetPosition({float(i % 20 - 10) * 3, 1, float(i / 20) * 3});
            b->AddComponent<MeshFilter>()->mesh =
                Mesh::Primitive(i % 2 ? PrimitiveType::Box : PrimitiveType::Capsule);
            b->AddComponent<MeshRenderer>()->color = {0.8f, 0.4f, 0.3f, 1};
        }
        for (auto _ : state) {
            world.Step(1.0f / 60);
            benchmark::DoNotOptimize(gl.device->ReadScreen());
        }
        // Counts boxes, not frames, so the runs with 50 and 400 can be compared by their cost per
        // box.
        state.SetItemsProcessed(state.iterations() * n);
    }
    // The shader globals and the fog flag are static, not part of the world, and would otherwise
    // carry over into the next benchmark.
    Shader::ClearGlobals();
    RenderSettings::Reset();
}
BENCHMARK(BM_GlSceneFrame)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_GlHudLabels(benchmark::State& state) {
    Gl gl;
    if (!gl.Open(state)) return;
    {
        World world;
        auto backend = std::make_unique<GlRenderBackend>(*gl.device);
        // The pass keeps a plain pointer to the backend, while the overlay's lambda inside the
        // backend shares ownership of the pass. Moving the unique_ptr below does not move the
        // backend itself, so the pointer stays good.
        auto ui = std::make_shared<GlUiPass>(backend.get());
        backend->AddOverlay([ui](GlHud& hud, int w, int h) { ui->Draw(hud, w, h); });
        world.AddSystem<RenderSystem>(std::move(backend));
        const int n = int(state.range(0));
        for (auto _ : state) {
            // Labels are issued afresh in each iteration, and before the step, which draws them
            // through the overlay.
            GUI::BeginFrame();
            // Ten columns of 120 x 30 cells: label 23 goes to x 360, y 60. Even 200 labels take
            // 1200 x 600 and stay inside the window.
            for (int i = 0; i < n; ++i)
                GUI::Label({float(i % 10) * 120, float(i / 10) * 30, 120, 30}, "FPS:59.94",
                           {.fontSize = 20});
            world.Step(1.0f / 60);
            benchmark::DoNotOptimize(gl.device->ReadScreen());
        }
        state.SetItemsProcessed(state.iterations() * n);
    }
    // Starts an empty GUI frame so the last iteration's labels are not left behind.
    GUI::BeginFrame();
}
BENCHMARK(BM_GlHudLabels)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& r = LevelResults();
    // A command-line filter or a skipped run can leave either entry out, and at() would throw on a
    // missing one. The checks above zero guard the divisions.
    if (r.count(0) && r.count(50) && r.at(0).wallMs > 0 && r.at(0).processMs > 0)
        std::printf(
            "Level02, 50 monsters on screen vs idle: frame %.2fx (median wall), %.2fx (process "
            "CPU); %.0f draw calls\n",
            r.at(50).wallMs / r.at(0).wallMs, r.at(50).processMs / r.at(0).processMs,
            r.at(50).draws);
    // hiddenMs is nonzero only if the interleaved blocks ran, so this ratio needs the 50-monster
    // run but not the idle one.
    if (r.count(50) && r.at(50).hiddenMs > 0)
        std::printf("Level02, 50 monsters drawn vs not drawn, frames interleaved: %.2fx\n",
                    r.at(50).shownMs / r.at(50).hiddenMs);
    return 0;
}
