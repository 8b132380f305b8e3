/*
 * Builds a tiled Detour navmesh from triangles or from a cache file, then serves path,
 * nearest-point and ray queries, box obstacles and a crowd of agents on it. A build runs in a
 * fixed order: tile grid, layers, tile cache, mesh, query, crowd, each resting on the ones before.
 * The Detour objects live in Impl and are dropped together by Clear. Points from callers are
 * snapped to a nearby polygon before Detour uses them. Obstacle changes wait in a queue until
 * UpdateObstacles rebuilds tiles and raises version_, after which CorridorValid tells whether an
 * agent's path still stands.
 */
#include "engine/navigation/nav_mesh_core.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/output_file.h"
#include "engine/navigation/detour_vec.h"
#include "engine/navigation/nav_mesh_impl.h"

namespace cv {

using namespace nav;

namespace {

// Limits both the polygons and the corners of a path. A longer route is cut off before the goal
// polygon, so CalculatePath reports it as partial.
constexpr int kMaxPathPolys = 1024;  // static path queries
// Size of the search's node pool. When a search runs out, Detour returns the best route found so
// far as a partial result.
constexpr int kQueryNodes = 4096;
constexpr float kWideSearch = 8.0f;           // placing agents: extents x this after a miss
constexpr uint32_t kCacheMagic = 0x434E5643;  // "CVNC"
constexpr uint32_t kCacheVersion = 2;         // 2: checksum, grid checked against the settings

bool Finite(Vec3 v) {
    return v.IsFinite();
}

// The smallest power of two that holds v, as an exponent: 4 gives 2, 5 gives 3, and 1 or less
// gives 0.
int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

}  // namespace

dtCrowdAgentParams NavMeshCore::Impl::ToDetour(const NavMeshCore::AgentParams& p) const {
    dtCrowdAgentParams d;
    // Fields not set below, such as the user data pointer, must not hold stack garbage, since
    // Detour copies the whole struct.
    std::memset(&d, 0, sizeof d);
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 4 m around for neighbours and walls
    // and 15 m ahead to shorten its path.
    d.collisionQueryRange = p.radius * 8.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = p.avoidance ? 2.0f : 0.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Without avoidance the agent still follows and optimises its path; it only stops steering
    // round and pushing away from others.
    if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Slot 0 of the avoidance settings and of the filters are the ones InitQueries fills in, so
    // these indices must change together with it.
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

// This filter serves the static queries and the corridor checks. The crowd has its own filter with
// the same flags, set in InitQueries; if they differed, agents and path queries would disagree on
// what is walkable.
NavMeshCore::NavMeshCore() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkFlag);
    impl_->filter.setExcludeFlags(0);
}

NavMeshCore::~NavMeshCore() {
    Clear();
}

void NavMeshCore::Clear() {
    Impl& m = *impl_;
    // The crowd and the query keep pointers into the mesh, so they go before it.
    m.crowd.reset();
    m.query.reset();
    m.cache.reset();  // before the mesh: it holds no pointer into it, but tiles go first
    m.mesh.reset();
    // nextObstacle is not reset, so an id handed out before a rebuild does not come to name a new
    // obstacle.
    m.obstacles.clear();
    m.pending.clear();
    m.cacheDirty = false;
    m.layerCount = 0;
    m.grid = {};
    agentDest_.clear();
    ++version_;
}

// The crowd is the last object a build creates, and a failed build clears it again, so its
// presence means that everything else exists too.
bool NavMeshCore::ready() const {
    return impl_->crowd != nullptr;
}

int NavMeshCore::tileCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& nav = *impl_->mesh;
    int n = 0;
    // getMaxTiles is the capacity, not the number in use: free slots have no header, and a tile
    // fully covered by obstacles can have no polygons. Neither is counted.
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* t = nav.getTile(i);
        if (t && t->header && t->header->polyCount > 0) ++n;
    }
    return n;
}

int NavMeshCore::polyCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& nav = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* t = nav.getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

uint64_t NavMeshCore::CacheKey(const NavMeshBuildInput& input, const NavMeshSettings& s) {
    uint64_t h = input.Hash();
    // Mixes in the exact bits of a float, so the smallest change of a setting gives another key.
    // The shifts make the order of the calls matter.
    auto mix = [&h](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        h ^= u + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    };
    mix(s.agentRadius);
    mix(s.agentHeight);
    mix(s.agentClimb);
    mix(s.agentSlope);
    mix(s.cellSize);
    mix(s.cellHeight);
    mix(float(s.tileSize));
    // The format version is part of the key, and the key is the file name, so raising the version
    // also makes the build look for a new file. maxAgents, maxObstacles and queryExtents are not
    // mixed in; changing them keeps the cache usable.
    mix(float(kCacheVersion));
    return h;
}

namespace {

bool ValidSettings(const NavMeshSettings& s, std::string& error) {
    auto pos = [](float v) { return std::isfinite(v) && v > 0; };
    // The cell sizes are tested as not at least the minimum, so that NaN, for which every
    // comparison is false, is refused as well.
    if (!pos(s.agentRadius) || !pos(s.agentHeight) || !(s.cellSize >= kMinCellSize) ||
        !(s.cellHeight >= kMinCellHeight) || !std::isfinite(s.agentClimb) || s.agentClimb < 0 ||
        !std::isfinite(s.agentSlope) || s.agentSlope <= 0 || s.agentSlope >= 90) {
        error = "navigation settings out of range";
        return false;
    }
    if (s.tileSize < 16 || s.tileSize > 128) {
        error = "tileSize must be 16..128 cells";
        return false;
    }
    return true;
}

// The data comes from Detour's allocator and must go back to it. Clearing the vector alone frees
// nothing, which InitTileCache relies on once the tile cache owns the data.
void FreeBlobs(std::vector<LayerBlob>& blobs) {
    for (LayerBlob& b : blobs) dtFree(b.data);
    blobs.clear();
}

// FNV-1a over the cache's contents after its checksum field.
uint64_t Checksum(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Layout: magic, version, key, checksum, grid origin, width, height, layer
// count, then each layer as its size and bytes.
constexpr size_t kCacheHeader = 8 + 8 + 8;
// Tile-cache layers per tile (floors above each other) a cache may hold.
constexpr int kMaxLayersPerTile = 32;

bool SaveCache(const std::filesystem::path& file, uint64_t key, const TileGrid& grid,
               const std::vector<LayerBlob>& blobs) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The body is put together first because the header holds its checksum. Its first 24 bytes are
    // three floats of origin and three 32-bit counts. Values are written as they lie in memory, so
    // the file suits machines with the same byte order.
    std::string body;
    auto put = [&body](const void* p, size_t n) { body.append(static_cast<const char*>(p), n); };
    int32_t dims[3] = {grid.width, grid.height, int32_t(blobs.size())};
    put(grid.orig, sizeof grid.orig);
    put(dims, sizeof dims);
    for (const LayerBlob& b : blobs) {
        int32_t size = b.size;
        put(&size, sizeof size);
        put(b.data, size_t(b.size));
    }
    uint32_t head[2] = {kCacheMagic, kCacheVersion};
    uint64_t sum = Checksum(body);
    std::string out;
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    out.append(reinterpret_cast<const char*>(&key), sizeof key);
    out.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    out += body;
    // Readers never see half a file, and a symlink at the name is replaced.
    return WriteOwnFile(file.parent_path(), file.filename().string(), out, true);
}

// Detour trusts its layers: a cell that is cut short or links to a neighbour that
// does not link back sends its contour walk into a division by zero. So a layer
// from a file must look exactly as BuildTileLayers makes them: one full tile of
// raw cells where it belongs, links only between walkable cells, both ways.
bool SoundLayer(const unsigned char* data, int size, const TileGrid& grid,
                const NavMeshSettings& s) {
    // The caller has already made sure that size covers at least this header. The cells follow it
    // at the next multiple of four: a header of 54 bytes would put them at 56.
    const auto* h = reinterpret_cast<const dtTileCacheLayerHeader*>(data);
    const int headerSize = (int(sizeof(dtTileCacheLayerHeader)) + 3) & ~3;
    const int w = h->width, d = h->height;
    // The header's size fields are checked against the settings before anything uses them as an
    // index. A 48-cell tile must carry exactly 48 * 48 * 3 = 6912 bytes after the header.
    if (h->magic != DT_TILECACHE_MAGIC || h->version != DT_TILECACHE_VERSION || h->tx < 0 ||
        h->tx >= grid.width || h->ty < 0 || h->ty >= grid.height || h->tlayer < 0 ||
        h->tlayer >= kMaxLayersPerTile || w != s.tileSize || d != s.tileSize ||
        size != headerSize + w * d * 3 || h->minx > h->maxx || h->maxx >= w || h->miny > h->maxy ||
        h->maxy >= d || h->hmin > h->hmax)
        return false;
    // Corners may be off by half a cell to allow for float rounding. With 48 cells of 0.25 m a
    // tile is 12 m wide, so tile 2 must start 24 m from the origin, give or take 0.125 m.
    const float tile = s.tileSize * s.cellSize, slack = s.cellSize * 0.5f;
    const float x0 = grid.orig[0] + h->tx * tile, z0 = grid.orig[2] + h->ty * tile;
    // Must come before the distance tests below: NaN is not greater than slack and would pass
    // them.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(h->bmin[i]) || !std::isfinite(h->bmax[i]) || h->bmin[i] > h->bmax[i])
            return false;
    if (std::fabs(h->bmin[0] - x0) > slack || std::fabs(h->bmax[0] - x0 - tile) > slack ||
        std::fabs(h->bmin[2] - z0) > slack || std::fabs(h->bmax[2] - z0 - tile) > slack)
        return false;
    // Each cell has one byte in each of three planes, in this order: heights, areas, connections.
    const unsigned char* areas = data + headerSize + w * d;
    const unsigned char* cons = areas + w * d;
    // Opposite directions are two apart, so (dir + 2) & 3 is the way back: direction 3 (-z) is
    // answered by direction 1 (+z).
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDz[4] = {0, 1, 0, -1};
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            const int i = x + z * w;
            for (int dir = 0; dir < 4; ++dir) {
                // The low four bits are links within the tile. Detour keeps its portals to other
                // tiles in the high four, which are not looked at here.
                if (!(cons[i] & (1 << dir))) continue;
                const int nx = x + kDx[dir], nz = z + kDz[dir];
                // A link within the tile cannot leave it, and the test has to come before n is
                // used to index the planes.
                if (nx < 0 || nz < 0 || nx >= w || nz >= d) return false;
                const int n = nx + nz * w;
                if (areas[i] == DT_TILECACHE_NULL_AREA || areas[n] == DT_TILECACHE_NULL_AREA ||
                    !(cons[n] & (1 << ((dir + 2) & 3))))
                    return false;
            }
        }
    return true;
}

// Reads a cache made for `key` and the tile grid `expected`. False with the
// reason when there is none (`why` empty) or it cannot be trusted.
bool LoadCache(const std::filesystem::path& file, uint64_t key, const TileGrid& expected,
               const NavMeshSettings& s, TileGrid& grid, std::vector<LayerBlob>& blobs,
               std::string& why) {
    why.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // No layer is larger than a tile's whole grid of cells; a bigger file is not ours.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // The bound is checked before the file is read into memory. A grid of 2 by 3 tiles may hold 6
    // * 32 = 192 layers, each a 4-byte size and up to 1 MiB. The cast comes first so that the
    // product is not computed in int.
    const uintmax_t most =
        kCacheHeader + 24 +
        uintmax_t(expected.width) * expected.height * kMaxLayersPerTile * (4 + (1u << 20));
    if (ec || size < kCacheHeader + 24 || size > most) {
        why = "wrong size";
        return false;
    }
    std::string bytes(size_t(size), '\0');
    {
        std::ifstream f(file, std::ios::binary);
        if (!f.read(bytes.data(), std::streamsize(bytes.size()))) {
            why = "cannot be read";
            return false;
        }
    }
    size_t at = 0;
    // Copies the next n bytes and moves on, or leaves everything untouched when too few remain.
    // The fixed fields need no check of the result, because the file is known to hold at least 48
    // bytes.
    auto take = [&](void* p, size_t n) {
        if (at + n > bytes.size()) return false;
        std::memcpy(p, bytes.data() + at, n);
        at += n;
        return true;
    };
    uint32_t head[2] = {};
    uint64_t fileKey = 0, sum = 0;
    take(head, sizeof head);
    take(&fileKey, sizeof fileKey);
    take(&sum, sizeof sum);
    // The key is also in the file name; comparing the stored one catches a file that was renamed
    // or copied.
    if (head[0] != kCacheMagic || head[1] != kCacheVersion || fileKey != key) {
        why = "made for other geometry or by another version";
        return false;
    }
    // The position is now just past the 24 header bytes, where the summed part begins.
    if (Checksum(std::string_view(bytes).substr(at)) != sum) {
        why = "checksum mismatch";
        return false;
    }
    int32_t dims[3] = {};
    take(grid.orig, sizeof grid.orig);
    take(dims, sizeof dims);
    // The origin is compared bit for bit, as the same input and settings must plan the same grid.
    // At least one layer is required, so success means that blobs is not empty.
    if (dims[0] != expected.width || dims[1] != expected.height ||
        std::memcmp(grid.orig, expected.orig, sizeof grid.orig) != 0 || dims[2] <= 0 ||
        dims[2] > expected.width * expected.height * kMaxLayersPerTile) {
        why = "its tile grid does not match the settings";
        return false;
    }
    grid.width = dims[0];
    grid.height = dims[1];
    for (int i = 0; i < dims[2]; ++i) {
        int32_t n = 0;
        // The lower limit makes the header readable for SoundLayer, and the size is compared with
        // what is left before memory is allocated for it. Leaving the loop early is caught by the
        // count below.
        if (!take(&n, sizeof n) || n < int32_t(sizeof(dtTileCacheLayerHeader)) || n > (1 << 24) ||
            at + size_t(n) > bytes.size())
            break;
        LayerBlob b;
        b.size = n;
        b.data = static_cast<unsigned char*>(dtAlloc(size_t(n), DT_ALLOC_PERM));
        take(b.data, size_t(n));
        // Stored before it is checked, so that FreeBlobs releases this layer along with the
        // earlier ones.
        blobs.push_back(b);
        if (!SoundLayer(b.data, b.size, grid, s)) {
            FreeBlobs(blobs);
            why = "layer " + std::to_string(i) + " is damaged";
            return false;
        }
    }
    // Bytes left over after the last layer are refused just like missing layers.
    if (int(blobs.size()) != dims[2] || at != bytes.size()) {
        FreeBlobs(blobs);
        why = "a layer does not read back";
        return false;
    }
    return true;
}

// A cache that cannot be trusted is deleted, so the next start builds afresh.
void DropCache(const std::filesystem::path& file, const std::string& why) {
    Log::Warn("navmesh cache {}: {}; deleted and rebuilt", file.string(), why);
    std::error_code ec;
    // A failed delete is not reported here; BuildCached looks for the file itself before it tries
    // again.
    std::filesystem::remove(file, ec);
}

}  // namespace

bool NavMeshCore::Build(const NavMeshBuildInput& input, const NavMeshSettings& s,
                        std::string* error) {
    // An empty directory turns the cache off, both reading and writing.
    return BuildCached(input, s, {}, nullptr, error);
}

namespace {

// The tile cache takes the blobs, whether it accepts them or not.
bool InitTileCache(NavMeshCore::Impl& m, const NavMeshSettings& s, std::vector<LayerBlob>& blobs,
                   std::string& why) {
    dtTileCacheParams tp;
    std::memset(&tp, 0, sizeof tp);
    dtVcopy(tp.orig, m.grid.orig);
    tp.cs = s.cellSize;
    tp.ch = s.cellHeight;
    tp.width = s.tileSize;
    tp.height = s.tileSize;
    tp.walkableHeight = s.agentHeight;
    tp.walkableRadius = s.agentRadius;
    tp.walkableClimb = s.agentClimb;
    tp.maxSimplificationError = 1.3f;
    // Detour packs the tile index into a fixed number of bits, so this is a power of two and at
    // least 4: 5 layers give 8 slots.
    tp.maxTiles = 1 << Log2Ceil(std::max(4, m.layerCount));
    tp.maxObstacles = std::max(1, s.maxObstacles);
    m.cache.reset(dtAllocTileCache());
    // The cache keeps these three pointers, so the allocator, compressor and mesh process in Impl
    // have to outlive it.
    if (!m.cache || dtStatusFailed(m.cache->init(&tp, &m.alloc, &m.compressor, &m.process))) {
        FreeBlobs(blobs);
        why = "tile cache init failed";
        return false;
    }
    for (size_t i = 0; i < blobs.size(); ++i) {
        // With this flag the cache frees the data itself, but only for tiles it accepted. When
        // tile i is rejected, the earlier ones belong to the cache, and those from i on are freed
        // here.
        if (dtStatusFailed(m.cache->addTile(blobs[i].data, blobs[i].size,
                                            DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            for (size_t j = i; j < blobs.size(); ++j) dtFree(blobs[j].data);
            blobs.clear();
            why = "a tile was rejected";
            return false;
        }
    }
    blobs.clear();
    return true;
}

// Detour mesh: 22 bits for tiles and polygons, the rest is salt.
bool InitMesh(NavMeshCore::Impl& m, const NavMeshSettings& s, std::string& why) {
    // 100 layers need 7 bits, or 128 tiles, which leaves 15 bits, or 32768 polygons per tile. The
    // cap of 14 keeps 8 bits, or 256 polygons, and the split always leaves the 10 bits of salt
    // that Detour demands of a 32-bit reference.
    int tileBits = std::min(Log2Ceil(std::max(1, m.layerCount)), 14);
    dtNavMeshParams np;
    std::memset(&np, 0, sizeof np);
    dtVcopy(np.orig, m.grid.orig);
    np.tileWidth = s.tileSize * s.cellSize;
    np.tileHeight = np.tileWidth;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    m.mesh.reset(dtAllocNavMesh());
    if (!m.mesh || dtStatusFailed(m.mesh->init(&np))) {
        why = "navmesh init failed";
        return false;
    }
    // Builds every layer of each grid column, so the tile cache must already hold them all.
    for (int tz = 0; tz < m.grid.height; ++tz)
        for (int tx = 0; tx < m.grid.width; ++tx)
            m.cache->buildNavMeshTilesAt(tx, tz, m.mesh.get());
    return true;
}

bool InitQueries(NavMeshCore::Impl& m, const NavMeshSettings& s, std::string& why) {
    m.query.reset(dtAllocNavMeshQuery());
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), kQueryNodes))) {
        why = "navmesh query init failed";
        return false;
    }
    m.crowd.reset(dtAllocCrowd());
    // The second argument is the largest agent radius the crowd is prepared for. AddAgent and
    // SetAgentParams clamp to the same value, twice the build radius.
    if (!m.crowd || !m.crowd->init(std::max(1, s.maxAgents), s.agentRadius * 2.0f, m.mesh.get())) {
        why = "crowd init failed";
        return false;
    }
    m.crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    m.crowd->getEditableFilter(0)->setExcludeFlags(0);
    dtObstacleAvoidanceParams ap;
    ap.velBias = 0.4f;
    ap.weightDesVel = 2.0f;
    ap.weightCurVel = 0.75f;
    ap.weightSide = 0.75f;
    ap.weightToi = 2.5f;
    ap.horizTime = 2.5f;
    ap.gridSize = 33;
    ap.adaptiveDivs = 7;
    ap.adaptiveRings = 2;
    ap.adaptiveDepth = 3;
    m.crowd->setObstacleAvoidanceParams(0, &ap);
    return true;
}

}  // namespace

bool NavMeshCore::BuildCached(const NavMeshBuildInput& input, const NavMeshSettings& s,
                              const std::filesystem::path& dir, bool* fromCache,
                              std::string* error) {
    // The old mesh goes first, so a failed build leaves no mesh at all, not the previous one.
    Clear();
    if (fromCache) *fromCache = false;
    std::string why;
    // Also removes what earlier steps have already created, so ready() cannot be true after a
    // failure.
    auto fail = [&] {
        Clear();
        if (error) *error = why;
        return false;
    };
    if (!ValidSettings(s, why)) return fail();
    settings_ = s;
    Impl& m = *impl_;
    std::vector<LayerBlob> blobs;
    std::filesystem::path file;
    uint64_t key = 0;
    bool cached = false;
    if (!dir.empty()) {
        key = CacheKey(input, s);
        char name[40];
        std::snprintf(name, sizeof name, "navmesh-%016llx.bin", (unsigned long long)key);
        file = dir / name;
        TileGrid expected;
        // The grid is planned from the geometry before the file is read, so that a cache can be
        // held against something it did not supply itself.
        if (!PlanGrid(input, s, expected, why)) return fail();
        std::string bad;
        cached = LoadCache(file, key, expected, s, m.grid, blobs, bad);
        // An empty reason means there was simply no file, and then there is nothing to delete.
        if (!bad.empty()) DropCache(file, bad);
        if (fromCache) *fromCache = cached;
    }
    if (blobs.empty()) {
        if (!BuildTileLayers(input, s, m.compressor, m.grid, blobs, why)) return fail();
        // Has to happen before InitTileCache, which takes the blobs away. A failed save is ignored
        // and only means that the next start builds again.
        if (!file.empty()) SaveCache(file, key, m.grid, blobs);
    }
    // Counted now because the vector is empty after the next step, while InitMesh still needs the
    // number.
    m.layerCount = int(blobs.size());

    if (!InitTileCache(m, s, blobs, why)) {
        if (cached) {
            // Passed every check and still wrong: build from the geometry.
            Clear();
            DropCache(file, why);
            std::error_code ec;
            const bool stuck = std::filesystem::exists(file, ec);  // could not delete it
            // This repeats at most once: the file is either gone or the cache is switched off, so
            // the second pass has cached false and ends in fail() if it goes wrong.
            return BuildCached(input, s, stuck ? std::filesystem::path() : dir, fromCache, error);
        }
        return fail();
    }
    if (!InitMesh(m, s, why) || !InitQueries(m, s, why)) return fail();
    // getAgentCount is the crowd's capacity, so every index it can hand out has its own entry.
    agentDest_.assign(size_t(m.crowd->getAgentCount()), {});
    ++version_;
    return true;
}

// --- queries ---

bool NavMeshCore::FindNearest(Vec3 p, Vec3 ext, Vec3& out) const {
    const Impl& m = *impl_;
    if (!m.query || !Finite(p) || !Finite(ext)) return false;
    dtPolyRef ref = 0;
    float pt[3];
    // Finding nothing inside the box counts as success in Detour and leaves ref 0, so both have to
    // be tested. ext is half the box size on each axis.
    if (dtStatusFailed(m.query->findNearestPoly(Ptr(p), Ptr(ext), &m.filter, &ref, pt)) || !ref)
        return false;
    out = ToVec3(pt);
    return true;
}

bool NavMeshCore::SamplePosition(Vec3 p, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    if (!std::isfinite(maxDistance) || maxDistance < 0) return false;
    Vec3 out;
    // The box reaches further in its corners than the allowed distance, hence the check below:
    // with a limit of 4, a point 3 m off in both x and z lies 4.24 m away and is refused.
    if (!FindNearest(p, {maxDistance, maxDistance, maxDistance}, out)) return false;
    float d = Vec3::Distance(p, out);
    if (d > maxDistance) return false;
    hit.position = out;
    // The normal is plain up, also on a slope.
    hit.normal = Vec3::Up();
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMeshCore::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const {
    path.ClearCorners();
    const Impl& m = *impl_;
    if (!m.query || !Finite(from) || !Finite(to)) return false;
    const float* ext = Ptr(settings_.queryExtents);
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    m.query->findNearestPoly(Ptr(from), ext, &m.filter, &a, pa);
    m.query->findNearestPoly(Ptr(to), ext, &m.filter, &b, pb);
    if (!a || !b) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int n = 0;
    dtStatus st = m.query->findPath(a, b, pa, pb, &m.filter, polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // Partial when the search says so, or when the last polygon is not the goal's because the
    // buffer was full.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != b;
    float end[3];
    dtVcopy(end, pb);
    // A partial path ends at the point of its last polygon nearest to the goal; aiming at the goal
    // itself would lead off the polygons found.
    if (partial) m.query->closestPointOnPoly(polys[n - 1], pb, end, nullptr);
    std::vector<float> pts(kMaxPathPolys * 3);
    int count = 0;
    m.query->findStraightPath(pa, end, polys.data(), n, pts.data(), nullptr, nullptr, &count,
                              kMaxPathPolys);
    for (int i = 0; i < count; ++i) path.corners.push_back(ToVec3(&pts[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshCore::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const {
    hit = {};
    const Impl& m = *impl_;
    if (!m.query || !Finite(from) || !Finite(to)) return false;
    dtPolyRef a = 0;
    float pa[3];
    m.query->findNearestPoly(Ptr(from), Ptr(settings_.queryExtents), &m.filter, &a, pa);
    if (!a) return false;
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef visited[256];
    int nv = 0;
    if (dtStatusFailed(m.query->raycast(a, pa, Ptr(to), &m.filter, &t, normal, visited, &nv, 256)))
        return false;
    Vec3 start = ToVec3(pa);
    // Detour sets t to a huge value when the ray reaches its end, so up to 1 means a wall. From x
    // 0 to x 10 with t 0.4, the hit is at x 4.
    bool blocked = t <= 1.0f;
    Vec3 p = blocked ? start + (to - start) * t : to;
    // The ray is followed in the ground plane only, so the height along the straight line can be
    // off the surface; it is taken from the last polygon crossed. If that fails, the straight
    // line's height stays.
    if (nv > 0) {
        float h = p.y;
        if (dtStatusSucceed(m.query->getPolyHeight(visited[nv - 1], Ptr(p), &h))) p.y = h;
    }
    hit.position = p;
    hit.distance = Vec3::Distance(start, p);
    hit.normal = ToVec3(normal);
    hit.hit = blocked;
    // False also covers a start off the mesh, but then hit keeps its defaults, whereas a clear ray
    // fills in the end point.
    return blocked;
}

// --- obstacles ---

int NavMeshCore::AddObstacle(Vec3 center, Vec3 half, float yawDeg) {
    Impl& m = *impl_;
    if (!m.cache || !Finite(center) || !Finite(half) || !std::isfinite(yawDeg) || half.x < 0 ||
        half.y < 0 || half.z < 0)
        return 0;
    Impl::Obstacle ob;
    ob.center = center;
    // Paths are for an agent's centre, so the box grows by the agent's radius to keep its body
    // out. A half size of 1 with radius 0.5 and climb 0.4 becomes 1.5 by 1.4 by 1.5.
    ob.half = half + Vec3{settings_.agentRadius, settings_.agentClimb, settings_.agentRadius};
    ob.yawRad = yawDeg * kDeg2Rad;
    int id = m.nextObstacle++;
    m.obstacles[id] = ob;
    // Only queued: the mesh does not change until UpdateObstacles runs.
    m.pending.push_back({true, id, 0});
    return id;
}

void NavMeshCore::RemoveObstacle(int id) {
    Impl& m = *impl_;
    auto it = m.obstacles.find(id);
    if (it == m.obstacles.end()) return;
    if (it->second.ref == 0) {
        // Never handed over: drop the queued add.
        std::erase_if(m.pending,
                      [id](const Impl::ObstacleOp& op) { return op.add && op.id == id; });
    } else {
        // The reference travels with the operation because the obstacle's entry is erased just
        // below.
        m.pending.push_back({false, id, it->second.ref});
    }
    m.obstacles.erase(it);
}

int NavMeshCore::UpdateObstacles(int maxTiles) {
    Impl& m = *impl_;
    if (!m.cache) return 0;
    // Hand over in order; the tile cache takes 64 requests per batch.
    size_t kept = 0;
    bool full = false;
    for (size_t i = 0; i < m.pending.size(); ++i) {
        // Copied because operations that must wait are moved to the front of the same vector. kept
        // never passes i, so nothing unread is overwritten and the order stays.
        Impl::ObstacleOp op = m.pending[i];
        if (!full) {
            dtStatus st;
            if (op.add) {
                dtObstacleRef ref = 0;
                // The entry exists, since RemoveObstacle drops a queued add together with its
                // obstacle.
                const Impl::Obstacle& ob = m.obstacles[op.id];
                st = m.cache->addBoxObstacle(Ptr(ob.center), Ptr(ob.half), ob.yawRad, &ref);
                if (dtStatusSucceed(st)) m.obstacles[op.id].ref = ref;
            } else {
                st = m.cache->removeObstacle(op.ref);
            }
            if (dtStatusSucceed(st)) {
                m.cacheDirty = true;
                continue;
            }
            // A full request queue holds everything back; a full obstacle pool
            // only holds adds, so removals can still free room.
            if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) full = true;
        }
        m.pending[kept++] = op;
    }
    m.pending.resize(kept);

    int built = 0;
    // Each update call rebuilds at most one tile, so maxTiles limits the work per call. Unfinished
    // work stays in cacheDirty for the next call, and a limit of 0 only hands over requests.
    while (m.cacheDirty && built < maxTiles) {
        bool upToDate = false;
        m.cache->update(0.0f, m.mesh.get(), &upToDate);
        ++built;
        ++version_;
        m.cacheDirty = !upToDate;
    }
    return built;
}

bool NavMeshCore::obstaclesUpToDate() const {
    // Both are needed: a request may not have been handed over yet, or may be handed over with its
    // tiles still to rebuild.
    return impl_->pending.empty() && !impl_->cacheDirty;
}

int NavMeshCore::obstacleCount() const {
    return int(impl_->obstacles.size());
}

// --- crowd ---

namespace {

// Gives null for a missing crowd, an index out of range or a free slot, so the callers need just
// one test. It cannot tell that a slot has passed to another agent, so an index must be forgotten
// after RemoveAgent.
dtCrowdAgent* Agent(const NavMeshCore::Impl& m, int idx) {
    if (!m.crowd || idx < 0 || idx >= m.crowd->getAgentCount()) return nullptr;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(idx);
    return ag && ag->active ? ag : nullptr;
}

}  // namespace

int NavMeshCore::AddAgent(Vec3 pos, const AgentParams& p) {
    Impl& m = *impl_;
    if (!m.crowd || !Finite(pos)) return -1;
    Vec3 at;
    if (!FindNearest(pos, settings_.queryExtents, at) &&
        !FindNearest(pos, settings_.queryExtents * kWideSearch, at))
        return -1;
    AgentParams clamped = p;
    // A radius of 3 on a mesh built for 0.5 becomes 1, the largest the crowd was set up for.
    clamped.radius = std::min(p.radius, settings_.agentRadius * 2.0f);
    dtCrowdAgentParams dp = m.ToDetour(clamped);
    int idx = m.crowd->addAgent(Ptr(at), &dp);
    // Slots are reused, and a new agent must not inherit the goal of the one before it.
    if (idx >= 0) agentDest_[size_t(idx)] = {};
    return idx;
}

void NavMeshCore::RemoveAgent(int idx) {
    Impl& m = *impl_;
    if (!Agent(m, idx)) return;
    m.crowd->removeAgent(idx);
    agentDest_[size_t(idx)] = {};
}

void NavMeshCore::SetAgentParams(int idx, const AgentParams& p) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = Agent(m, idx);
    if (!ag) return;
    AgentParams clamped = p;
    clamped.radius = std::min(p.radius, settings_.agentRadius * 2.0f);
    dtCrowdAgentParams dp = m.ToDetour(clamped);
    m.crowd->updateAgentParameters(idx, &dp);
    // A lower speed takes hold at once: speed 0 means standing, not coasting.
    float v = dtVlen(ag->vel);
    if (v > p.speed) {
        float k = v > 0 ? p.speed / v : 0.0f;
        dtVscale(ag->vel, ag->vel, k);
        dtVscale(ag->nvel, ag->nvel, k);
        dtVscale(ag->dvel, ag->dvel, k);
    }
}

bool NavMeshCore::RequestMove(int idx, Vec3 dest) {
    Impl& m = *impl_;
    if (!Agent(m, idx) || !Finite(dest)) return false;
    dtPolyRef ref = 0;
    float pt[3];
    m.query->findNearestPoly(Ptr(dest), Ptr(settings_.queryExtents), &m.filter, &ref, pt);
    // With no mesh near the new goal the old one is dropped too, so the agent does not carry on
    // towards a place no longer asked for.
    if (!ref) {
        ResetMove(idx);
        return false;
    }
    // Keeps the point as asked for, not the snapped one, so PlaceAgent can look for the nearest
    // polygon afresh. The path itself is worked out during later crowd updates, and until then
    // GetAgent reports Pending.
    agentDest_[size_t(idx)] = {true, dest};
    return m.crowd->requestMoveTarget(idx, ref, pt);
}

void NavMeshCore::ResetMove(int idx) {
    Impl& m = *impl_;
    if (!Agent(m, idx)) return;
    m.crowd->resetMoveTarget(idx);
    agentDest_[size_t(idx)] = {};
}

bool NavMeshCore::PlaceAgent(int idx, Vec3 pos) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = Agent(m, idx);
    if (!ag || !Finite(pos)) return false;
    dtPolyRef ref = 0;
    float pt[3];
    m.query->findNearestPoly(Ptr(pos), Ptr(settings_.queryExtents), &m.filter, &ref, pt);
    if (!ref) {
        Vec3 wide = settings_.queryExtents * kWideSearch;
        m.query->findNearestPoly(Ptr(pos), Ptr(wide), &m.filter, &ref, pt);
    }
    if (!ref) return false;
    // The corridor shrinks to the one polygon under the agent. This has to come before the move
    // request at the end, as planning starts from the corridor's first polygon.
    ag->corridor.reset(ref, pt);
    ag->boundary.reset();
    dtVcopy(ag->npos, pt);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    // An agent that had lost the mesh is in the invalid state, and the crowd would not move it
    // without this.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->partial = false;
    ag->ncorners = 0;
    ag->nneis = 0;
    ag->topologyOptTime = 0;
    Dest d = agentDest_[size_t(idx)];
    if (d.set)
        RequestMove(idx, d.pos);
    else
        m.crowd->resetMoveTarget(idx);
    // True even if the goal could not be requested again: the agent has been placed either way.
    return true;
}

Vec3 NavMeshCore::SlideAgent(int idx, Vec3 to) {
    Impl& m = *impl_;
    dtCrowdAgent* ag = Agent(m, idx);
    // Without an agent there is no surface to hold the point to, so it comes back unchanged.
    if (!ag) return to;
    if (!Finite(to)) return ToVec3(ag->npos);
    // Sliding needs a polygon to start from. An agent that has none is placed at the nearest mesh
    // instead.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID || !ag->corridor.getFirstPoly()) {
        PlaceAgent(idx, to);
        return ToVec3(ag->npos);
    }
    // Moves along the surface and stops at walls, keeping the corridor in step with the new place.
    // If it fails, the agent stays where it was.
    if (ag->corridor.movePosition(Ptr(to), m.query.get(), &m.filter))
        dtVcopy(ag->npos, ag->corridor.getPos());
    ag->boundary.reset();  // the local walls it knew may be behind it now
    return ToVec3(ag->npos);
}

void NavMeshCore::UpdateCrowd(float dt) {
    Impl& m = *impl_;
    // A paused frame with dt 0 is skipped, and so is NaN, which would otherwise spread into every
    // agent's position.
    if (m.crowd && dt > 0 && std::isfinite(dt)) m.crowd->update(dt, nullptr);
}

NavMeshCore::AgentState NavMeshCore::GetAgent(int idx) const {
    AgentState s;
    const dtCrowdAgent* ag = Agent(*impl_, idx);
    if (!ag) return s;
    s.position = ToVec3(ag->npos);
    s.velocity = ToVec3(ag->vel);
    s.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_FAILED:
            s.target = Target::Failed;
            break;
        case DT_CROWDAGENT_TARGET_VALID:
            s.target = Target::Valid;
            break;
        // These three are stages of the same wait for a path, so callers see one state.
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            s.target = Target::Pending;
            break;
        default:
            s.target = Target::None;
            break;
    }
    // The route is partial if the corridor ends on a polygon other than the target's. Before the
    // target is valid this says nothing yet, so it stays false.
    s.partial =
        s.target == Target::Valid && (ag->partial || ag->corridor.getLastPoly() != ag->targetRef);
    return s;
}

bool NavMeshCore::CorridorValid(int idx) const {
    const Impl& m = *impl_;
    const dtCrowdAgent* ag = Agent(m, idx);
    if (!ag) return false;
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; i < ag->corridor.getPathCount(); ++i)
        if (!m.query->isValidPolyRef(path[i], &m.filter)) return false;
    return true;
}

float NavMeshCore::RemainingDistance(int idx) const {
    const Impl& m = *impl_;
    const dtCrowdAgent* ag = Agent(m, idx);
    if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->corridor.getPathCount() == 0)
        return 0.0f;
    constexpr int kMax = 64;
    float pts[kMax * 3];
    int n = 0;
    // Measures to the end of the corridor, which for a partial path is its near end. Corners 3 m
    // and then 4 m apart give 7.
    m.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                              ag->corridor.getPathCount(), pts, nullptr, nullptr, &n, kMax);
    float d = 0;
    float prev[3];
    dtVcopy(prev, ag->npos);
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &pts[i * 3]);
        dtVcopy(prev, &pts[i * 3]);
    }
    if (n == kMax) d += dtVdist(prev, ag->corridor.getTarget());  // truncated: straight on
    return d;
}

float NavMeshCore::NearEndDistance(int idx) const {
    // Uses only the few corners the crowd has already found, without a new query. Until the last
    // of them is the path's end the result is infinite, so a test for being close enough fails by
    // itself.
    const dtCrowdAgent* ag = Agent(*impl_, idx);
    if (!ag || ag->ncorners == 0 || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
        !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        return INFINITY;
    float d = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return d;
}

bool NavMeshCore::AgentPath(int idx, NavMeshPath& path) const {
    path.ClearCorners();
    const Impl& m = *impl_;
    const dtCrowdAgent* ag = Agent(m, idx);
    if (!ag || ag->corridor.getPathCount() == 0) return false;
    AgentState s = GetAgent(idx);
    // A failed or cleared target may leave a corridor behind, which is not a path to anywhere.
    if (s.target != Target::Valid && s.target != Target::Pending) return false;
    constexpr int kMax = 256;
    std::vector<float> pts(kMax * 3);
    int n = 0;
    m.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                              ag->corridor.getPathCount(), pts.data(), nullptr, nullptr, &n, kMax);
    for (int i = 0; i < n; ++i) path.corners.push_back(ToVec3(&pts[i * 3]));
    path.status = s.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

int NavMeshCore::agentCount() const {
    const Impl& m = *impl_;
    if (!m.crowd) return 0;
    int n = 0;
    // Runs over the whole capacity, since free slots can lie between active ones.
    for (int i = 0; i < m.crowd->getAgentCount(); ++i)
        if (m.crowd->getAgent(i)->active) ++n;
    return n;
}

}  // namespace cv
