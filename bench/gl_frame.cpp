// One drawn frame through the GL backend (hidden 1280 x 720 window, Mesa's
// software rasteriser under Xvfb): N lit, fogged boxes with a shadow map, or
// N HUD labels. Each frame reads the picture back so the GPU work is counted.
// Skipped when no window can be opened.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/platform/window.h"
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
#include "game/register_game_types.h"

namespace {

using namespace cv;

struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlDevice> device;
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
        Shader::SetGlobalMatrix("_GlobalShadowMatrix",
                                light->projectionMatrix() * light->worldToCameraMatrix());
        Shader::SetGlobalTexture("_GlobalShadowMapTexture", light->targetTexture);
        const int n = int(state.range(0));
        for (int i = 0; i < n; ++i) {
            GameObject* b = world.CreateObject("Box");
            b->transform()->SetPosition({float(i % 20 - 10) * 3, 1, float(i / 20) * 3});
            b->AddComponent<MeshFilter>()->mesh =
                Mesh::Primitive(i % 2 ? PrimitiveType::Box : PrimitiveType::Capsule);
            b->AddComponent<MeshRenderer>()->color = {0.8f, 0.4f, 0.3f, 1};
        }
        for (auto _ : state) {
            world.Step(1.0f / 60);
            benchmark::DoNotOptimize(gl.device->ReadScreen());
        }
        state.SetItemsProcessed(state.iterations() * n);
    }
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
        auto ui = std::make_shared<GlUiPass>(backend.get());
        backend->AddOverlay([ui](GlHud& hud, int w, int h) { ui->Draw(hud, w, h); });
        world.AddSystem<RenderSystem>(std::move(backend));
        const int n = int(state.range(0));
        for (auto _ : state) {
            GUI::BeginFrame();
            for (int i = 0; i < n; ++i)
                GUI::Label({float(i % 10) * 120, float(i / 10) * 30, 120, 30}, "FPS:59.94",
                           {.fontSize = 20});
            world.Step(1.0f / 60);
            benchmark::DoNotOptimize(gl.device->ReadScreen());
        }
        state.SetItemsProcessed(state.iterations() * n);
    }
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
    return 0;
}
