#pragma once
// A box centred on `center`, aligned with the object.

#include "engine/physics/collider.h"

namespace cv {

class BoxCollider : public Collider {
    CV_COMPONENT(BoxCollider)
  public:
    Vec3 size{1, 1, 1};  // edge lengths in local units, each >= 0

  protected:
    bool BuildGeometry(Vec3 scale, phys::Geometry& out) const override;
    const char* GeometryFieldNames() const override { return "size and center"; }
};

}  // namespace cv
