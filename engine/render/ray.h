#pragma once
// A half-line: the camera's screen-point rays are handed to physics ray casts.

#include "engine/core/math.h"

namespace cv {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cv
