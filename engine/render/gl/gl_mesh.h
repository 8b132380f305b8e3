#pragma once
// Triangle geometry on the GPU: positions (attribute 0) and normals (1),
// 32-bit indices.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cv {

class GlMesh {
  public:
    // `normals` may be empty (all +Y) or as long as `vertices`.
    GlMesh(const std::vector<Vec3>& vertices, const std::vector<Vec3>& normals,
           const std::vector<uint32_t>& indices);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

// Interleaved position, uv and colour for lines, particles and the HUD,
// refilled every draw.
struct GlVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class GlDynamicMesh {
  public:
    GlDynamicMesh();
    ~GlDynamicMesh();
    GlDynamicMesh(const GlDynamicMesh&) = delete;
    GlDynamicMesh& operator=(const GlDynamicMesh&) = delete;

    // Triangles, three vertices each.
    void Draw(const std::vector<GlVertex>& triangles);

  private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;  // vertices
};

}  // namespace cv
