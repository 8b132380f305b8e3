/*
 * Turns the collider's local size and the object's scale into box geometry, with mirrored scales
 * made positive and non-finite input refused.
 */
#include "engine/physics/box_collider.h"

namespace cv {

CV_REGISTER(BoxCollider, r) {
    r.Base<Collider>();
    r.Field("size", &BoxCollider::size);
}

bool BoxCollider::BuildGeometry(Vec3 scale, phys::Geometry& out) const {
    if (!size.IsFinite() || !center.IsFinite()) return false;
    out = {};
    out.kind = phys::ShapeKind::Box;
    Vec3 s = Vec3::Scale(size, scale);
    out.size = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    return true;
}

}  // namespace cv
