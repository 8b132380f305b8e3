/*
 * Registers the capsule's fields on top of Collider's and turns them, with the object's scale,
 * into the geometry that Collider::CurrentGeometry then validates.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace cv {

CV_REGISTER(CapsuleCollider, r) {
    r.Base<Collider>();
    r.Field("radius", &CapsuleCollider::radius);
    r.Field("height", &CapsuleCollider::height);
    r.Field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::BuildGeometry(Vec3 scale, phys::Geometry& out) const {
    if (!std::isfinite(radius) || !std::isfinite(height) || !center.IsFinite()) return false;
    if (direction < 0 || direction > 2) return false;
    out = {};
    out.kind = phys::ShapeKind::Capsule;
    out.axis = direction;
    float along = scale[direction];
    float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    out.radius = std::fabs(radius) * across;
    // Height never drops below the diameter: radius 0.5, height 2, direction 1 and scale (3, 1, 3)
    // give radius 1.5 and height max(2, 3) = 3.
    out.height = std::max(std::fabs(height) * along, 2 * out.radius);
    return true;
}

}  // namespace cv
