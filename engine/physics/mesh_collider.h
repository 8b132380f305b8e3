#pragma once
// A static triangle mesh, for ground and walls: either `vertices` and
// `indices` (three per triangle, local units), or, with no vertices, a flat
// grid of `plane` (width along X, depth along Z) split into `planeCells` per
// side, facing +Y. It never pushes a dynamic body it is attached to.
//
// The mesh is read when the collider is enabled and when the vertex or index
// count, `plane` or `planeCells` change; after editing vertices in place,
// call MeshChanged().

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace cv {

class MeshCollider : public Collider {
    CV_COMPONENT(MeshCollider)
  public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    Vec2 plane{10, 10};
    IntIn<1, 1024> planeCells = 1;

    void MeshChanged() { mesh_.reset(); }

  protected:
    bool BuildGeometry(Vec3 scale, phys::Geometry& out) const override;
    const char* GeometryFieldNames() const override {
        return "vertices and indices (whole triangles, indices in range) or plane, and center";
    }

  private:
    mutable std::shared_ptr<const phys::TriMesh> mesh_;
    mutable size_t vertex_count_ = 0, index_count_ = 0;
    mutable Vec2 mesh_plane_;
    mutable int mesh_cells_ = 0;
};

}  // namespace cv
