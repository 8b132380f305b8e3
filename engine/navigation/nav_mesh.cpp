/*
 * Guards the static queries and forwards them to the current system's core. Each query first
 * clears its result, then asks Mesh for a usable core, so a refused call leaves nothing over from
 * an earlier one.
 */
#include "engine/navigation/nav_mesh.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_system.h"

namespace cv {

namespace {

// Points are checked before the system, so a bad point is reported even in a world without a mesh.
// A missing or unready system gives null without a log line, and the callers turn that into false.
const NavMeshCore* Mesh(const char* query, std::initializer_list<Vec3> points) {
    for (Vec3 p : points)
        if (!p.IsFinite()) {
            Log::WarnOnce(std::string("NavMesh.") + query,
                          std::string("NavMesh::") + query + ": non-finite point ignored");
            return nullptr;
        }
    NavMeshSystem* s = NavMeshSystem::Current();
    return s && s->ready() ? &s->core() : nullptr;
}

}  // namespace

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) {
    hit = {};
    if (!std::isfinite(maxDistance)) {
        Log::WarnOnce("NavMesh.SamplePosition.distance",
                      "NavMesh::SamplePosition: non-finite distance ignored");
        return false;
    }
    const NavMeshCore* m = Mesh("SamplePosition", {point});
    return m && m->SamplePosition(point, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    path.ClearCorners();
    const NavMeshCore* m = Mesh("CalculatePath", {from, to});
    return m && m->CalculatePath(from, to, path);
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) {
    hit = {};
    const NavMeshCore* m = Mesh("Raycast", {from, to});
    return m && m->Raycast(from, to, hit);
}

}  // namespace cv
