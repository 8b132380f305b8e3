#pragma once
// Triangle meshes. The greybox look needs only the primitives, made once and
// shared: a unit box (-0.5..0.5), a sphere of diameter 1, a capsule and a
// cylinder 2 high and 1 across along +Y, and a 1 x 1 plane facing +Y. Every
// triangle (a, b, c) winds so that Cross(b - a, c - a) points out of the shape.
// The round ones carry coarser versions of themselves, which a backend draws
// in their place when the shape covers few pixels (see ForPixels).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace cv {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane };

class Mesh {
  public:
    Mesh(std::string name, std::vector<Vec3> vertices, std::vector<Vec3> normals,
         std::vector<uint32_t> indices);

    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // "box", "sphere", "capsule", "cylinder", "plane".
    static bool PrimitiveFromName(std::string_view name, PrimitiveType& out);
    static const char* PrimitiveName(PrimitiveType type);

    const std::string& name() const { return name_; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    // Three per triangle.
    const std::vector<uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Axis-aligned bounds of the vertices, in mesh space.
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }
    // Unique for the run (a backend's cache key).
    uint64_t id() const { return id_; }

    // A stand-in with fewer triangles; `error` is how far (mesh units) its
    // surface strays from the shape at most.
    struct Detail {
        std::shared_ptr<const Mesh> mesh;
        float error = 0;
    };
    // Coarser versions, finest first, each with the same bounds; most meshes have none.
    const std::vector<Detail>& coarser() const { return coarser_; }
    void SetCoarser(std::vector<Detail> coarser) { coarser_ = std::move(coarser); }
    // The coarsest version whose error covers at most `tolerance` pixels when
    // one mesh unit covers `pixelsPerUnit` of them; this mesh when none does.
    const Mesh& ForPixels(float pixelsPerUnit, float tolerance) const;

  private:
    std::string name_;
    std::vector<Vec3> vertices_, normals_;
    std::vector<uint32_t> indices_;
    Vec3 min_, max_;
    uint64_t id_;
    std::vector<Detail> coarser_;
};

}  // namespace cv
