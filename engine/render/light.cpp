/*
 * Registers a light's data fields and keeps one shared list of enabled lights, ordered by
 * construction serial, so a light switched off and on returns to its old place.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace cv {

CV_REGISTER(Light, r) {
    r.Field("lightType", &Light::type);  // "type" names the component in data
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("range", &Light::range);
    r.Field("shadows", &Light::shadows);
}

namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> v;
    return v;
}
uint64_t next_serial = 0;
}  // namespace

Light::Light() : serial_(++next_serial) {}

Light::~Light() {
    // Erasing here keeps a destroyed light from staying listed as a dangling pointer.
    std::erase(lights(), this);
}

void Light::OnEnable() {
    auto& v = lights();
    if (std::find(v.begin(), v.end(), this) != v.end()) return;
    // Goes before the first larger serial: enabling 2 in {1, 3} gives {1, 2, 3}.
    v.insert(std::find_if(v.begin(), v.end(), [&](Light* l) { return l->serial_ > serial_; }),
             this);
}

void Light::OnDisable() {
    std::erase(lights(), this);
}

const std::vector<Light*>& Light::Active() {
    return lights();
}

Vec3 Light::direction() const {
    return transform()->forward();
}

}  // namespace cv
