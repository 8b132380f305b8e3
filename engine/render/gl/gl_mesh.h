#pragma once
// Triangle geometry on the GPU: positions (attribute 0) and normals (1),
// 32-bit indices. Every draw goes through here or GlDynamicMesh, so the
// counts below are the context's draw calls and triangles.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace cv {

// Running totals since the program started; a frame's share is the difference.
struct GlDrawCounts {
    uint64_t drawCalls = 0;
    uint64_t triangles = 0;
    uint64_t culled = 0;  // mesh draws left out as outside the view volume
};
GlDrawCounts& GlCounts();

class GlMesh {
  public:
    // `normals` may be empty (all +Y) or as long as `vertices`.
    GlMesh(const std::vector<Vec3>& vertices, const std::vector<Vec3>& normals,
           const std::vector<uint32_t>& indices);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Binds the vertex array, so the caller can point the per-instance
    // attributes (4 and up) at its buffer before DrawInstances.
    void Bind() const { glBindVertexArray(vao_); }
    void DrawInstances(int count) const;

    // Axis-aligned bounds of the vertices, in mesh space (for culling).
    Vec3 boundsMin() const { return min_; }
    Vec3 boundsMax() const { return max_; }
    int triangleCount() const { return count_ / 3; }
    // Every edge (by position) bounds exactly two triangles: a closed surface,
    // whose back faces never come nearer than its front ones.
    bool closed() const { return closed_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
    Vec3 min_, max_;
    bool closed_ = false;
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
