#pragma once
// The navmesh itself, with no scene attached: a tiled mesh whose tiles keep
// their voxel layers so carving boxes can rebuild them, the crowd that steers
// agents over it, and the queries. NavMeshSystem drives it from the frame loop;
// tests and benchmarks use it directly. Non-finite inputs are refused (false,
// -1 or no change); callers log them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_settings.h"
#include "engine/navigation/nav_types.h"

namespace cv {

class NavMeshCore {
  public:
    NavMeshCore();
    ~NavMeshCore();
    NavMeshCore(const NavMeshCore&) = delete;
    NavMeshCore& operator=(const NavMeshCore&) = delete;

    // Replaces the mesh (agents and obstacles go with it). False, with a reason
    // in `error`, when the input is empty or Recast fails; the old mesh is gone.
    bool Build(const NavMeshBuildInput& input, const NavMeshSettings& settings,
               std::string* error = nullptr);
    // As Build, through a bake cache: a file in `dir` keyed by the geometry and
    // the settings is loaded when present and sound, else the mesh is built and
    // the file written. A missing or unwritable folder only costs the cache.
    bool BuildCached(const NavMeshBuildInput& input, const NavMeshSettings& settings,
                     const std::filesystem::path& dir, bool* fromCache = nullptr,
                     std::string* error = nullptr);
    static uint64_t CacheKey(const NavMeshBuildInput& input, const NavMeshSettings& settings);
    void Clear();
    bool ready() const;
    const NavMeshSettings& settings() const { return settings_; }
    int tileCount() const;
    int polyCount() const;
    // Bumps whenever a tile is rebuilt (obstacles) or the mesh is replaced.
    uint64_t version() const { return version_; }

    // --- queries ---
    // Nearest point on the mesh within `maxDistance` (a box of that half size).
    bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) const;
    bool FindNearest(Vec3 point, Vec3 halfExtents, Vec3& out) const;
    // True with a complete or partial path; false (status invalid) when either
    // end is farther from the mesh than the query extents of the settings.
    bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) const;
    // Walks the surface from `from` towards `to`; true when an edge stops it
    // (hit at the edge), false when `to` is reached (hit.position = to on the mesh).
    bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) const;

    // --- carving boxes ---
    // Half extents in metres, yaw in degrees about +Y. The box is grown by the
    // agent radius so bodies keep clear of it. Returns an id > 0, or 0 when refused.
    int AddObstacle(Vec3 center, Vec3 halfExtents, float yawDeg);
    void RemoveObstacle(int id);
    // Hands queued obstacle changes to the tile cache and rebuilds at most
    // `maxTiles` tiles. Returns the tiles rebuilt; more may be left for later.
    int UpdateObstacles(int maxTiles);
    bool obstaclesUpToDate() const;
    int obstacleCount() const;

    // --- crowd ---
    struct AgentParams {
        float radius = 0.5f;
        float height = 2.0f;
        float speed = 3.5f;         // m/s, 0 holds the agent still
        float acceleration = 8.0f;  // m/s^2
        bool avoidance = true;      // steer around other agents
    };
    enum class Target { None, Pending, Valid, Failed };
    struct AgentState {
        Vec3 position;
        Vec3 velocity;
        bool onMesh = false;
        Target target = Target::None;
        bool partial = false;  // with Valid: the path ends short of the destination
    };
    // Places a new agent at the nearest point on the mesh (searching wider
    // than the query extents). Returns its index, or -1 when no mesh is near.
    int AddAgent(Vec3 position, const AgentParams& params);
    void RemoveAgent(int idx);
    void SetAgentParams(int idx, const AgentParams& params);
    // False when the destination is off the mesh (the move is then cleared).
    bool RequestMove(int idx, Vec3 destination);
    void ResetMove(int idx);
    // Puts the agent at the nearest point to `position`, keeping its move
    // request (re-planned from there). False when no mesh is near.
    bool PlaceAgent(int idx, Vec3 position);
    // Moves the agent along the surface towards `to`: it slides along edges and
    // never crosses them. Returns the new position.
    Vec3 SlideAgent(int idx, Vec3 to);
    void UpdateCrowd(float dt);
    AgentState GetAgent(int idx) const;
    // False when a polygon of the agent's corridor no longer exists.
    bool CorridorValid(int idx) const;
    // Along the path to its end; 0 without a path.
    float RemainingDistance(int idx) const;
    // The same, but only when the end is among the next few corners the crowd
    // already knows (no search); infinity otherwise.
    float NearEndDistance(int idx) const;
    bool AgentPath(int idx, NavMeshPath& path) const;
    int agentCount() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    struct Dest {
        bool set = false;
        Vec3 pos;
    };
    std::unique_ptr<Impl> impl_;
    std::vector<Dest> agentDest_;  // by crowd index: re-requested after a placement
    NavMeshSettings settings_;
    uint64_t version_ = 0;
};

}  // namespace cv
