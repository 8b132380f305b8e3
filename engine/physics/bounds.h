/*
 * Describes a box by its centre and half size; size and the two corners are worked out on each
 * call, and the constructor and SetMinMax keep the half size non-negative through Abs.
 */
#pragma once
// An axis-aligned box in world space, as colliders report their extent.

#include <algorithm>

#include "engine/core/math.h"

namespace cv {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size, never negative

    constexpr Bounds() = default;
    Bounds(Vec3 c, Vec3 size) : center(c), extents(Abs(size) * 0.5f) {}

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(Vec3 mn, Vec3 mx) {
        center = (mn + mx) * 0.5f;
        extents = Abs(mx - mn) * 0.5f;
    }
    // Grows the box through its corners: on x, centre 0 and extent 1 with p.x = 3 give corners -1
    // and 3, so centre 1 and extent 2.
    void Encapsulate(Vec3 p) {
        Vec3 mn = min(), mx = max();
        SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
                  {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
    }
    bool Contains(Vec3 p) const {
        Vec3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z &&
               p.z <= mx.z;
    }
    bool operator==(const Bounds&) const = default;

  private:
    static Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
};

}  // namespace cv
