/*
 * Ties a carving box to the world's navmesh system: enabling it registers it there, and disabling
 * or destroying it takes it out of the system it joined.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_system.h"

namespace cv {

CV_REGISTER(NavMeshObstacle, r) {
    r.Field("center", &NavMeshObstacle::center);
    r.Field("size", &NavMeshObstacle::size);
    r.Field("carving", &NavMeshObstacle::carving);
    r.Field("moveThreshold", &NavMeshObstacle::moveThreshold);
}

// Does nothing when Unregister has already run and cleared system_.
NavMeshObstacle::~NavMeshObstacle() {
    if (system_) system_->Unregister(this);
}

void NavMeshObstacle::OnEnable() {
    if (NavMeshSystem* s = NavMeshSystem::Current())
        s->Register(this);
    else
        Log::WarnOnce(
            "NavMeshObstacle:no-system",
            "NavMeshObstacle enabled in a world without a NavMeshSystem; it carves nothing");
}

void NavMeshObstacle::OnDisable() {
    if (system_) system_->Unregister(this);
}

}  // namespace cv
