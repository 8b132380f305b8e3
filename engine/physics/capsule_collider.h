#pragma once
// A capsule centred on `center` along one local axis: a cylinder with half
// spheres on its ends. `height` runs tip to tip; below 2 * radius it is a
// sphere. The radius scales with the larger of the two other axes.

#include "engine/physics/collider.h"

namespace cv {

class CapsuleCollider : public Collider {
    CV_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;        // local units, >= 0
    float height = 2.0f;        // local units, >= 0
    IntIn<0, 2> direction = 1;  // 0 = X, 1 = Y, 2 = Z

  protected:
    bool BuildGeometry(Vec3 scale, phys::Geometry& out) const override;
    const char* GeometryFieldNames() const override {
        return "radius, height, direction (0..2) and center";
    }
};

}  // namespace cv
