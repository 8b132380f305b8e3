/*
 * Turns a vertex list or a flat plane into a cached triangle mesh, handed out with the scale kept
 * apart so that rescaling needs no rebuild.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/physics/shape_geometry.h"

namespace cv {

CV_REGISTER(MeshCollider, r) {
    r.Base<Collider>();
    r.Field("vertices", &MeshCollider::vertices);
    r.Field("indices", &MeshCollider::indices);
    r.Field("plane", &MeshCollider::plane);
    r.Field("planeCells", &MeshCollider::planeCells);
}

bool MeshCollider::BuildGeometry(Vec3 scale, phys::Geometry& out) const {
    if (!center.IsFinite()) return false;
    // An empty mesh_ counts as stale, so MeshChanged() forces a rebuild and a refused plane size
    // is tried again on each call.
    const bool stale = !mesh_ || vertex_count_ != vertices.size() ||
                       index_count_ != indices.size() ||
                       (vertices.empty() && (!(mesh_plane_ == plane) || mesh_cells_ != planeCells));
    if (stale) {
        mesh_.reset();
        vertex_count_ = vertices.size();
        index_count_ = indices.size();
        mesh_plane_ = plane;
        mesh_cells_ = planeCells;
        if (!vertices.empty()) {
            // A new mesh is made instead of editing the old one, which Geometry values handed out
            // earlier still share.
            auto m = std::make_shared<phys::TriMesh>();
            m->vertices = vertices;
            m->indices = indices;
            mesh_ = std::move(m);
        } else if (plane.x > 0 && plane.y > 0 && std::isfinite(plane.x) && std::isfinite(plane.y)) {
            mesh_ = phys::MakePlaneMesh(plane, planeCells);
        }
    }
    if (!mesh_) return false;
    out = {};
    out.kind = phys::ShapeKind::Mesh;
    out.mesh = mesh_;
    out.meshScale = scale;
    return true;
}

}  // namespace cv
