/*
 * Computes world-space bounds and triangles directly from a Geometry and a Pose. Boxes and meshes
 * emit their own corners, while spheres and capsules describe a profile of rings that
 * AppendRevolved turns around an axis. Triangles are appended, with indices offset by the vertices
 * already present, so many shapes can share one pair of vectors.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace cv::phys {

namespace {

// 0 is X and 2 is Z; any other value falls back to Y.
Vec3 AxisVector(int axis) {
    return axis == 0 ? Vec3::Right() : (axis == 2 ? Vec3::Forward() : Vec3::Up());
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Emits a closed surface of revolution around `axis`: rings (an offset along
// the axis and a radius, bottom to top) closed by a pole below and above.
void AppendRevolved(float lowPole, const std::vector<std::pair<float, float>>& rings,
                    float highPole, int axis, const Pose& p, std::vector<Vec3>& verts,
                    std::vector<int>& indices) {
    constexpr int kSeg = 8;
    // cross(u, v) == a, so increasing angles turn counter-clockwise seen from +a.
    const Vec3 a = AxisVector(axis);
    const Vec3 u = AxisVector((axis + 1) % 3);
    const Vec3 v = AxisVector((axis + 2) % 3);
    auto place = [&](Vec3 local) { return p.position + p.rotation * local; };
    // The two poles come first and the rings follow from `first`, kSeg vertices each. A sphere's
    // three rings make 2 + 3 * 8 = 26 vertices.
    const int bottom = static_cast<int>(verts.size()), top = bottom + 1;
    verts.push_back(place(a * lowPole));
    verts.push_back(place(a * highPole));
    const int first = static_cast<int>(verts.size());
    for (const auto& [h, r] : rings)
        for (int s = 0; s < kSeg; ++s) {
            float ang = 2 * kPi * static_cast<float>(s) / kSeg;
            verts.push_back(place(a * h + u * (r * std::cos(ang)) + v * (r * std::sin(ang))));
        }
    // The modulo closes the ring: after segment 7, s + 1 = 8 leads back to vertex 0.
    auto at = [&](size_t ring, int s) { return first + static_cast<int>(ring) * kSeg + s % kSeg; };
    // `rings` must not be empty, or this unsigned subtraction wraps around. The callers pass three
    // or four.
    const size_t last = rings.size() - 1;
    for (int s = 0; s < kSeg; ++s) {
        // The two fans run in opposite directions, so that the lower one faces down the axis and
        // the upper one faces up it.
        indices.insert(indices.end(), {bottom, at(0, s + 1), at(0, s)});
        indices.insert(indices.end(), {top, at(last, s), at(last, s + 1)});
        for (size_t k = 0; k < last; ++k)
            indices.insert(indices.end(), {at(k, s), at(k, s + 1), at(k + 1, s + 1), at(k, s),
                                           at(k + 1, s + 1), at(k + 1, s)});
    }
}

}  // namespace

Bounds ShapeBounds(const Geometry& g, const Pose& p) {
    switch (g.kind) {
        case ShapeKind::Box: {
            Vec3 h = g.size * 0.5f;
            // Adding the absolute rotated half axes gives the furthest reach of any corner along
            // each world axis. A 2 x 1 x 1 box turned 45 degrees about Z reaches 0.71 + 0.35 =
            // 1.06 in X, so its bounds are 2.12 wide.
            Vec3 e = Abs(p.rotation * Vec3{h.x, 0, 0}) + Abs(p.rotation * Vec3{0, h.y, 0}) +
                     Abs(p.rotation * Vec3{0, 0, h.z});
            return Bounds(p.position, e * 2.0f);
        }
        case ShapeKind::Sphere:
            return Bounds(p.position, Vec3::One() * (2 * g.radius));
        case ShapeKind::Capsule: {
            // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5.
            // A height below the diameter gives 0, which is a sphere.
            float half = std::max(0.0f, g.height * 0.5f - g.radius);
            Vec3 e = Abs(p.rotation * (AxisVector(g.axis) * half)) + Vec3::One() * g.radius;
            return Bounds(p.position, e * 2.0f);
        }
        case ShapeKind::Mesh: {
            if (!g.mesh || g.mesh->vertices.empty()) return Bounds(p.position, {});
            auto place = [&](Vec3 v) {
                return p.position + p.rotation * Vec3::Scale(v, g.meshScale);
            };
            // Growing starts from a real vertex. Starting from the pose's position would include a
            // point the mesh may not reach.
            Vec3 first = place(g.mesh->vertices.front());
            Bounds b(first, {});
            for (const Vec3& v : g.mesh->vertices) b.Encapsulate(place(v));
            return b;
        }
    }
    return Bounds(p.position, {});
}

void AppendShapeTriangles(const Geometry& g, const Pose& p, std::vector<Vec3>& verts,
                          std::vector<int>& indices) {
    switch (g.kind) {
        case ShapeKind::Box: {
            const Vec3 h = g.size * 0.5f;
            const int base = static_cast<int>(verts.size());
            for (int i = 0; i < 8; ++i) {
                Vec3 c{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
                verts.push_back(p.position + p.rotation * c);
            }
            // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
            static const int kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
            // Each face is split along its first diagonal. Face {0, 2, 3, 1} gives 0-2-3 and
            // 0-3-1, both facing -Z.
            for (const auto& q : kQuads)
                indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2], base + q[0],
                                               base + q[2], base + q[3]});
            break;
        }
        case ShapeKind::Sphere: {
            std::vector<std::pair<float, float>> rings;
            // The rings lie at -45, 0 and 45 degrees of latitude; the poles are passed separately.
            // Radius 1 gives heights -0.71, 0, 0.71 and radii 0.71, 1, 0.71.
            for (int k = 1; k < 4; ++k) {
                float lat = -kPi / 2 + kPi * static_cast<float>(k) / 4;
                rings.push_back({g.radius * std::sin(lat), g.radius * std::cos(lat)});
            }
            AppendRevolved(-g.radius, rings, g.radius, 1, p, verts, indices);
            break;
        }
        case ShapeKind::Capsule: {
            float half = std::max(0.0f, g.height * 0.5f - g.radius);
            // On a cap's 45 degree ring, the height above the segment's end and the ring's radius
            // are both d.
            float r = g.radius, d = r * std::sqrt(0.5f);
            std::vector<std::pair<float, float>> rings = {
                {-half - d, d}, {-half, r}, {half, r}, {half + d, d}};
            AppendRevolved(-half - r, rings, half + r, g.axis, p, verts, indices);
            break;
        }
        case ShapeKind::Mesh: {
            if (!g.mesh) break;
            const int base = static_cast<int>(verts.size());
            for (const Vec3& v : g.mesh->vertices)
                verts.push_back(p.position + p.rotation * Vec3::Scale(v, g.meshScale));
            // A mirroring scale turns the triangles inside out; keep them facing out.
            const bool flip = g.meshScale.x * g.meshScale.y * g.meshScale.z < 0;
            const auto& ix = g.mesh->indices;
            // An incomplete triple at the end of the index list is ignored.
            for (size_t i = 0; i + 2 < ix.size(); i += 3) {
                indices.push_back(base + ix[i]);
                indices.push_back(base + ix[flip ? i + 2 : i + 1]);
                indices.push_back(base + ix[flip ? i + 1 : i + 2]);
            }
            break;
        }
    }
}

// The upper clamp also bounds memory: 1024 cells make 1025 * 1025 vertices, about a million. Two
// cells per side make 9 vertices and 8 triangles.
std::shared_ptr<TriMesh> MakePlaneMesh(Vec2 size, int cells) {
    cells = std::clamp(cells, 1, 1024);
    auto m = std::make_shared<TriMesh>();
    const int n = cells + 1;
    // Dividing by `cells` puts the outer vertices exactly on the edge: a size of 10 with 2 cells
    // gives -5, 0 and 5.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m->vertices.push_back({size.x * (static_cast<float>(i) / cells - 0.5f), 0,
                                   size.y * (static_cast<float>(j) / cells - 0.5f)});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // With 2 cells per side (n = 3), the cell j = 1, i = 0 has corners a = 3, b = 4, c =
            // 6, d = 7.
            int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            // cross(c - a, b - a) points up: rows run along +Z, columns along +X.
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

}  // namespace cv::phys
