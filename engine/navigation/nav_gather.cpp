// Navigation geometry from the scene: every enabled, solid collider marked
// walkable on an active object, one piece per collider.

#include "engine/core/world.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/physics/collider.h"

namespace cv {

void GatherWalkableGeometry(NavMeshBuildInput& out) {
    World* w = World::currentOrNull();
    if (!w) return;
    std::vector<Vec3> verts;
    std::vector<int> indices;
    for (Collider* c : w->FindObjectsOfType<Collider>()) {
        if (!c->walkable || !c->enabled() || c->isTrigger) continue;
        verts.clear();
        indices.clear();
        c->AppendWorldTriangles(verts, indices);
        out.AddPiece(verts, indices);
    }
}

}  // namespace cv
