/*
 * Builds a scene without waking it, photographs it from above and hands back a texture. Get reads
 * the file and hashes its bytes, and returns the cached entry for that path when the hash still
 * matches. Otherwise Draw loads the scene, Gather fills one camera pass and a light list from its
 * object tree, and the camera is fitted to the box around the gathered meshes. The backend's bytes
 * become a Texture2D, and the result is cached even when it is null.
 */
#include "engine/render/scene_picture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace cv {

namespace {

struct Entry {
    uint64_t content = 0;
    // Null records that this content was tried and gave no picture.
    std::shared_ptr<Texture2D> picture;
};

std::map<std::string, Entry, std::less<>>& cache() {
    static std::map<std::string, Entry, std::less<>> c;
    return c;
}
// Goes up only when a picture was really made; clearing the cache leaves it as it is.
int drawn_ = 0;

// FNV-1a over the file's bytes: cheap, and any edit changes it.
uint64_t HashOf(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Enabled renderers and lights on objects that would be active once the scene woke.
void Gather(GameObject* go, CameraPass& pass, std::vector<LightItem>& lights) {
    // Stopping here skips the whole subtree, so testing each object's own switch is enough: its
    // parents have already passed.
    if (!go->activeSelf()) return;
    for (Renderer* r : go->GetComponents<Renderer>())
        if (r->enabled()) r->Collect(pass);
    for (Light* l : go->GetComponents<Light>())
        if (l->enabled()) {
            Transform* t = l->transform();
            lights.push_back({l->type, t->position(), l->direction(), l->color, l->intensity,
                              l->range, LightShadows::None});
        }
    for (Transform* child : go->transform()->children()) Gather(child->gameObject(), pass, lights);
}

std::shared_ptr<Texture2D> Draw(RenderBackend& backend, std::string_view scenePath,
                                const ScenePictureOptions& o) {
    BuiltScene built = SceneLoader::LoadScene(scenePath, /*wake=*/false);
    // These are the limits the Texture constructor applies, so w and h match the target's real
    // size. A request of 0 becomes 1, which keeps the aspect division below valid.
    const int w = std::clamp(o.width, 1, Texture::kMaxSize);
    const int h = std::clamp(o.height, 1, Texture::kMaxSize);
    RenderTexture target(w, h, 24);
    RenderFrame frame;
    frame.screenWidth = Screen::width();
    frame.screenHeight = Screen::height();
    frame.ambient = {0.45f, 0.45f, 0.5f, 1};
    frame.globals = &Shader::globals();
    CameraPass pass;
    pass.target = &target;
    pass.pixelRect = {0, 0, float(w), float(h)};
    pass.background = o.background;
    for (GameObject* root : built.roots) Gather(root, pass, frame.lights);

    const float big = std::numeric_limits<float>::max();
    // The box starts inside out, so the first corner tested replaces both ends.
    Vec3 lo{big, big, big}, hi{-big, -big, -big};
    for (const DrawItem& d : pass.draws)
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose a corner: i = 5 takes the largest x, smallest y and largest z.
            // All eight are needed because a rotated mesh can have its extremes at different
            // corners.
            const Vec3 a = d.mesh->boundsMin(), b = d.mesh->boundsMax();
            const Vec3 p = d.localToWorld.MultiplyPoint3x4(
                {i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    std::shared_ptr<Texture2D> picture;
    if (!pass.draws.empty()) {
        // Looking down on the centre of everything drawn, from beyond it, fitted to its box.
        const Vec3 centre = (lo + hi) * 0.5f;
        // Half the box's diagonal: a 6 x 2 x 3 box gives 7 / 2 = 3.5. The minimum of 0.5 keeps the
        // depth range open for a tiny box.
        const float radius = std::max(0.5f, (hi - lo).Length() * 0.5f);
        const Quat turn = Quat::Euler(o.pitch, 0, 0);
        // From two radii back, the box lies between one and three radii away, inside the near and
        // far planes at 0.5 and 3.5 radii.
        const Vec3 eye = centre - (turn * Vec3::Forward()) * (radius * 2);
        pass.view = Mat4::Scale({1, 1, -1}) * Mat4::TRS(eye, turn, Vec3::One()).Inverse();
        float halfW = 0, halfH = 0;
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = pass.view.MultiplyPoint3x4(
                {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
            // The camera aims at the box's centre, so the largest distance to either side serves
            // for both.
            halfW = std::max(halfW, std::abs(p.x));
            halfH = std::max(halfH, std::abs(p.y));
        }
        const float aspect = float(w) / float(h);
        // Halfway between showing all of it and filling the picture: a square level loses a
        // strip at its near and far ends rather than leaving wide bars beside it.
        const float fit = std::max(halfH, halfW / aspect), fill = std::min(halfH, halfW / aspect);
        // With 352 x 240 the aspect is about 1.47; halfW 10 and halfH 8 give fit 8, fill 6.82 and
        // size 7.41.
        const float size = (fit + fill) * 0.5f;
        pass.projection = GL::ConvertProjection(
            Mat4::Ortho(-size * aspect, size * aspect, -size, size, radius * 0.5f, radius * 3.5f),
            true, backend.convention());
        const std::vector<uint8_t> px = backend.DrawPicture(frame, pass);
        // Any other byte count leaves the picture null and the counter alone.
        if (px.size() == size_t(w) * size_t(h) * 4) {
            picture = std::make_shared<Texture2D>(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* c = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                    // Alpha is forced to 1, whatever the backend returned.
                    picture->SetPixel(x, y, {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1});
                }
            picture->Apply();
            ++drawn_;
        }
    }
    // Runs with or without a picture, after the last use of the draw items.
    for (GameObject* root : built.roots) World::current().DestroyImmediate(root);
    return picture;
}

}  // namespace

std::shared_ptr<Texture2D> ScenePictures::Get(std::string_view scenePath,
                                              const ScenePictureOptions& options) {
    World* world = World::currentOrNull();
    RenderSystem* render = world ? world->GetSystem<RenderSystem>() : nullptr;
    // Leaves before touching the cache, so a later call with a capable backend can still draw.
    if (!render || !render->backend().drawsPictures()) return nullptr;
    std::ifstream in(Resources::FileOf(scenePath), std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const uint64_t content = HashOf(bytes);
    auto it = cache().find(scenePath);
    if (it != cache().end() && it->second.content == content) return it->second.picture;
    // Starts null, so a failed load is stored as such and the same bytes are not loaded or logged
    // again.
    Entry e{content, nullptr};
    try {
        e.picture = Draw(render->backend(), scenePath, options);
    } catch (const LoadError& err) {
        Log::Warn("no picture of {}: {}", scenePath, err.what());
    }
    cache().insert_or_assign(std::string(scenePath), e);
    return e.picture;
}

int ScenePictures::drawn() {
    return drawn_;
}

void ScenePictures::Clear() {
    cache().clear();
}

}  // namespace cv
