/*
 * Describes the scene as a RenderFrame and passes it to the backend. OnRender has BuildFrame
 * refill the kept frame_ with settings, lights and one pass per camera, then calls the backend's
 * Render and times both. The fog and ambient light come from RenderSettings, which OnSceneLoaded
 * fills and OnSceneUnload resets.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/ui/gui.h"

namespace cv {

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

// A null argument is replaced by the null backend, so the other methods use backend_ without a
// check.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

int RenderSystem::AddCollector(Collector c) {
    // Ids count up and are not reused, so removing with an old id cannot take out a later
    // collector.
    int id = next_collector_++;
    collectors_.push_back({id, std::move(c)});
    return id;
}

void RenderSystem::RemoveCollector(int id) {
    std::erase_if(collectors_, [id](auto& p) { return p.first == id; });
}

void RenderSystem::OnSceneUnload() {
    RenderSettings::Reset();
}

void RenderSystem::OnSceneLoaded() {
    RenderSettings::Reset();
    Scene scene = SceneManager::GetActiveScene();
    try {
        RenderSettings::ApplySceneSettings(
            scene.settings, LoadContext(Resources::FileOf(scene.path).string(), "/settings"));
    } catch (const LoadError& e) {
        // The fog may already be applied when the ambient section fails, so everything goes back
        // to the defaults together.
        RenderSettings::Reset();
        Log::Error("{}", e.what());
    }
}

void RenderSystem::BuildFrame(RenderFrame& out) const {
    out.frame = Time::frameCount();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    out.fog = {RenderSettings::fog, RenderSettings::fogColor, RenderSettings::fogStartDistance,
               RenderSettings::fogEndDistance};
    out.ambient = RenderSettings::ambientLight;
    out.globals = &Shader::globals();

    out.lights.clear();
    for (const Light* l : Light::Active()) {
        Transform* t = l->transform();
        out.lights.push_back(
            {l->type, t->position(), l->direction(), l->color, l->intensity, l->range, l->shadows});
    }

    std::vector<Camera*> cams = Camera::allCameras();
    // Lower depths draw first, and the stable sort keeps the given order among equals: depths 1,
    // 0, 1 draw as second, first, third.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const GpuConvention conv = backend_->convention();
    // Passes are reused from frame to frame, which keeps their vectors' storage. Each field must
    // therefore be set or cleared below, or the last frame's value would remain.
    out.passes.resize(cams.size());
    for (size_t i = 0; i < cams.size(); ++i) {
        const Camera& c = *cams[i];
        CameraPass& p = out.passes[i];
        p.camera = &c;
        p.view = c.worldToCameraMatrix();
        p.target = c.targetTexture.get();
        // Needs p.target set first, as the conversion depends on whether the pass draws into a
        // texture or to the screen.
        p.projection = GL::ConvertProjection(c.projectionMatrix(), p.target != nullptr, conv);
        p.pixelRect = c.pixelRect();
        p.clearFlags = c.clearFlags;
        p.background = c.backgroundColor;
        p.replacement = c.replacementShader();
        p.replacementTag = c.replacementTag();
        p.cullingMask = static_cast<uint32_t>(c.cullingMask);
        p.draws.clear();
        p.lines.clear();
        p.billboards.clear();
        for (const Renderer* r : Renderer::Active())
            if (p.Draws(r->gameObject()->layer)) r->Collect(p);
        // Unlike the renderers above, collectors run with no layer test; one that should respect
        // the culling mask has to ask p.Draws itself.
        for (const auto& [id, collect] : collectors_) collect(c, p);
    }
}

// The label pass draws what this frame's OnGUI calls collect, so each frame starts empty.
void RenderSystem::OnInput() {
    GUI::BeginFrame();
}

void RenderSystem::OnRender() {
    if (!backend_->wantsFrames()) return;
    const auto start = std::chrono::steady_clock::now();
    BuildFrame(frame_);
    backend_->Render(frame_);
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

RenderStats RenderSystem::lastStats() const {
    RenderStats s = backend_->lastStats();
    s.seconds = seconds_;
    return s;
}

}  // namespace cv
