#pragma once
// A sphere centred on `center`. Under a non-uniform scale it keeps its shape
// and takes the largest scale axis.

#include "engine/physics/collider.h"

namespace cv {

class SphereCollider : public Collider {
    CV_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;  // local units, >= 0

  protected:
    bool BuildGeometry(Vec3 scale, phys::Geometry& out) const override;
    const char* GeometryFieldNames() const override { return "radius and center"; }
};

}  // namespace cv
