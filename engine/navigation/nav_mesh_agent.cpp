/*
 * Holds one agent's requests and last known state, and passes immediate actions to the navigation
 * core. SetDestination only records the target and marks it dirty, while Warp, Move and ResetPath
 * act on an agent in the crowd at once. The methods here read system_ and crowd_ but do not set
 * them, so they check for a missing system or a negative crowd index before using the crowd. Crowd
 * positions lie on the mesh surface; the transform sits baseOffset above them.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_system.h"

namespace cv {

CV_REGISTER(NavMeshAgent, r) {
    r.Field("speed", &NavMeshAgent::speed);
    r.Field("acceleration", &NavMeshAgent::acceleration);
    r.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.Field("radius", &NavMeshAgent::radius);
    r.Field("height", &NavMeshAgent::height);
    r.Field("baseOffset", &NavMeshAgent::baseOffset);
    r.Field("agentTypeID", &NavMeshAgent::agentTypeID);
    r.Field("updateRotation", &NavMeshAgent::updateRotation);
    r.Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
    r.Field("followTransform", &NavMeshAgent::followTransform);
    r.Field("isStopped", &NavMeshAgent::isStopped);
    r.Op("Stop", &NavMeshAgent::Stop);
    r.Op("Resume", &NavMeshAgent::Resume);
    r.Op("ResetPath", &NavMeshAgent::ResetPath);
}

NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    if (NavMeshSystem* s = NavMeshSystem::Current())
        s->Register(this);
    else
        Log::WarnOnce("NavMeshAgent:no-system",
                      "NavMeshAgent enabled in a world without a NavMeshSystem; it will not move");
}

void NavMeshAgent::OnDisable() {
    // The path flags are cleared even without a system. With has_dest_ false, setting the same
    // target again after enabling counts as a new request.
    if (system_) system_->Unregister(this);
    // A disabled agent forgets its path, as if it had never been given one.
    has_dest_ = dest_dirty_ = requested_set_ = false;
    has_path_ = pending_ = false;
    velocity_ = {};
}

void NavMeshAgent::Refuse(const char* what) const {
    // The key holds the kind of value and the object's id, so each agent logs each kind once
    // instead of every frame.
    Log::WarnOnce(fmt::format("NavMeshAgent.{}:{}:{}", what, id().index, id().gen),
                  fmt::format("NavMeshAgent on '{}': non-finite {} ignored",
                              gameObject() ? gameObject()->name : std::string("?"), what));
}

// Cleans the public fields, which may hold anything: a radius of -1 or NaN becomes 0.5, but a bad
// speed becomes 0. Stopping or following the transform is also expressed as speed 0, so the path
// itself stays.
NavMeshCore::AgentParams NavMeshAgent::Params() const {
    NavMeshCore::AgentParams p;
    p.radius = radius > 0 && std::isfinite(radius) ? radius : 0.5f;
    p.height = height > 0 && std::isfinite(height) ? height : 2.0f;
    p.acceleration = acceleration >= 0 && std::isfinite(acceleration) ? acceleration : 8.0f;
    p.speed = speed > 0 && std::isfinite(speed) ? speed : 0.0f;
    if (isStopped || followTransform) p.speed = 0;
    p.avoidance = obstacleAvoidance;
    return p;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!target.IsFinite()) {
        Refuse("destination");
        return false;
    }
    if (!system_ || !system_->ready()) return false;
    // The comparison is exact, so repeating a target costs nothing and still returns true.
    if (!has_dest_ || !(target == dest_)) {
        dest_ = target;
        has_dest_ = true;
        dest_dirty_ = true;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    has_dest_ = dest_dirty_ = requested_set_ = false;
    has_path_ = pending_ = false;
    if (system_ && crowd_ >= 0) system_->core().ResetMove(crowd_);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!position.IsFinite()) {
        Refuse("warp position");
        return false;
    }
    if (!system_ || !system_->ready()) {
        transform()->SetPosition(position);
        return false;
    }
    // With baseOffset 1, a requested height of 3 means ground height 2.
    Vec3 ground = position - Vec3::Up() * baseOffset;
    if (crowd_ < 0) {
        // Joins there at the next navigation update.
        transform()->SetPosition(position);
        NavMeshHit hit;
        // The transform has moved either way; the result only tells whether there is mesh close
        // enough to join.
        return system_->core().SamplePosition(ground, system_->settings().queryExtents.y * 8, hit);
    }
    // On failure nothing has been changed, neither the transform nor the plan.
    if (!system_->core().PlaceAgent(crowd_, ground)) return false;
    requested_set_ = false;  // re-planned from the new place
    // Marks the kept destination for planning again; without one there is nothing to plan.
    dest_dirty_ = has_dest_;
    system_->Write(*this, system_->core().GetAgent(crowd_).position);
    velocity_ = {};
    return true;
}

void NavMeshAgent::Move(Vec3 offset) {
    if (!offset.IsFinite()) {
        Refuse("move");
        return;
    }
    if (!system_ || crowd_ < 0) {
        transform()->Translate(offset, false);
        return;
    }
    system_->Write(*this, system_->core().SlideAgent(crowd_, position_ + offset));
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& path) const {
    path.ClearCorners();
    if (!target.IsFinite()) {
        Refuse("path target");
        return false;
    }
    if (!system_) return false;
    // Outside the crowd position_ is not current, so the start comes from the transform, lowered
    // to the ground.
    Vec3 from = crowd_ >= 0 ? position_ : transform()->position() - Vec3::Up() * baseOffset;
    return system_->core().CalculatePath(from, target, path);
}

Vec3 NavMeshAgent::nextPosition() const {
    if (crowd_ < 0) return transform()->position();
    return position_ + Vec3::Up() * baseOffset;
}

float NavMeshAgent::remainingDistance() const {
    // 0 also means no path or not in the crowd, so it does not prove arrival by itself; hasPath()
    // tells these apart.
    if (!system_ || crowd_ < 0 || !has_path_) return 0.0f;
    return system_->core().RemainingDistance(crowd_);
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (system_ && crowd_ >= 0 && has_path_) system_->core().AgentPath(crowd_, p);
    return p;
}

}  // namespace cv
