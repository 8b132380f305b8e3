#pragma once
// Navigation settings: the "navigation" section of settings.json, e.g.
//   "navigation": {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4,
//                  "agentSlope": 45, "cellSize": 0.25, "tileSize": 48}
// Every key is optional; an unknown key or a value out of range is a LoadError.

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace cv {

// Smallest voxels: finer ones make a level's build take minutes and gigabytes.
inline constexpr float kMinCellSize = 0.05f;
inline constexpr float kMinCellHeight = 0.02f;
// Most navmesh tiles a level may span (a 256 x 256 grid: kilometres of ground
// at the default cell and tile size).
inline constexpr int kMaxNavTiles = 65536;

// How the mesh is built and how agents use it; the "navigation" section of
// settings.json. Cell sizes trade build time and memory for detail: walls
// thinner than about two cells may leak.
struct NavMeshSettings {
    float agentRadius = 0.5f;       // walls are kept this far from walkable ground
    float agentHeight = 2.0f;       // minimum headroom
    float agentClimb = 0.4f;        // highest step an agent walks up
    float agentSlope = 45.0f;       // steepest walkable surface, degrees from flat
    float cellSize = 0.25f;         // horizontal voxel size; about radius / 2
    float cellHeight = 0.1f;        // vertical voxel size
    int tileSize = 48;              // tile edge in cells (16..128); obstacles rebuild whole tiles
    int maxObstacles = 256;         // carving boxes alive at once
    int maxAgents = 512;            // crowd capacity
    int obstacleTilesPerFrame = 4;  // tile rebuilds per frame; the rest wait for later frames
    // Half extents of the box searched around a point for the mesh below it.
    Vec3 queryExtents = {1.0f, 2.0f, 1.0f};
    float destinationTolerance = 0.1f;  // a destination moved less than this keeps the path
    // Least time between re-plans towards a moving destination: a request every
    // frame would cancel the full search and leave only partial quick paths.
    float replanInterval = 0.25f;

    // Reads a "navigation" section; `ctx` points at it for error messages.
    static NavMeshSettings FromJson(const Json& section, const LoadContext& ctx);
    // The "navigation" section of the game's settings.json; defaults when absent.
    static NavMeshSettings FromSettings();
};

}  // namespace cv
