/*
 * Builds the primitive meshes in code and picks how finely a round one is drawn. Builder collects
 * vertices and triangles, fixing their winding, and Make turns them into a Mesh, whose constructor
 * drops bad triangles and computes the bounds. Sphere, capsule and cylinder are made at several
 * densities, each coarser one stored with its measured distance from the true surface. ForPixels
 * compares that error, in pixels, with a tolerance to choose a mesh.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace cv {

namespace {

uint64_t next_mesh_id = 0;

// Gathers the geometry of one mesh. Make moves the arrays out, so a builder serves for a single
// mesh.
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
        // The cross product is the face direction given by the winding, and its length is twice
        // the triangle's area.
        Vec3 cross = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        if (cross.SqrLength() < 1e-12f) return;
        // Swapping two corners reverses the facing, so callers may pass corners in either
        // direction as long as the normals point outwards.
        if (Vec3::Dot(cross, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<Mesh> Make(const char* name) {
        return std::make_shared<Mesh>(name, std::move(v), std::move(n), std::move(idx));
    }
};

// Each face gets its own four vertices, 24 in all, because a corner shared between faces would
// need three different normals. For a = 0 and side = 1 the normal is +X, u and w are half of Y and
// Z, and the corners are (0.5, ±0.5, ±0.5).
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

// Segments around the Y axis and rings pole to pole (even) of the round
// shapes, finest first: the first is the shape itself, the others its
// stand-ins for fewer pixels.
struct Density {
    int segments, rings;
};
// Rings must stay even, since RoundShape splits the rows at rings / 2 to find the equator. The
// order matters too: WithDetails takes the first entry as the main mesh and ForPixels expects the
// rest to get coarser.
constexpr Density kDensities[] = {{24, 16}, {16, 12}, {12, 8}, {8, 6}};

// How far the triangles stray from the surface whose signed distance is `sdf`,
// sampled over each triangle (the flat middles are where they stray most).
template <typename Sdf>
float ErrorOf(const Mesh& m, Sdf sdf) {
    constexpr int kSteps = 8;
    float worst = 0;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3)
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; i + j <= kSteps; ++j) {
                // Barycentric weights in steps of 1/8, with the third corner taking the remainder:
                // 45 samples per triangle, corners and edges included.
                const float a = float(i) / kSteps, b = float(j) / kSteps;
                Vec3 p = v[idx[t]] * a + v[idx[t + 1]] * b + v[idx[t + 2]] * (1 - a - b);
                worst = std::max(worst, std::abs(sdf(p)));
            }
    return worst;
}

// A UV sphere of radius 0.5 whose upper half is raised by `stretch` and lower
// half lowered by it: a sphere at 0, a capsule at 0.5.
std::shared_ptr<Mesh> RoundShape(const char* name, float stretch, Density d) {
    Builder b;
    std::vector<std::vector<uint32_t>> rings;
    auto ring = [&](float theta, float offset) {
        std::vector<uint32_t> r;
        // Runs one step past the last segment, so the first column is repeated at the seam and the
        // quads below need no wrap-around.
        for (int s = 0; s <= d.segments; ++s) {
            float phi = 2.0f * kPi * static_cast<float>(s) / d.segments;
            Vec3 nrm{std::sin(theta) * std::cos(phi), std::cos(theta),
                     std::sin(theta) * std::sin(phi)};
            r.push_back(b.Vertex(nrm * 0.5f + Vec3{0, offset, 0}, nrm));
        }
        rings.push_back(std::move(r));
    };
    // Upper half, from the pole to the equator. A capsule gets the equator twice, at y = 0.5 and y
    // = -0.5, and the quads between those two rows form its straight wall.
    for (int i = 0; i <= d.rings / 2; ++i) ring(kPi * i / d.rings, stretch);
    for (int i = d.rings / 2; i <= d.rings; ++i) {
        if (i == d.rings / 2 && stretch == 0) continue;  // a sphere shares its equator
        ring(kPi * i / d.rings, -stretch);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < d.segments; ++s)
            b.Quad(rings[r][s], rings[r][s + 1], rings[r + 1][s + 1], rings[r + 1][s]);
    return b.Make(name);
}

// Radius 0.5, from y = -1 to y = 1. The wall and the caps use separate vertices, because the rim
// needs a sideways normal for one and a vertical normal for the other.
std::shared_ptr<Mesh> Cylinder(const char* name, Density d) {
    Builder b;
    const int n = d.segments;
    for (int s = 0; s < n; ++s) {
        float p0 = 2.0f * kPi * s / n, p1 = 2.0f * kPi * (s + 1) / n;
        Vec3 n0{std::cos(p0), 0, std::sin(p0)}, n1{std::cos(p1), 0, std::sin(p1)};
        Vec3 up{0, 1, 0};
        b.Quad(b.Vertex(n0 * 0.5f - up, n0), b.Vertex(n1 * 0.5f - up, n1),
               b.Vertex(n1 * 0.5f + up, n1), b.Vertex(n0 * 0.5f + up, n0));
        for (float side : {-1.0f, 1.0f}) {
            Vec3 cn = up * side;
            b.Tri(b.Vertex(cn, cn), b.Vertex(n0 * 0.5f + cn, cn), b.Vertex(n1 * 0.5f + cn, cn));
        }
    }
    return b.Make(name);
}

// The shape at every density, the coarser ones hung on the finest.
template <typename Make, typename Sdf>
std::shared_ptr<const Mesh> WithDetails(Make make, Sdf sdf) {
    std::shared_ptr<Mesh> fine = make(kDensities[0]);
    std::vector<Mesh::Detail> coarser;
    for (size_t i = 1; i < std::size(kDensities); ++i) {
        std::shared_ptr<const Mesh> m = make(kDensities[i]);
        // Measured against the ideal surface, not the finest mesh, and before m is moved away.
        const float error = ErrorOf(*m, sdf);
        coarser.push_back({std::move(m), error});
    }
    fine->SetCoarser(std::move(coarser));
    return fine;
}

std::shared_ptr<const Mesh> Round(const char* name, float stretch) {
    return WithDetails([&](Density d) { return RoundShape(name, stretch, d); },
                       [stretch](Vec3 p) {
                           // Subtracts the nearest point of the capsule's core segment: with
                           // stretch 0.5, y = 0.8 becomes 0.3 and y = 0.3 becomes 0. With stretch
                           // 0 the point is unchanged, which leaves the sphere's distance.
                           p.y -= std::clamp(p.y, -stretch, stretch);
                           return p.Length() - 0.5f;
                       });
}

std::shared_ptr<const Mesh> Cylinder() {
    return WithDetails([](Density d) { return Cylinder("Cylinder", d); },
                       [](Vec3 p) {
                           // The larger of the distances to the wall and to the cap planes, so a
                           // point on a cap gives 0 however far it is from the wall.
                           return std::max(std::sqrt(p.x * p.x + p.z * p.z) - 0.5f,
                                           std::abs(p.y) - 1.0f);
                       });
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
    // Missing normals are filled with default ones and extra ones dropped, so both arrays share
    // one index.
    normals_.resize(vertices_.size());
    // Only whole triangles whose corners exist.
    std::vector<uint32_t> kept;
    // Testing t + 2 ignores an incomplete triangle at the end: 7 indices give at most 2 triangles.
    for (size_t t = 0; t + 2 < indices_.size(); t += 3)
        if (indices_[t] < vertices_.size() && indices_[t + 1] < vertices_.size() &&
            indices_[t + 2] < vertices_.size())
            kept.insert(kept.end(), indices_.begin() + t, indices_.begin() + t + 3);
    indices_ = std::move(kept);
    // An empty mesh has no first vertex to start the bounds from, so they keep their initial
    // values.
    if (vertices_.empty()) return;
    min_ = max_ = vertices_[0];
    for (Vec3 p : vertices_)
        for (int k = 0; k < 3; ++k) {
            min_[k] = std::min(min_[k], p[k]);
            max_[k] = std::max(max_[k], p[k]);
        }
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // All shapes are built on the first call and kept. The order must match PrimitiveType, whose
    // value is the index; the same goes for the names in PrimitiveName.
    static const std::shared_ptr<const Mesh> meshes[] = {
        Box(), Round("Sphere", 0.0f), Round("Capsule", 0.5f), Cylinder(), Plane()};
    return meshes[static_cast<int>(type)];
}

const Mesh& Mesh::ForPixels(float pixelsPerUnit, float tolerance) const {
    const Mesh* pick = this;
    for (const Detail& d : coarser_) {
        // Stops at the first mesh that strays too far, so the list must run from fine to coarse.
        // The cylinder's errors are about 0.0096, 0.017 and 0.038: at 50 pixels per unit that is
        // 0.48, 0.85 and 1.9 pixels, so a tolerance of 1 picks the 12-segment one.
        if (!d.mesh || d.error * pixelsPerUnit > tolerance) break;
        pick = d.mesh.get();
    }
    return *pick;
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
    static const char* names[] = {"box", "sphere", "capsule", "cylinder", "plane"};
    return names[static_cast<int>(type)];
}

bool Mesh::PrimitiveFromName(std::string_view name, PrimitiveType& out) {
    // The count must match the table in PrimitiveName. Names match exactly, in lower case, and out
    // is left untouched when none does.
    for (int i = 0; i < 5; ++i)
        if (name == PrimitiveName(static_cast<PrimitiveType>(i))) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

}  // namespace cv
