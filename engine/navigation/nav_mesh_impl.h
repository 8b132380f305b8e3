#pragma once
// Detour side of NavMeshCore. Only this folder and the navigation benchmark
// (which compares against a bare crowd) include it.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_core.h"

namespace cv {

namespace nav {

inline constexpr unsigned short kWalkFlag = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using DtPtr = std::unique_ptr<T, NavMeshDeleter>;

// Layers are stored as they are: a few hundred kilobytes for a large level,
// and no codec to depend on.
struct RawCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};

// Tile polygons: every walkable polygon gets the walk flag and area 0.
struct FlagPolys : dtTileCacheMeshProcess {
    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override;
};

// One voxel layer of one tile, allocated with dtAlloc; the tile cache frees it.
struct LayerBlob {
    unsigned char* data = nullptr;
    int size = 0;
};

struct TileGrid {
    float orig[3] = {0, 0, 0};
    int width = 0, height = 0;  // tiles along x and z
};

// The tile grid the input needs under `s`; false with `error` when the ground
// is not finite or needs more than kMaxNavTiles tiles.
bool PlanGrid(const NavMeshBuildInput& input, const NavMeshSettings& s, TileGrid& grid,
              std::string& error);

// Rasterises the input tile by tile into tile-cache layers. On failure the
// blobs made so far are freed and `error` says why.
bool BuildTileLayers(const NavMeshBuildInput& input, const NavMeshSettings& s,
                     dtTileCacheCompressor& comp, TileGrid& grid, std::vector<LayerBlob>& out,
                     std::string& error);

}  // namespace nav

struct NavMeshCore::Impl {
    nav::RawCompressor compressor;
    nav::FlagPolys process;
    dtTileCacheAlloc alloc;
    nav::DtPtr<dtTileCache> cache;
    nav::DtPtr<dtNavMesh> mesh;
    nav::DtPtr<dtNavMeshQuery> query;  // for NavMeshCore's own queries (not the crowd's)
    nav::DtPtr<dtCrowd> crowd;
    dtQueryFilter filter;
    nav::TileGrid grid;
    int layerCount = 0;

    struct Obstacle {
        dtObstacleRef ref = 0;  // 0 until handed to the tile cache
        Vec3 center, half;
        float yawRad = 0;
    };
    struct ObstacleOp {
        bool add = true;
        int id = 0;
        dtObstacleRef ref = 0;  // removals
    };
    std::map<int, Obstacle> obstacles;
    std::vector<ObstacleOp> pending;
    int nextObstacle = 1;
    bool cacheDirty = false;  // requests handed over, tiles not all rebuilt yet

    dtCrowdAgentParams ToDetour(const NavMeshCore::AgentParams& p) const;
};

}  // namespace cv
