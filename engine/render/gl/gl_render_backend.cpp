#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/procedural_pose.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace cv {

namespace {

// GPU copies nobody drew for this many frames are freed.
constexpr uint64_t kEvictAfterFrames = 600;

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float FloatOr(const Material* m, std::string_view name, float fallback) {
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}

// How far, in pixels, a coarser stand-in for a round mesh may stray from the
// shape: on screen half a pixel, so an outline moves by less than that; in a
// shadow map a texel, as the shadow test blurs over neighbouring texels.
constexpr float kScreenTolerance = 0.5f;
constexpr float kShadowTolerance = 1.0f;

// Pixels that one mesh unit covers, at most, where the mesh's bounds come
// nearest the camera of `p`; infinite when they reach its plane.
float PixelsPerUnit(const CameraPass& p, const Mat4& model, const Mesh& mesh) {
    const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    float scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.Length());
    const Vec3 centre = model.MultiplyPoint3x4((lo + hi) * 0.5f);
    const Vec4 at = p.view * Vec4{centre.x, centre.y, centre.z, 1};
    const Vec4 clip = p.projection * at;
    // w grows with the distance along the view axis under a perspective and
    // stays put under an orthographic projection.
    const float radius = (hi - lo).Length() * 0.5f * scale;
    const float nearW = clip.w - radius * std::abs(p.projection.at(3, 2));
    if (!(nearW > 1e-4f)) return std::numeric_limits<float>::infinity();
    const float across = std::max(std::abs(p.projection.at(0, 0)) * p.pixelRect.width,
                                  std::abs(p.projection.at(1, 1)) * p.pixelRect.height) *
                         0.5f;
    return scale * across / nearW;
}

bool IsUnlit(const Material* m) {
    const Shader* s = m ? m->shader() : nullptr;
    return s && s->name().find("Unlit") != std::string::npos;
}

}  // namespace

struct GlRenderBackend::Target {
    std::unique_ptr<GlTarget> gl;
    uint64_t lastUsed = 0;
};

GlRenderBackend::GlRenderBackend(GlDevice& device) : device_(device) {}

GlRenderBackend::~GlRenderBackend() = default;

int GlRenderBackend::AddOverlay(Overlay o) {
    int id = nextOverlay_++;
    overlays_.push_back({id, std::move(o)});
    return id;
}

void GlRenderBackend::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](auto& p) { return p.first == id; });
}

const GlTarget* GlRenderBackend::TargetOf(const RenderTexture& t) const {
    auto it = targets_.find(t.id());
    return it == targets_.end() ? nullptr : it->second->gl.get();
}

GlTarget& GlRenderBackend::TargetFor(const RenderTexture& t) {
    auto& slot = targets_[t.id()];
    if (!slot) slot = std::make_unique<Target>();
    GlTarget::Kind kind =
        t.format() == RenderTextureFormat::Depth ? GlTarget::Kind::Depth : GlTarget::Kind::Color;
    if (!slot->gl || slot->gl->width() != t.width() || slot->gl->height() != t.height() ||
        slot->gl->kind() != kind)
        slot->gl = std::make_unique<GlTarget>(t.width(), t.height(), kind,
                                              t.filterMode() != FilterMode::Point);
    slot->lastUsed = frames_;
    return *slot->gl;
}

void GlRenderBackend::Render(const RenderFrame& f) {
    ++frames_;
    const GlDrawCounts before = GlCounts();
    particles_.clear();
    if (World* w = World::currentOrNull()) particles_ = w->FindObjectsOfType<ParticleSystem>();
    PosesFromAnimators();
    GlTarget& screen = device_.BindScreen(f.screenWidth, f.screenHeight);
    glDisable(GL_SCISSOR_TEST);
    GlDevice::Clear(Color::Black());
    // Offscreen passes first, each group in camera order.
    for (const CameraPass& p : f.passes)
        if (p.target) DrawPass(f, p);
    for (const CameraPass& p : f.passes)
        if (!p.target) DrawPass(f, p);

    screen.Bind();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screen.width(), screen.height());
    for (auto& [id, overlay] : overlays_) {
        device_.hud().Begin(screen.width(), screen.height());
        overlay(device_.hud(), screen.width(), screen.height());
        device_.hud().End();
    }
    Evict();
    const GlDrawCounts& after = GlCounts();
    stats_ = {after.drawCalls - before.drawCalls, after.triangles - before.triangles,
              after.culled - before.culled, 0};
}

void GlRenderBackend::DrawPass(const RenderFrame& f, const CameraPass& p) {
    GlTarget* target = p.target ? &TargetFor(*p.target) : device_.screen();
    target->Bind();
    int x0 = std::max(0, int(p.pixelRect.x)), y0 = std::max(0, int(p.pixelRect.y));
    int x1 = std::min(target->width(), int(p.pixelRect.x + p.pixelRect.width + 0.5f));
    int y1 = std::min(target->height(), int(p.pixelRect.y + p.pixelRect.height + 0.5f));
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    bool depthOnly = target->kind() == GlTarget::Kind::Depth;
    Clear(p, depthOnly);

    GlView view{p.view, p.projection};
    const std::vector<GlDrawItem> draws = DrawItemsOf(p, depthOnly);
    if (depthOnly) {
        device_.scene().DrawDepth(view, draws);
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    const GlLighting light = LightingOf(f, p);
    device_.scene().Draw(view, light, draws);

    DrawLinesAndBillboards(p, view, light);
    glDisable(GL_SCISSOR_TEST);
}

// Clears what the camera's flags ask for; a depth target has no colour to clear.
void GlRenderBackend::Clear(const CameraPass& p, bool depthOnly) {
    switch (p.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            if (depthOnly) {
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
            } else {
                GlDevice::Clear(p.background);
            }
            break;
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// The pass's meshes as the device draws them, posed where a skin moved them,
// each in the coarsest version that looks the same at its size in the pass.
std::vector<GlDrawItem> GlRenderBackend::DrawItemsOf(const CameraPass& p, bool depthOnly) {
    const float tolerance = depthOnly || p.replacement ? kShadowTolerance : kScreenTolerance;
    std::vector<GlDrawItem> draws;
    draws.reserve(p.draws.size());
    for (const DrawItem& d : p.draws) {
        if (!d.mesh) continue;
        if (p.replacement && !d.castShadows) continue;  // caster passes draw casters only
        GlDrawItem g;
        g.model = d.localToWorld;
        if (!posed_.empty()) {
            auto it = posed_.find(d.mesh);
            if (it != posed_.end())
                for (const auto& [from, to] : it->second)
                    if (from == d.localToWorld) {
                        g.model = to;
                        break;
                    }
        }
        const Mesh* mesh = d.mesh;
        if (!mesh->coarser().empty())
            mesh = &mesh->ForPixels(PixelsPerUnit(p, g.model, *mesh), tolerance);
        g.mesh = &device_.Mesh(mesh->id(), mesh->vertices(), mesh->normals(), mesh->indices());
        meshUse_[mesh->id()] = frames_;
        g.color = Mul(d.material ? d.material->color() : Color::White(), d.color);
        g.dissolve = FloatOr(d.material, "_Dissolve", 0);
        g.life = FloatOr(d.material, "_GlobelPlayerLife", 1);
        g.receiveShadows = d.receiveShadows;
        g.shading = IsUnlit(d.material) ? GlShading::Unlit : GlShading::Lit;
        if (p.replacement) {
            // The caster shader draws every object alike: white, unlit.
            g.color = Color::White();
            g.shading = GlShading::Unlit;
            g.dissolve = 0;
            g.life = 1;
        }
        draws.push_back(g);
    }
    return draws;
}

// The frame's ambient, fog and sun; the shadow map only for the view onto the screen.
GlLighting GlRenderBackend::LightingOf(const RenderFrame& f, const CameraPass& p) const {
    GlLighting light;
    light.ambient = f.ambient;
    light.fog = f.fog.on;
    light.fogColor = f.fog.color;
    light.fogStart = f.fog.start;
    light.fogEnd = f.fog.end;
    auto sun = std::find_if(f.lights.begin(), f.lights.end(),
                            [](const LightItem& l) { return l.type == LightType::Directional; });
    if (sun != f.lights.end()) {
        light.lightDirection = sun->direction;
        light.lightColor = sun->color;
        light.intensity = sun->intensity;
    } else {
        light.intensity = 0;  // ambient only
    }
    if (f.globals && !p.replacement && !p.target) {
        auto tex = f.globals->textures.find("_GlobalShadowMapTexture");
        auto mat = f.globals->matrices.find("_GlobalShadowMatrix");
        auto* rt = tex != f.globals->textures.end()
                       ? dynamic_cast<const RenderTexture*>(tex->second.get())
                       : nullptr;
        const GlTarget* map = rt ? TargetOf(*rt) : nullptr;
        if (map && map->kind() == GlTarget::Kind::Depth && mat != f.globals->matrices.end()) {
            light.shadowMap = map->texture();
            light.shadowMatrix = mat->second;
        }
    }
    return light;
}

// Lines, particles and billboards, drawn after the meshes.
void GlRenderBackend::DrawLinesAndBillboards(const CameraPass& p, const GlView& view,
                                             const GlLighting& light) {
    std::vector<GlLineItem> lines;
    for (const LineItem& l : p.lines) {
        Color tint = l.material ? l.material->color() : Color::White();
        lines.push_back({l.points, l.loop, l.startWidth, l.endWidth, Mul(l.startColor, tint),
                         Mul(l.endColor, tint)});
    }
    device_.scene().DrawLines(view, light, lines);
    std::vector<GlBillboardItem> bills;
    for (const ParticleSystem* ps : particles_) {
        if (!ps->isActiveAndEnabled() || !p.Draws(ps->gameObject()->layer)) continue;
        for (const ParticleSystem::Particle& q : ps->particles())
            bills.push_back({q.position, q.size, 0, q.color});
    }
    for (const BillboardItem& b : p.billboards) {
        Color tint = b.material ? b.material->color() : Color::White();
        bills.push_back({b.position, b.size, b.rotation, Mul(b.color, tint)});
    }
    device_.scene().DrawBillboards(view, light, bills);
}

void GlRenderBackend::PosesFromAnimators() {
    posed_.clear();
    std::unordered_map<const Animator*, Mat4> poses;
    for (const Renderer* r : Renderer::Active()) {
        auto* mr = dynamic_cast<const MeshRenderer*>(r);
        const MeshFilter* mf = mr ? mr->GetComponent<MeshFilter>() : nullptr;
        if (!mf || !mf->mesh) continue;
        const Animator* a = mr->GetComponentInParent<Animator>();
        if (!a || !a->isActiveAndEnabled()) continue;
        auto it = poses.find(a);
        if (it == poses.end()) {
            // The pose turns about the animated object's own origin.
            Mat4 at = a->transform()->localToWorldMatrix();
            it = poses.emplace(a, at * PoseOf(*a) * at.Inverse()).first;
        }
        if (it->second == Mat4::Identity()) continue;
        Mat4 from = mr->transform()->localToWorldMatrix();
        posed_[mf->mesh.get()].push_back({from, it->second * from});
    }
}

void GlRenderBackend::Evict() {
    if (frames_ % 60 != 0) return;
    for (auto it = meshUse_.begin(); it != meshUse_.end();) {
        if (frames_ - it->second > kEvictAfterFrames) {
            device_.ForgetMesh(it->first);
            it = meshUse_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(targets_,
                  [&](auto& t) { return frames_ - t.second->lastUsed > kEvictAfterFrames; });
}

std::vector<uint8_t> GlRenderBackend::CaptureScreenPng() const {
    return device_.ScreenPng();
}

// A still picture outside the frame (a preview): one pass into its target, read back at once.
std::vector<uint8_t> GlRenderBackend::DrawPicture(const RenderFrame& f, const CameraPass& p) {
    if (!p.target || p.target->format() != RenderTextureFormat::ARGB32) return {};
    // The poses and particles gathered for the last frame belong to the world on screen.
    particles_.clear();
    posed_.clear();
    DrawPass(f, p);
    std::vector<uint8_t> px;
    if (const GlTarget* t = TargetOf(*p.target)) px = t->ReadRgba();
    targets_.erase(p.target->id());  // read once: its GPU copy goes now
    return px;
}

}  // namespace cv
