/*
 * Registers the radius and turns it into sphere Geometry, returning false for non-finite values.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

namespace cv {

CV_REGISTER(SphereCollider, r) {
    r.Base<Collider>();
    r.Field("radius", &SphereCollider::radius);
}

bool SphereCollider::BuildGeometry(Vec3 scale, phys::Geometry& out) const {
    if (!std::isfinite(radius) || !center.IsFinite()) return false;
    out = {};
    out.kind = phys::ShapeKind::Sphere;
    // Radius -0.5 under scale (1, 2, 3) gives 1.5.
    out.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    return true;
}

}  // namespace cv
