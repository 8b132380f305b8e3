/*
 * Puts meshes into GL buffers and draws them, adding draw calls and triangles to the shared
 * GlCounts. GlMesh uploads once in its constructor, where it also finds its bounds and whether its
 * surface is closed, and is then drawn as instances. GlDynamicMesh rewrites one buffer on each
 * Draw and enlarges it when needed. Both record their attribute layout in a vertex array, so
 * constructors, destructors and draws need a current GL context.
 */
#include "engine/render/gl/gl_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

namespace cv {

namespace {

// Edges by position, so seams and flat faces (which repeat vertices) still
// join up; 0.1 mm grid.
bool IsClosed(const std::vector<Vec3>& v, const std::vector<uint32_t>& idx) {
    if (idx.empty() || idx.size() % 3 != 0) return false;
    std::map<std::tuple<long, long, long>, uint32_t> ids;
    std::vector<uint32_t> at(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        auto key = std::make_tuple(std::lround(v[i].x * 1e4f), std::lround(v[i].y * 1e4f),
                                   std::lround(v[i].z * 1e4f));
        // emplace keeps an existing id, so vertices at one grid position share it: 1.00001 and
        // 1.00002 both round to 10000.
        at[i] = ids.emplace(key, uint32_t(ids.size())).first->second;
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < idx.size(); t += 3) {
        if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) return false;
        const uint32_t p[3] = {at[idx[t]], at[idx[t + 1]], at[idx[t + 2]]};
        // If counted, a triangle a-a-c would add two to edge a-c and spoil its total.
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) continue;  // no area
        // minmax gives both directions of an edge the same key.
        for (int e = 0; e < 3; ++e) ++edges[std::minmax(p[e], p[(e + 1) % 3])];
    }
    // A cube's 12 triangles give 18 edges, each met twice; an open rim counts 1, and three sheets
    // meeting on an edge count 3.
    return !edges.empty() &&
           std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 2; });
}

}  // namespace

GlDrawCounts& GlCounts() {
    static GlDrawCounts counts;
    return counts;
}

GlMesh::GlMesh(const std::vector<Vec3>& v, const std::vector<Vec3>& n,
               const std::vector<uint32_t>& idx) {
    if (!v.empty()) min_ = max_ = v[0];
    for (const Vec3& p : v) {
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
    }
    closed_ = IsClosed(v, idx);
    std::vector<float> data;
    data.reserve(v.size() * 6);
    for (size_t i = 0; i < v.size(); ++i) {
        // Vertices without a normal get up, which keeps six floats for every vertex.
        Vec3 nn = i < n.size() ? n[i] : Vec3::Up();
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z});
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    // The element buffer binding belongs to the bound vertex array, so vao_ must be bound here and
    // unbound before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    count_ = GLsizei(idx.size());
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMesh::DrawInstances(int count) const {
    if (count <= 0) return;
    // Binds nothing itself, so the caller must have bound this mesh's vertex array first.
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
    ++GlCounts().drawCalls;
    GlCounts().triangles += uint64_t(count_ / 3) * uint64_t(count);
}

GlDynamicMesh::GlDynamicMesh() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glBindVertexArray(0);
}

GlDynamicMesh::~GlDynamicMesh() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlDynamicMesh::Draw(const std::vector<GlVertex>& tris) {
    if (tris.empty()) return;
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and the uploads below need it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Reserving double the need avoids a new allocation for each slightly larger batch: 100
    // vertices reserve 200, and a following 150 fit.
    if (tris.size() > capacity_) {
        capacity_ = tris.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(GlVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(tris.size() * sizeof(GlVertex)), tris.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(tris.size()));
    ++GlCounts().drawCalls;
    GlCounts().triangles += tris.size() / 3;
}

}  // namespace cv
