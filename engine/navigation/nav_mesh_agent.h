#pragma once
// An agent on the navmesh. Given a destination it plans a path and walks its
// object's transform along it, steering round other agents; the transform is
// written after the crowd update each frame (navigation runs after LateUpdate).
// If other code moves the transform meanwhile (a push-back), the agent goes to
// the nearest point on the mesh and re-plans from there.
//
// With `followTransform` the agent never walks by itself: game code moves the
// transform and the agent turns each move into a move along the walkable
// surface, sliding along walls and never through them (the player's agent).
// Other agents still steer round it.
//
// The agent joins the crowd at the first navigation update after it is enabled,
// where its transform is then, so spawners may place it after enabling it.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/navigation/nav_mesh_core.h"
#include "engine/navigation/nav_types.h"

namespace cv {

class NavMeshSystem;

class NavMeshAgent : public Component {
    CV_COMPONENT(NavMeshAgent)
  public:
    ~NavMeshAgent() override;

    // --- data fields ---
    float speed = 3.5f;             // m/s; 0 holds the agent where it is (no coasting)
    float acceleration = 8.0f;      // m/s^2
    float angularSpeed = 120.0f;    // deg/s when turning to face the velocity
    float stoppingDistance = 0.0f;  // m short of a reachable destination to stop at
    float radius = 0.5f;            // m; at most twice the radius the mesh was built for
    float height = 2.0f;            // m
    float baseOffset = 0.0f;        // m from the mesh surface up to the transform's origin
    int agentTypeID = 0;            // one mesh serves every type
    bool updateRotation = true;     // turn the transform to face along the velocity
    bool obstacleAvoidance = true;  // steer round other agents
    bool followTransform = false;   // see above
    bool isStopped = false;         // keeps the path but stands still

    // --- control ---
    // Cheap to call every frame: the path is re-planned only when the target
    // moved more than the destination tolerance, and a target that keeps moving
    // is re-planned at most every replan interval. False (ignored) for a
    // non-finite target or with no navmesh.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return dest_; }
    void ResetPath();
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Puts the agent at the nearest point on the mesh to `position` at once; the
    // destination is kept and re-planned from there. False when no mesh is near.
    bool Warp(Vec3 position);
    // Moves along the surface by `offset` now (slides along walls).
    void Move(Vec3 offset);
    // From the agent's position; true with a complete or a partial path.
    bool CalculatePath(Vec3 target, NavMeshPath& path) const;

    // --- state (as of the last navigation update) ---
    NavMeshPathStatus pathStatus() const { return status_; }
    bool hasPath() const { return has_path_; }
    bool pathPending() const { return pending_; }
    bool isOnNavMesh() const { return crowd_ >= 0; }
    // Where the agent stands (its transform's position when it drives it).
    Vec3 nextPosition() const;
    Vec3 velocity() const { return velocity_; }
    // Along the path to its end (the near end of a partial path); 0 without one.
    float remainingDistance() const;
    NavMeshPath path() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMeshSystem;
    NavMeshCore::AgentParams Params() const;
    void Refuse(const char* what) const;

    NavMeshSystem* system_ = nullptr;
    int slot_ = -1;   // index in the system's list
    int crowd_ = -1;  // index in the crowd; -1 while waiting to join or off the mesh

    Vec3 dest_;
    bool has_dest_ = false;
    bool dest_dirty_ = false;
    Vec3 requested_;  // destination of the last request
    bool requested_set_ = false;
    double request_time_ = 0;  // navigation clock, seconds

    NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;
    bool has_path_ = false;
    bool pending_ = false;
    Vec3 position_;  // on the mesh
    Vec3 velocity_;
    Vec3 written_;  // transform position as last written by navigation
    uint64_t written_version_ = 0;
    NavMeshCore::AgentParams applied_;
    uint64_t mesh_seen_ = 0;  // mesh version its path was last checked against
};

}  // namespace cv
