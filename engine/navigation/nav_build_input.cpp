/*
 * Collects world triangles into one shared vertex and index list, split into pieces, and hashes
 * the result. AddBox and AddQuad make their corners and go through AddPiece, which filters
 * triangles, decides whether the piece is solid and records its bounds. Bounds and Hash then read
 * the stored pieces, so they reflect only triangles that passed the filter.
 */
#include "engine/navigation/nav_build_input.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

namespace cv {

namespace {

// Closed when every undirected edge is used by exactly two triangles. Vertices
// are compared by position, so unwelded soups are recognised too.
bool IsClosed(const std::vector<Vec3>& v, const std::vector<int>& tri) {
    if (tri.size() < 12) return false;  // fewer than four triangles cannot enclose
    std::map<std::tuple<float, float, float>, int> weld;
    std::vector<int> id(v.size());
    // emplace keeps an existing entry, so a repeated position gets the number of its first
    // appearance and triangles with separate copies of a corner still share edges.
    for (size_t i = 0; i < v.size(); ++i)
        id[i] =
            weld.emplace(std::make_tuple(v[i].x, v[i].y, v[i].z), int(weld.size())).first->second;
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t + 2 < tri.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            int a = id[tri[t + e]], b = id[tri[t + (e + 1) % 3]];
            if (a == b) continue;
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    // A box has 12 triangles with 36 sides, which pair up into 18 edges of count 2. A hole leaves
    // a count of 1, and a third triangle on an edge gives 3; both make the piece open.
    for (auto& [k, n] : edges)
        if (n != 2) return false;
    return !edges.empty();
}

// Folds bytes in one at a time, xor before multiply, so the order of the calls changes the result.
void Fnv(uint64_t& h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

bool NavMeshBuildInput::AddPiece(const std::vector<Vec3>& pv, const std::vector<int>& pi) {
    std::vector<int> kept;
    kept.reserve(pi.size());
    for (size_t t = 0; t + 2 < pi.size(); t += 3) {
        bool ok = true;
        for (int e = 0; e < 3; ++e) {
            int i = pi[t + e];
            if (i < 0 || size_t(i) >= pv.size() || !pv[i].IsFinite()) ok = false;
        }
        if (ok) kept.insert(kept.end(), pi.begin() + t, pi.begin() + t + 3);
    }
    if (kept.empty()) return false;

    Piece piece;
    // Must be read before the indices are appended below, while the count still equals the new
    // piece's first triangle.
    piece.firstTriangle = triangleCount();
    piece.triangleCount = int(kept.size() / 3);
    // One dropped triangle may leave a hole, so the piece then counts as open without testing its
    // edges.
    piece.solid = kept.size() == pi.size() && IsClosed(pv, kept);
    constexpr float inf = std::numeric_limits<float>::infinity();
    piece.min = {inf, inf, inf};
    piece.max = {-inf, -inf, -inf};
    int base = int(verts.size());
    for (const Vec3& p : pv) verts.push_back(p);
    // Indices are shifted by the vertices already stored. Bounds grow only from vertices that a
    // kept triangle uses, so a stray unused vertex does not widen them.
    for (int i : kept) {
        indices.push_back(base + i);
        const Vec3& p = pv[i];
        piece.min = {std::min(piece.min.x, p.x), std::min(piece.min.y, p.y),
                     std::min(piece.min.z, p.z)};
        piece.max = {std::max(piece.max.x, p.x), std::max(piece.max.y, p.y),
                     std::max(piece.max.z, p.z)};
    }
    pieces.push_back(piece);
    return true;
}

void NavMeshBuildInput::AddBox(Vec3 c, Vec3 size, float yawDeg) {
    Quat q = Quat::AngleAxis(yawDeg, Vec3::Up());
    Vec3 h = size * 0.5f;
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back(c + q * Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Corner i has +x when bit 0, +y when bit 1, +z when bit 2.
    std::vector<int> idx = {0, 4, 6, 0, 6, 2,   // -x
                            1, 3, 7, 1, 7, 5,   // +x
                            0, 1, 5, 0, 5, 4,   // -y
                            2, 6, 7, 2, 7, 3,   // +y
                            0, 2, 3, 0, 3, 1,   // -z
                            4, 5, 7, 4, 7, 6};  // +z
    AddPiece(v, idx);
}

// The winding makes the face point up (+Y). Six indices are too few for a closed piece.
void NavMeshBuildInput::AddQuad(float minX, float minZ, float maxX, float maxZ, float y) {
    AddPiece({{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}},
             {0, 1, 2, 0, 2, 3});
}

void NavMeshBuildInput::Bounds(Vec3& mn, Vec3& mx) const {
    if (pieces.empty()) {
        mn = mx = {};
        return;
    }
    mn = pieces[0].min;
    mx = pieces[0].max;
    for (const Piece& p : pieces) {
        mn = {std::min(mn.x, p.min.x), std::min(mn.y, p.min.y), std::min(mn.z, p.min.z)};
        mx = {std::max(mx.x, p.max.x), std::max(mx.y, p.max.y), std::max(mx.z, p.max.z)};
    }
}

uint64_t NavMeshBuildInput::Hash() const {
    uint64_t h = 1469598103934665603ull;
    for (const Piece& p : pieces) {
        for (int t = p.firstTriangle; t < p.firstTriangle + p.triangleCount; ++t)
            for (int e = 0; e < 3; ++e) {
                // Hashes positions instead of indices, so the same triangles give the same hash
                // whether or not they share vertices. Reordering pieces or triangles changes it.
                const Vec3& v = verts[indices[t * 3 + e]];
                float xyz[3] = {v.x, v.y, v.z};
                Fnv(h, xyz, sizeof xyz);
            }
        uint8_t solid = p.solid;
        Fnv(h, &solid, 1);
    }
    return h;
}

}  // namespace cv
