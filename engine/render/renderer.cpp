/*
 * Keeps the list of enabled renderers that Active hands out, and picks the material each one
 * draws: its own copy or the shared one.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace cv {

CV_REGISTER(Renderer, r) {
    r.Field("material", &Renderer::sharedMaterial);
    r.Field("castShadows", &Renderer::castShadows);
    r.Field("receiveShadows", &Renderer::receiveShadows);
}

namespace {
std::vector<Renderer*>& renderers() {
    static std::vector<Renderer*> v;
    return v;
}
uint64_t next_serial = 0;
}  // namespace

Renderer::Renderer() : serial_(++next_serial) {}

Renderer::~Renderer() {
    std::erase(renderers(), this);
}

void Renderer::OnEnable() {
    auto& v = renderers();
    if (std::find(v.begin(), v.end(), this) != v.end()) return;
    // Goes in before the first renderer created later, which keeps creation order however often
    // objects are switched: with serials 1 and 3 listed, 2 lands between them.
    v.insert(std::find_if(v.begin(), v.end(), [&](Renderer* r) { return r->serial_ > serial_; }),
             this);
}

void Renderer::OnDisable() {
    std::erase(renderers(), this);
}

const std::vector<Renderer*>& Renderer::Active() {
    return renderers();
}

bool Renderer::hasMaterialInstance() const {
    // sharedMaterial is a public field, so its change is noticed only by this comparison; a copy
    // made for another material no longer counts.
    return instance_ && instance_of_ == sharedMaterial;
}

Material* Renderer::material() {
    if (!hasMaterialInstance()) {
        instance_ =
            sharedMaterial ? sharedMaterial->Instantiate() : Material::Default()->Instantiate();
        instance_of_ = sharedMaterial;
    }
    return instance_.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    // A null `m` leaves no own material, so drawing falls back to the shared one.
    instance_ = std::move(m);
    instance_of_ = sharedMaterial;
}

const Material* Renderer::drawnMaterial() const {
    if (hasMaterialInstance()) return instance_.get();
    if (sharedMaterial) return sharedMaterial.get();
    return Material::Default().get();
}

}  // namespace cv
