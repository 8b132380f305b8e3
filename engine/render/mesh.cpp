#include "engine/render/mesh.h"

#include <cmath>

namespace cv {

namespace {

uint64_t next_mesh_id = 0;

struct Builder {
    std::vector<Vec3> v, n;
    std::vector<uint32_t> idx;

    uint32_t Vertex(Vec3 p, Vec3 normal) {
        v.push_back(p);
        n.push_back(normal.Normalized());
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Winds the triangle to face along its vertex normals; drops slivers (poles).
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 cross = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        if (cross.SqrLength() < 1e-12f) return;
        if (Vec3::Dot(cross, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<const Mesh> Make(const char* name) {
        return std::make_shared<Mesh>(name, std::move(v), std::move(n), std::move(idx));
    }
};

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole (even)

std::shared_ptr<const Mesh> Box() {
    Builder b;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int a = 0; a < 3; ++a)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 nrm = axes[a] * side;
            Vec3 u = axes[(a + 1) % 3] * 0.5f, w = axes[(a + 2) % 3] * 0.5f;
            Vec3 c = nrm * 0.5f;
            b.Quad(b.Vertex(c - u - w, nrm), b.Vertex(c + u - w, nrm), b.Vertex(c + u + w, nrm),
                   b.Vertex(c - u + w, nrm));
        }
    return b.Make("Box");
}

// A UV sphere of radius 0.5 whose upper half is raised by `stretch` and lower
// half lowered by it: a sphere at 0, a capsule at 0.5.
std::shared_ptr<const Mesh> RoundShape(const char* name, float stretch) {
    Builder b;
    std::vector<std::vector<uint32_t>> rings;
    auto ring = [&](float theta, float offset) {
        std::vector<uint32_t> r;
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
            Vec3 nrm{std::sin(theta) * std::cos(phi), std::cos(theta),
                     std::sin(theta) * std::sin(phi)};
            r.push_back(b.Vertex(nrm * 0.5f + Vec3{0, offset, 0}, nrm));
        }
        rings.push_back(std::move(r));
    };
    for (int i = 0; i <= kRings / 2; ++i) ring(kPi * i / kRings, stretch);
    for (int i = kRings / 2; i <= kRings; ++i) {
        if (i == kRings / 2 && stretch == 0) continue;  // a sphere shares its equator
        ring(kPi * i / kRings, -stretch);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < kSegments; ++s)
            b.Quad(rings[r][s], rings[r][s + 1], rings[r + 1][s + 1], rings[r + 1][s]);
    return b.Make(name);
}

std::shared_ptr<const Mesh> Cylinder() {
    Builder b;
    for (int s = 0; s < kSegments; ++s) {
        float p0 = 2.0f * kPi * s / kSegments, p1 = 2.0f * kPi * (s + 1) / kSegments;
        Vec3 n0{std::cos(p0), 0, std::sin(p0)}, n1{std::cos(p1), 0, std::sin(p1)};
        Vec3 up{0, 1, 0};
        b.Quad(b.Vertex(n0 * 0.5f - up, n0), b.Vertex(n1 * 0.5f - up, n1),
               b.Vertex(n1 * 0.5f + up, n1), b.Vertex(n0 * 0.5f + up, n0));
        for (float side : {-1.0f, 1.0f}) {
            Vec3 cn = up * side;
            b.Tri(b.Vertex(cn, cn), b.Vertex(n0 * 0.5f + cn, cn), b.Vertex(n1 * 0.5f + cn, cn));
        }
    }
    return b.Make("Cylinder");
}

std::shared_ptr<const Mesh> Plane() {
    Builder b;
    Vec3 up = Vec3::Up();
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, -0.5f}, up),
           b.Vertex({0.5f, 0, 0.5f}, up), b.Vertex({-0.5f, 0, 0.5f}, up));
    return b.Make("Plane");
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<Vec3> vertices, std::vector<Vec3> normals,
           std::vector<uint32_t> indices)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      normals_(std::move(normals)),
      indices_(std::move(indices)),
      id_(++next_mesh_id) {
    normals_.resize(vertices_.size());
    // Only whole triangles whose corners exist.
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < indices_.size(); t += 3)
        if (indices_[t] < vertices_.size() && indices_[t + 1] < vertices_.size() &&
            indices_[t + 2] < vertices_.size())
            kept.insert(kept.end(), indices_.begin() + t, indices_.begin() + t + 3);
    indices_ = std::move(kept);
    if (vertices_.empty()) return;
    min_ = max_ = vertices_[0];
    for (Vec3 p : vertices_)
        for (int k = 0; k < 3; ++k) {
            min_[k] = std::min(min_[k], p[k]);
            max_[k] = std::max(max_[k], p[k]);
        }
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static const std::shared_ptr<const Mesh> meshes[] = {
        Box(), RoundShape("Sphere", 0.0f), RoundShape("Capsule", 0.5f), Cylinder(), Plane()};
    return meshes[static_cast<int>(type)];
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
    static const char* names[] = {"box", "sphere", "capsule", "cylinder", "plane"};
    return names[static_cast<int>(type)];
}

bool Mesh::PrimitiveFromName(std::string_view name, PrimitiveType& out) {
    for (int i = 0; i < 5; ++i)
        if (name == PrimitiveName(static_cast<PrimitiveType>(i))) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

}  // namespace cv
