#pragma once
// Queries on the current world's navmesh (the NavMeshSystem). All return false
// with no mesh, and refuse non-finite points (logged once per query kind).

#include "engine/core/math.h"
#include "engine/navigation/nav_types.h"

namespace cv {

class NavMesh {
  public:
    // Nearest point on the mesh within `maxDistance` metres of `point`.
    static bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit);
    // True with a complete or partial path; false (invalid) when an end is off the mesh.
    static bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
    // Walks the surface from `from` to `to`; true when an edge stops it first.
    static bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit);
};

}  // namespace cv
