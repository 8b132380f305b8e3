/*
 * Leads an agent along the way points until it touches the end point and is destroyed. Start sends
 * it to the first _NavTragect; after that, each "NavPoint" trigger passes its parent area to
 * setPsth, which picks and sends the next target itself, so there is no per-frame work here.
 */
#include "game/monsters/scene_path.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"

namespace game {

CV_REGISTER(ScenePath, r) {
    r.Field("_NavTragect", &ScenePath::_NavTragect);
}

namespace {

int InstanceId(const cv::Collider* c) {
    return static_cast<int>(c->id().index);
}

}  // namespace

void ScenePath::Awake() {
    PassColliders.clear();
    // Creation time; when two guides meet, the smaller value marks the older one.
    _Times = static_cast<float>(cv::Time::time());
    agent = GetComponent<cv::NavMeshAgent>();
}

void ScenePath::Start() {
    if (agent) agent->SetDestination(_NavTragect);
}

void ScenePath::OnTriggerEnter(cv::Collider* other) {
    if (!other) return;
    if (other->CompareTag("NavPoint")) {
        setPsth(other->transform()->parent(), InstanceId(other));
    } else if (other->CompareTag("EndPoint")) {
        cv::Destroy(gameObject());
    }
    // A blocked older guide gives way to a newer one it meets.
    if (agent && agent->pathStatus() == cv::NavMeshPathStatus::PathPartial &&
        other->CompareTag("ScenePath"))
        if (auto* them = other->GetComponentInParent<ScenePath>())
            if (them != this && _Times < them->_Times) cv::Destroy(gameObject());
}

void ScenePath::setPsth(cv::Transform* ParPoint, int id) {
    if (!ParPoint) return;
    for (int taken : PassColliders)
        if (taken == id) return;
    // Noted before the box and path checks, so a trigger that fails them is not tried again.
    PassColliders.push_back(id);

    auto* box = ParPoint->gameObject()->GetComponent<cv::BoxCollider>();
    if (!box) return;
    // A guide takes the centre of the area; monsters pick a random point in it.
    const cv::Vec3 local = ParPoint->localPosition() + box->center;
    const cv::Transform* space = ParPoint->parent();
    const cv::Vec3 target = space ? space->TransformPoint(local) : local;

    cv::NavMeshPath path;
    // Without a path the agent keeps its old target.
    if (agent && agent->CalculatePath(target, path)) {
        _NavTragect = target;
        agent->SetDestination(target);
    }
}

}  // namespace game
