#pragma once
// What a collider's shape looks like in world space, without asking Bullet:
// its bounding box and a triangle outline (for the navmesh builder).

#include <vector>

#include "engine/physics/bounds.h"
#include "engine/physics/bullet_world.h"

namespace cv::phys {

// World AABB of the exact shape (no collision margins).
Bounds ShapeBounds(const Geometry& g, const Pose& p);

// Appends world-space triangles; the outward normal of each is
// cross(b - a, c - a). Round shapes are coarse: 8 segments around, 4 bands.
void AppendShapeTriangles(const Geometry& g, const Pose& p, std::vector<Vec3>& verts,
                          std::vector<int>& indices);

// A flat grid on the local XZ plane, centred on the origin, facing +Y.
// `cells` per side, at least 1.
std::shared_ptr<TriMesh> MakePlaneMesh(Vec2 size, int cells);

}  // namespace cv::phys
