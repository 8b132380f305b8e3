#pragma once
// Vec3 <-> Recast/Detour float triples. Both are +Y up with the same axes, so
// nothing is mirrored.

#include "engine/core/math.h"

namespace cv::nav {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 must be three packed floats");

inline const float* Ptr(const Vec3& v) {
    return &v.x;
}
inline float* Ptr(Vec3& v) {
    return &v.x;
}
inline Vec3 ToVec3(const float* f) {
    return {f[0], f[1], f[2]};
}
inline void Store(Vec3 v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}

}  // namespace cv::nav
