#pragma once
// The geometry a navmesh is built from: world-space triangles, one piece per
// source (a collider). Upward faces within the slope limit become walkable
// ground; steeper faces block. A closed piece is a solid: in every column the
// space between its lowest and highest surface is filled, so the inside of a
// tall box is never walkable (overhangs of closed pieces are filled too).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cv {

struct NavMeshBuildInput {
    std::vector<Vec3> verts;
    std::vector<int> indices;  // 3 per triangle, into verts
    struct Piece {
        int firstTriangle = 0;
        int triangleCount = 0;
        bool solid = false;  // closed: every edge shared by exactly two triangles
        Vec3 min, max;       // bounds
    };
    std::vector<Piece> pieces;

    // Appends one piece. Triangles with an index out of range or a non-finite
    // vertex are dropped. Returns false when nothing was added.
    bool AddPiece(const std::vector<Vec3>& pieceVerts, const std::vector<int>& pieceIndices);
    // A box of full size `size` turned `yawDeg` about +Y (tests and benchmarks).
    void AddBox(Vec3 center, Vec3 size, float yawDeg = 0.0f);
    // A flat two-triangle quad at height y (open: not a solid).
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y = 0.0f);

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool empty() const { return indices.empty(); }
    void Bounds(Vec3& min, Vec3& max) const;
    // Stable across runs and machines with the same float layout; keys the bake cache.
    uint64_t Hash() const;
};

}  // namespace cv
