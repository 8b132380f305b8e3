#pragma once
// A light. Directional lights shine along their object's forward axis from
// infinitely far; point lights fall off to nothing at `range`.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/enum_codec.h"

namespace cv {

enum class LightType { Directional, Point };
CV_NAMED_ENUM(LightType, "directional", "point");
enum class LightShadows { None, Hard, Soft };
CV_NAMED_ENUM(LightShadows, "none", "hard", "soft");

class Light : public Component {
    CV_COMPONENT(Light)
  public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;  // 0..8
    float range = 10;     // point lights, world units
    LightShadows shadows = LightShadows::None;

    Vec3 direction() const;  // where the light travels (the object's forward)

    // Enabled lights on active objects, in creation order.
    static const std::vector<Light*>& Active();
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t serial_;
};

}  // namespace cv
