// Recast side of the build: geometry to compressed tile-cache layers.

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/stop_request.h"
#include "engine/navigation/detour_vec.h"
#include "engine/navigation/nav_mesh_impl.h"

namespace cv::nav {

// Stores the bytes unchanged, so the compressed size equals the input size and decompress is a
// plain copy back.
dtStatus RawCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                 unsigned char* compressed, const int maxCompressedSize,
                                 int* compressedSize) {
    // Tested before the copy so that it cannot run past the destination; on this path
    // *compressedSize is left unwritten.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, size_t(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus RawCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                   unsigned char* buffer, const int maxBufferSize,
                                   int* bufferSize) {
    // The stored size is also the unpacked size, so it can be compared with the output buffer
    // directly.
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, size_t(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

// The tile cache calls this while it makes a tile's navmesh, including after a carving box changes
// the tile. It turns the cache's walkable marker into kWalkFlag and puts every polygon in area 0,
// so walkability is carried by the flags alone.
void FlagPolys::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                        unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        // Read before the next line overwrites the area.
        bool walk = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA;
        polyAreas[i] = 0;
        polyFlags[i] = walk ? kWalkFlag : 0;
    }
}

namespace {

// Recast objects must go back through their own rcFree function, not delete. One overload per type
// lets a single deleter serve every RcPtr.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, HeightfieldFree>;

// Both windings count: pieces come from colliders whose face order is theirs.
bool WalkableTriangle(const Vec3& a, const Vec3& b, const Vec3& c, float cosSlope) {
    // The cross product's length is twice the triangle's area, so the length test drops degenerate
    // triangles before the division. |n.y| / len is the cosine of the tilt: 1 for a flat floor, 0
    // for a wall. With a 45 degree limit, cosSlope is about 0.707 and a 30 degree ramp (0.866)
    // passes.
    Vec3 n = Vec3::Cross(b - a, c - a);
    float len = n.Length();
    return len > 1e-12f && std::fabs(n.y) / len >= cosSlope;
}

// Height where the vertical line at (x, z) meets the triangle, if it does.
bool ColumnHit(const Vec3& a, const Vec3& b, const Vec3& c, float x, float z, float& y) {
    // Twice the signed area of the triangle seen from above, and the divisor for the weights
    // below; it goes to zero as the face becomes vertical.
    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-9f) return false;  // vertical face
    // u, v and w are barycentric weights in the xz plane. For a = (0,0,0), b = (4,4,0), c =
    // (0,0,4) and the point x = 1, z = 1, d is 16, the weights are 0.5, 0.25 and 0.25, and y is 1.
    float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    float w = 1.0f - u - v;
    // Slightly below zero, so that a column on the edge shared by two triangles does not slip
    // between them through rounding.
    constexpr float e = -1e-5f;
    if (u < e || v < e || w < e) return false;
    y = u * a.y + v * b.y + w * c.y;
    return true;
}

// Fills each column of a closed piece from its lowest to its highest surface.
// The filler is not walkable; merging keeps the walkable top the rasteriser made.
void FillSolid(rcContext& ctx, rcHeightfield& hf, const NavMeshBuildInput& in,
               const NavMeshBuildInput::Piece& p, int mergeThr) {
    const float cs = hf.cs, ch = hf.ch;
    // The piece may reach far beyond this tile, so its cell range is clipped to the heightfield; a
    // piece wholly outside gives an empty range. floor matters for that: an upper bound of -0.5
    // must become -1, while a plain cast would give 0 and visit a column.
    int x0 = std::max(0, int(std::floor((p.min.x - hf.bmin[0]) / cs)));
    int x1 = std::min(hf.width - 1, int(std::floor((p.max.x - hf.bmin[0]) / cs)));
    int z0 = std::max(0, int(std::floor((p.min.z - hf.bmin[2]) / cs)));
    int z1 = std::min(hf.height - 1, int(std::floor((p.max.z - hf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // Columns are sampled at the cell's centre. hf.height counts cells along z, not
            // upwards.
            float cx = hf.bmin[0] + (x + 0.5f) * cs, cz = hf.bmin[2] + (z + 0.5f) * cs;
            float lo = INFINITY, hi = -INFINITY;
            for (int t = p.firstTriangle; t < p.firstTriangle + p.triangleCount; ++t) {
                float y;
                if (ColumnHit(in.verts[in.indices[t * 3]], in.verts[in.indices[t * 3 + 1]],
                              in.verts[in.indices[t * 3 + 2]], cx, cz, y)) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
            }
            // Skips columns with no hit, where hi is still -infinity, and those where all hits are
            // at one height, which leave nothing to fill.
            if (!(hi > lo)) continue;
            // The bottom rounds down and the top up, so partly covered voxels are filled: with ch
            // = 0.5, surfaces 0.7 and 2.2 above the base give cells 1 to 5. The clamp keeps both
            // ends in range for the narrowing to unsigned short.
            int smin = std::clamp(int(std::floor((lo - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
            int smax = std::clamp(int(std::ceil((hi - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
            if (smax > smin)
                rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, RC_NULL_AREA,
                          mergeThr);
        }
}

// The layer data is Detour memory and needs dtFree. Clearing the list afterwards leaves the caller
// no freed pointers.
void FreeBlobs(std::vector<LayerBlob>& blobs) {
    for (LayerBlob& b : blobs) dtFree(b.data);
    blobs.clear();
}

}  // namespace

// Works out how many tiles cover the ground, starting from its minimum corner, and writes `grid`
// only on success. With 12 m tiles (48 cells of 0.25), ground of 100 x 30 m needs 9 x 3 tiles.
bool PlanGrid(const NavMeshBuildInput& in, const NavMeshSettings& s, TileGrid& grid,
              std::string& error) {
    if (in.empty()) {
        error = "no walkable geometry";
        return false;
    }
    Vec3 bmin, bmax;
    in.Bounds(bmin, bmax);
    // BuildTileLayers pads its bounds in the same way. Change both together, or grid.orig and the
    // voxel bounds will no longer agree.
    bmin.y -= s.cellHeight;
    bmax.y += s.agentHeight;
    if (!bmin.IsFinite() || !bmax.IsFinite()) {
        error = "walkable geometry with a coordinate that is not finite";
        return false;
    }
    // In double: a huge level overflows int before it could be refused.
    const double tcs = double(s.tileSize) * s.cellSize;
    // At least one tile each way, so geometry with no extent along an axis still gets a grid.
    const double w = std::max(1.0, std::ceil((double(bmax.x) - bmin.x) / tcs));
    const double h = std::max(1.0, std::ceil((double(bmax.z) - bmin.z) / tcs));
    if (w * h > kMaxNavTiles) {
        error = fmt::format(
            "walkable ground of {:.0f} x {:.0f} m needs {:.0f} x {:.0f} navmesh tiles; at most {} "
            "(make the ground smaller or the cells larger)",
            double(bmax.x) - bmin.x, double(bmax.z) - bmin.z, w, h, kMaxNavTiles);
        return false;
    }
    // The casts cannot overflow: both counts are at least 1 and their product has passed the
    // limit, so neither exceeds kMaxNavTiles.
    grid.width = int(w);
    grid.height = int(h);
    Store(bmin, grid.orig);
    return true;
}

namespace {

// Recast's settings for one tile of `s`'s size; bounds are set per tile.
rcConfig TileConfig(const NavMeshSettings& s) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxels never grant more than the
    // settings allow. With cells of 0.1 high and 0.25 wide, a height of 1.85 becomes 19 cells, a
    // climb of 0.35 becomes 3 and a radius of 0.6 becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border lets erosion see walls just outside the tile, so neighbouring tiles agree along
    // their shared edge. It has to stay wider than the radius. A radius of 2 cells gives a border
    // of 5 and a width of 48 + 10 = 58 cells.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    return cfg;
}

// The input's triangles (with their area: walkable or not) and solid pieces by the tiles
// they reach, bordered as each tile's heightfield is.
struct TileBins {
    std::vector<unsigned char> areas;      // per triangle
    std::vector<std::vector<int>> tris;    // per tile: triangle indices
    std::vector<std::vector<int>> solids;  // per tile: piece indices
};

// Sorts the geometry once, so that each tile later visits only what reaches it. An item near or
// across a tile edge is listed in several tiles.
TileBins BinByTile(const NavMeshBuildInput& in, const NavMeshSettings& s, const TileGrid& grid,
                   const Vec3& bmin, float tcs, float border) {
    TileBins bins;
    const int ntiles = grid.width * grid.height;
    bins.tris.resize(ntiles);
    bins.solids.resize(ntiles);
    // Calls `add` for each tile whose bordered area the box touches. With 12 m tiles and a 1.25 m
    // border, a box from x = 11 to 11.5 gives floor(9.75 / 12) = 0 and floor(12.75 / 12) = 1, so
    // it goes into both tiles.
    auto tileRange = [&](float mnx, float mnz, float mxx, float mxz, auto&& add) {
        int tx0 = std::max(0, int(std::floor((mnx - border - bmin.x) / tcs)));
        int tx1 = std::min(grid.width - 1, int(std::floor((mxx + border - bmin.x) / tcs)));
        int tz0 = std::max(0, int(std::floor((mnz - border - bmin.z) / tcs)));
        int tz1 = std::min(grid.height - 1, int(std::floor((mxz + border - bmin.z) / tcs)));
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx) add(tz * grid.width + tx);
    };
    const int ntris = in.triangleCount();
    bins.areas.resize(ntris);
    const float cosSlope = std::cos(s.agentSlope * kDeg2Rad);
    for (int t = 0; t < ntris; ++t) {
        const Vec3& a = in.verts[in.indices[t * 3]];
        const Vec3& b = in.verts[in.indices[t * 3 + 1]];
        const Vec3& c = in.verts[in.indices[t * 3 + 2]];
        // Triangles that are too steep stay in the bins: they are rasterised as unwalkable and so
        // still block.
        bins.areas[t] = WalkableTriangle(a, b, c, cosSlope) ? RC_WALKABLE_AREA : RC_NULL_AREA;
        tileRange(std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                  std::max({a.z, b.z, c.z}), [&](int tile) { bins.tris[tile].push_back(t); });
    }
    for (size_t i = 0; i < in.pieces.size(); ++i) {
        const auto& p = in.pieces[i];
        // Other pieces contribute their surfaces only, with no filling between them.
        if (p.solid)
            tileRange(p.min.x, p.min.z, p.max.x, p.max.z,
                      [&](int tile) { bins.solids[tile].push_back(int(i)); });
    }
    return bins;
}

// One tile's voxel layers: its triangles rasterised, its solids filled, filtered, eroded by
// the agent's radius and cut into layers. Null with `error` on a failure.
RcPtr<rcHeightfieldLayerSet> VoxelLayers(rcContext& ctx, const rcConfig& tc,
                                         const NavMeshBuildInput& in, const TileBins& bins,
                                         int tile, std::string& error) {
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf ||
        !rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch)) {
        error = "out of memory for a heightfield";
        return nullptr;
    }
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int t : bins.tris[tile]) {
        // Only the index triples are copied; they still refer to the shared vertex array.
        // tileAreas must keep one entry per triple, in the same order.
        tileTris.insert(tileTris.end(), in.indices.begin() + t * 3, in.indices.begin() + t * 3 + 3);
        tileAreas.push_back(bins.areas[t]);
    }
    if (!rcRasterizeTriangles(&ctx, Ptr(in.verts[0]), int(in.verts.size()), tileTris.data(),
                              tileAreas.data(), int(tileAreas.size()), *hf, tc.walkableClimb)) {
        error = "rasterising failed";
        return nullptr;
    }
    // Has to happen before the filters and the compact heightfield, or the hollow inside of a
    // closed collider would count as open space with a floor to stand on.
    for (int pi : bins.solids[tile]) FillSolid(ctx, *hf, in, in.pieces[pi], tc.walkableClimb);

    // This filter can make spans walkable again, such as low kerbs, while the next two only take
    // walkability away. Run last, it could restore spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    RcPtr<rcHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
    // The short circuit keeps the order: allocations are checked before use, and erosion comes
    // before the cut because layers copy the eroded areas. The border is given to the last step so
    // that layers cover just the tile itself.
    if (!chf || !lset ||
        !rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf) ||
        !rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf) ||
        !rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset)) {
        error = "building voxel layers failed";
        return nullptr;
    }
    return lset;
}

// Tile (tx, tz)'s layers packed for the tile cache onto `out`.
bool PackLayers(const rcHeightfieldLayerSet& lset, int tx, int tz, const NavMeshSettings& s,
                dtTileCacheCompressor& comp, std::vector<LayerBlob>& out, std::string& error) {
    // Floors above one another in a tile come out as separate layers that share tx and ty and
    // differ in tlayer. A tile with no layers adds nothing and still succeeds.
    for (int i = 0; i < lset.nlayers; ++i) {
        const rcHeightfieldLayer& l = lset.layers[i];
        dtTileCacheLayerHeader h;
        h.magic = DT_TILECACHE_MAGIC;
        h.version = DT_TILECACHE_VERSION;
        h.tx = tx;
        // The tile cache's y is the grid's second axis, which is z in the world.
        h.ty = tz;
        h.tlayer = i;
        dtVcopy(h.bmin, l.bmin);
        dtVcopy(h.bmax, l.bmax);
        // Span tops sit one cell above the surface they came from.
        h.bmin[1] -= s.cellHeight;
        h.bmax[1] -= s.cellHeight;
        // A layer is as wide as the tile without its border, and tileSize is capped at 128 on
        // loading, so these fit in a byte.
        h.width = (unsigned char)l.width;
        h.height = (unsigned char)l.height;
        h.minx = (unsigned char)l.minx;
        h.maxx = (unsigned char)l.maxx;
        h.miny = (unsigned char)l.miny;
        h.maxy = (unsigned char)l.maxy;
        h.hmin = (unsigned short)l.hmin;
        h.hmax = (unsigned short)l.hmax;
        LayerBlob blob;
        // On a failure, layers packed earlier stay in `out`; BuildTileLayers frees them.
        if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &h, l.heights, l.areas, l.cons, &blob.data,
                                                 &blob.size))) {
            error = "packing a voxel layer failed";
            return false;
        }
        out.push_back(blob);
    }
    return true;
}

}  // namespace

// Plans the grid, bins the geometry, then voxelises and packs tile by tile. On success the caller
// owns the blobs in `out` and must release their data with dtFree; on any failure `out` comes back
// empty and `error` is set.
bool BuildTileLayers(const NavMeshBuildInput& in, const NavMeshSettings& s,
                     dtTileCacheCompressor& comp, TileGrid& grid, std::vector<LayerBlob>& out,
                     std::string& error) {
    // Drops the entries without freeing their data, so the caller must have released or handed
    // over any earlier blobs.
    out.clear();
    if (!PlanGrid(in, s, grid, error)) return false;
    Vec3 bmin, bmax;
    in.Bounds(bmin, bmax);
    bmin.y -= s.cellHeight;
    bmax.y += s.agentHeight;

    const rcConfig cfg = TileConfig(s);
    // Span heights are stored in cells with a fixed upper limit, and the headroom added above
    // counts towards it. Past the limit, FillSolid's clamp would flatten the upper floors.
    if ((bmax.y - bmin.y) / s.cellHeight > RC_SPAN_MAX_HEIGHT) {
        error = "the level is too tall for the cell height";
        return false;
    }

    const float tcs = s.tileSize * s.cellSize;
    const float border = cfg.borderSize * s.cellSize;
    const TileBins bins = BinByTile(in, s, grid, bmin, tcs, border);

    rcContext ctx(false);
    for (int tz = 0; tz < grid.height; ++tz)
        for (int tx = 0; tx < grid.width; ++tx) {
            const int tile = tz * grid.width + tx;
            // No triangles means no surface, so the tile is left out of the result altogether.
            if (bins.tris[tile].empty()) continue;
            // Polled before each tile that has work, so a stop takes effect after at most one
            // tile. It is reported as a failure with the error "stopped".
            if (StopRequested()) {
                error = "stopped";
                FreeBlobs(out);
                return false;
            }
            rcConfig tc = cfg;
            // The span must equal cfg.width cells. With the defaults, tile 1 runs from 12 - 1.25 =
            // 10.75 to 24 + 1.25 = 25.25 m past the corner: 14.5 m, or 58 cells of 0.25.
            tc.bmin[0] = bmin.x + tx * tcs - border;
            // The vertical range is the whole level's for every tile, so heights in cells share
            // one base across tiles.
            tc.bmin[1] = bmin.y;
            tc.bmin[2] = bmin.z + tz * tcs - border;
            tc.bmax[0] = bmin.x + (tx + 1) * tcs + border;
            tc.bmax[1] = bmax.y;
            tc.bmax[2] = bmin.z + (tz + 1) * tcs + border;

            RcPtr<rcHeightfieldLayerSet> lset = VoxelLayers(ctx, tc, in, bins, tile, error);
            if (!lset || !PackLayers(*lset, tx, tz, s, comp, out, error)) {
                FreeBlobs(out);
                return false;
            }
        }
    // Reached when every tile built without error but left no layer, for example when all faces
    // are too steep or erosion removed the ground.
    if (out.empty()) {
        error = "no walkable surface in the geometry";
        return false;
    }
    return true;
}

}  // namespace cv::nav
