#pragma once
// The navigation service: owns the navmesh of the loaded scene, its carving
// boxes and its agents, and runs them once per frame after LateUpdate.
//
//   world.AddSystem<NavMeshSystem>(settings, cacheDir);
//
// The mesh is built when a scene has loaded, from the colliders marked
// walkable (their upward faces within the slope limit are ground; the rest
// blocks), or explicitly with Build(). Each frame: carving boxes that appeared,
// moved or went are handed to the tile cache and a few tiles are rebuilt (the
// rest wait for later frames); agents join, follow outside moves and take new
// destinations; the crowd steps; agents are read back into their transforms.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_core.h"
#include "engine/navigation/nav_settings.h"

namespace cv {

class NavMeshAgent;
class NavMeshObstacle;

// Appends the walkable colliders of the current world's scene.
void GatherWalkableGeometry(NavMeshBuildInput& out);

class NavMeshSystem : public WorldSystem {
  public:
    // `cacheDir` holds baked meshes keyed by geometry; empty: always build.
    explicit NavMeshSystem(NavMeshSettings settings = {}, std::filesystem::path cacheDir = {});
    ~NavMeshSystem() override;

    // The system of the current world, or null.
    static NavMeshSystem* Current();

    // Builds from the walkable colliders of the scene. False (logged) when
    // there are none or the build fails; agents then wait off the mesh.
    bool Build();
    // Builds from given geometry (tests, tools).
    bool Build(const NavMeshBuildInput& input);
    void Clear();
    bool ready() const { return core_.ready(); }
    bool builtFromCache() const { return from_cache_; }
    const NavMeshSettings& settings() const { return settings_; }
    NavMeshCore& core() { return core_; }
    const NavMeshCore& core() const { return core_; }
    int agentCount() const { return int(agents_.size()); }

    void OnNavigate(float dt) override;
    void OnSceneLoaded() override;
    void OnSceneUnload() override;

  private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    void Register(NavMeshObstacle* o);
    void Unregister(NavMeshObstacle* o);
    void AfterBuild(bool ok, const std::string& error);
    template <class T>
    static void Link(std::vector<T*>& list, T* item);
    template <class T>
    static void Unlink(std::vector<T*>& list, T* item);

    void SyncObstacle(NavMeshObstacle& o);
    void PrepareAgent(NavMeshAgent& a, float dt);
    void ReadAgent(NavMeshAgent& a, float dt);
    void Request(NavMeshAgent& a);
    void Write(NavMeshAgent& a, Vec3 meshPos);
    void Leave(NavMeshAgent& a);  // out of the crowd, waiting to join again

    NavMeshSettings settings_;
    std::filesystem::path cache_dir_;
    NavMeshCore core_;
    bool from_cache_ = false;
    std::vector<NavMeshAgent*> agents_;        // in the order they were enabled
    std::vector<NavMeshObstacle*> obstacles_;  // same
    double clock_ = 0;                         // navigation time, seconds
    uint64_t mesh_version_ = 0;                // of the mesh after this frame's tile rebuilds
};

}  // namespace cv
