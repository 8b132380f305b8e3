#pragma once
// Plain values shared by the navigation module's public headers. Distances in
// metres, angles in degrees, times in seconds.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cv {

enum class NavMeshPathStatus {
    PathComplete,  // the path ends at the destination
    PathPartial,   // the destination cannot be reached; the path ends as near as it gets
    PathInvalid,   // no path: the start or the destination is off the mesh
};

struct NavMeshPath {
    std::vector<Vec3> corners;  // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vec3 position;
    Vec3 normal;            // along the surface, away from the edge that was hit (raycasts)
    float distance = 0.0f;  // from the query point
    bool hit = false;
};

}  // namespace cv
