/*
 * Keeps components and the navmesh core in step. A build or clear makes components forget their
 * crowd indices and carve ids, and OnNavigate hands those out again. Each frame it first pushes
 * box changes and rebuilds some tiles, then prepares agents, steps the crowd and copies the
 * results back, so agents plan against the mesh as it stands after that frame's rebuilds.
 * Transforms are shared with other code: the position and version stored by Write tell an outside
 * move from the system's own.
 */
#include "engine/navigation/nav_mesh_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"

namespace cv {

namespace {

constexpr double kRecarveInterval = 0.25;  // s between re-carves of a moving box
constexpr float kMovedEpsilon = 1e-4f;     // m: below this a transform counts as untouched
constexpr float kJumpDistance = 1.5f;      // m: a destination moved further is a new target
constexpr float kTurnThreshold = 1.0f;     // degrees a carving box must turn to re-carve

// Yaw comes from the turned forward vector: 0 when it points along +Z, 90 along +X. The result
// lies between -180 and 180, so differences must be wrapped.
float YawOf(const Transform& t) {
    Vec3 f = t.rotation() * Vec3::Forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace

NavMeshSystem::NavMeshSystem(NavMeshSettings settings, std::filesystem::path cacheDir)
    : settings_(settings), cache_dir_(std::move(cacheDir)) {}

// Components may outlive the system, so their back pointers are cut; otherwise their later
// Unregister calls would reach a dead object. Nothing is removed from the core, which goes too.
NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->slot_ = a->crowd_ = -1;
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->system_ = nullptr;
        o->slot_ = -1;
        o->carve_id_ = 0;
    }
}

NavMeshSystem* NavMeshSystem::Current() {
    World* w = World::currentOrNull();
    return w ? w->GetSystem<NavMeshSystem>() : nullptr;
}

// --- building ---

bool NavMeshSystem::Build() {
    NavMeshBuildInput input;
    GatherWalkableGeometry(input);
    if (input.empty()) {
        Clear();
        // Menus have no ground and no agents; only a scene with agents needs telling.
        World* w = World::currentOrNull();
        if (w && w->FindObjectOfType<NavMeshAgent>(true))
            Log::Warn("navmesh: the scene has no walkable colliders; agents stay off the mesh");
        return false;
    }
    return Build(input);
}

bool NavMeshSystem::Build(const NavMeshBuildInput& input) {
    std::string error;
    bool ok = core_.BuildCached(input, settings_, cache_dir_, &from_cache_, &error);
    AfterBuild(ok, error);
    return ok;
}

void NavMeshSystem::Clear() {
    core_.Clear();
    from_cache_ = false;
    AfterBuild(false, "");
}

void NavMeshSystem::AfterBuild(bool ok, const std::string& error) {
    if (!ok && !error.empty()) Log::Warn("navmesh: build failed: {}", error);
    // The crowd and the boxes went with the old mesh: everyone joins again at
    // the next update; boxes are carved over the first frames.
    for (NavMeshAgent* a : agents_) {
        // Dropped without RemoveAgent: the index belonged to the old crowd, and in a new one it
        // could name another agent.
        a->crowd_ = -1;
        a->requested_set_ = false;
        a->dest_dirty_ = a->has_dest_;
    }
    for (NavMeshObstacle* o : obstacles_) o->carve_id_ = 0;
    mesh_version_ = core_.version();
}

void NavMeshSystem::OnSceneLoaded() {
    Build();
}

void NavMeshSystem::OnSceneUnload() {
    Clear();
}

// --- registration ---

template <class T>
void NavMeshSystem::Link(std::vector<T*>& list, T* item) {
    // slot_ mirrors the item's index in the list, which lets Unlink find it without a search.
    item->slot_ = int(list.size());
    list.push_back(item);
}

template <class T>
void NavMeshSystem::Unlink(std::vector<T*>& list, T* item) {
    int i = item->slot_;
    if (i < 0 || i >= int(list.size()) || list[i] != item) return;
    // Keep enable order: later entries move up one.
    list.erase(list.begin() + i);
    // Every later slot_ is now one too high; left stale, the check above would refuse to unlink
    // those items.
    for (int j = i; j < int(list.size()); ++j) list[j]->slot_ = j;
    item->slot_ = -1;
}

void NavMeshSystem::Register(NavMeshAgent* a) {
    if (a->system_ == this) return;
    // An item belongs to one system at a time, so it leaves the old one, with its crowd index,
    // before joining here.
    if (a->system_) a->system_->Unregister(a);
    a->system_ = this;
    a->crowd_ = -1;
    Link(agents_, a);
}

void NavMeshSystem::Unregister(NavMeshAgent* a) {
    if (a->system_ != this) return;
    if (a->crowd_ >= 0) core_.RemoveAgent(a->crowd_);
    a->crowd_ = -1;
    Unlink(agents_, a);
    a->system_ = nullptr;
}

void NavMeshSystem::Register(NavMeshObstacle* o) {
    if (o->system_ == this) return;
    if (o->system_) o->system_->Unregister(o);
    o->system_ = this;
    o->carve_id_ = 0;
    Link(obstacles_, o);
}

void NavMeshSystem::Unregister(NavMeshObstacle* o) {
    if (o->system_ != this) return;
    if (o->carve_id_) core_.RemoveObstacle(o->carve_id_);
    o->carve_id_ = 0;
    Unlink(obstacles_, o);
    o->system_ = nullptr;
}

// --- frame ---

void NavMeshSystem::OnNavigate(float dt) {
    // A single NaN added to clock_ would stay there and break every later interval test, so a bad
    // step counts as zero.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    clock_ += dt;
    if (!core_.ready()) return;

    for (NavMeshObstacle* o : obstacles_) SyncObstacle(*o);
    core_.UpdateObstacles(settings_.obstacleTilesPerFrame);
    mesh_version_ = core_.version();

    for (NavMeshAgent* a : agents_) PrepareAgent(*a, dt);
    core_.UpdateCrowd(dt);
    for (NavMeshAgent* a : agents_) ReadAgent(*a, dt);
}

void NavMeshSystem::SyncObstacle(NavMeshObstacle& o) {
    Transform* t = o.transform();
    uint64_t v = t->version();
    if (o.carve_id_ && v == o.seen_version_ && o.size == o.seen_size_ && o.center == o.seen_center_)
        return;
    if (!o.carving) {
        if (o.carve_id_) core_.RemoveObstacle(o.carve_id_);
        o.carve_id_ = 0;
        return;
    }
    Vec3 c = t->TransformPoint(o.center);
    Vec3 s = Vec3::Scale(o.size, t->lossyScale());
    Vec3 half = Vec3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)} * 0.5f;
    float yaw = YawOf(*t);
    // Returns before touching the current carve, so a box that turns non-finite keeps its last
    // good cut.
    if (!c.IsFinite() || !half.IsFinite() || !o.size.IsFinite() || !std::isfinite(yaw)) {
        Log::WarnOnce(
            fmt::format("NavMeshObstacle.box:{}:{}", o.id().index, o.id().gen),
            fmt::format("NavMeshObstacle on '{}': non-finite box ignored", o.gameObject()->name));
        return;
    }
    if (o.carve_id_) {
        float thr = std::max(o.moveThreshold, 0.0f);
        // Compared with the carved pose, not last frame's, so slow drift adds up: at 0.04 m a
        // frame and a threshold of 0.1, the third frame re-carves. Sizes compare as half extents,
        // so one side must grow by over 0.2 m. Wrapping makes 179.8 to -179.9 degrees a turn of
        // 0.3.
        bool moved = Vec3::Distance(c, o.carved_center_) > thr ||
                     Vec3::Distance(half, o.carved_half_) > thr ||
                     std::fabs(WrapAngle(yaw - o.carved_yaw_)) > kTurnThreshold;
        if (!moved) {
            o.seen_version_ = v;
            o.seen_size_ = o.size;
            o.seen_center_ = o.center;
            return;
        }
        // The seen values stay old on purpose: a box that stops during the wait still fails the
        // early-out above and gets carved at its final place.
        if (clock_ - o.carve_time_ < kRecarveInterval) return;  // look again next frame
        core_.RemoveObstacle(o.carve_id_);
    }
    // A refused box gets id 0, which the early-out does not accept, so it is tried again next
    // frame.
    o.carve_id_ = core_.AddObstacle(c, half, yaw);
    o.carved_center_ = c;
    o.carved_half_ = half;
    o.carved_yaw_ = yaw;
    o.carve_time_ = clock_;
    o.seen_version_ = v;
    o.seen_size_ = o.size;
    o.seen_center_ = o.center;
}

void NavMeshSystem::Write(NavMeshAgent& a, Vec3 meshPos) {
    a.position_ = meshPos;
    Transform* t = a.transform();
    t->SetPosition(meshPos + Vec3::Up() * a.baseOffset);
    // Read back from the transform rather than computed, so the next PrepareAgent compares against
    // exactly what the transform holds and does not take this write for a push.
    a.written_ = t->position();
    a.written_version_ = t->version();
}

// Takes the agent out of the crowd but keeps its destination, marked dirty, so it sets off again
// once PrepareAgent finds it a place.
void NavMeshSystem::Leave(NavMeshAgent& a) {
    if (a.crowd_ >= 0) core_.RemoveAgent(a.crowd_);
    a.crowd_ = -1;
    a.requested_set_ = false;
    a.dest_dirty_ = a.has_dest_;
    a.status_ = NavMeshPathStatus::PathInvalid;
    a.has_path_ = a.pending_ = false;
    a.velocity_ = {};
}

// The request is recorded even when refused, so an unreachable destination is not asked for every
// frame. On success status_ and has_path_ keep describing the old path until ReadAgent sees the
// search end.
void NavMeshSystem::Request(NavMeshAgent& a) {
    bool ok = core_.RequestMove(a.crowd_, a.dest_);
    a.requested_ = a.dest_;
    a.requested_set_ = true;
    a.request_time_ = clock_;
    a.dest_dirty_ = false;
    if (ok) {
        a.pending_ = true;
    } else {
        a.status_ = NavMeshPathStatus::PathInvalid;
        a.has_path_ = a.pending_ = false;
    }
}

// Runs before the crowd step: joins the agent if needed, takes in outside moves of its transform,
// passes on changed parameters, then decides whether to plan a path. The order matters, as the
// later steps need a valid crowd index.
void NavMeshSystem::PrepareAgent(NavMeshAgent& a, float dt) {
    Transform* t = a.transform();
    const Vec3 up = Vec3::Up() * a.baseOffset;
    if (a.followTransform) a.velocity_ = {};
    if (a.crowd_ < 0) {
        a.applied_ = a.Params();
        a.crowd_ = core_.AddAgent(t->position() - up, a.applied_);
        if (a.crowd_ < 0) {
            if (core_.agentCount() >= settings_.maxAgents)
                Log::WarnOnce("NavMeshSystem:crowd-full",
                              fmt::format("navmesh: more than {} agents; the rest wait (raise "
                                          "navigation.maxAgents)",
                                          settings_.maxAgents));
            Leave(a);  // no mesh near, or no room: try again next frame
            return;
        }
        Write(a, core_.GetAgent(a.crowd_).position);
        a.velocity_ = {};
        a.dest_dirty_ = a.has_dest_;
        a.requested_set_ = false;
    } else if (t->version() != a.written_version_) {
        Vec3 p = t->position();
        if (Vec3::Distance(p, a.written_) > kMovedEpsilon) {
            Vec3 before = a.position_;
            if (a.followTransform) {
                Write(a, core_.SlideAgent(a.crowd_, p - up));
                // Write has already replaced position_, hence the saved copy. Velocity is the
                // distance really covered after sliding: 0.05 m in 0.02 s gives 2.5 m/s.
                a.velocity_ = dt > 0 ? (a.position_ - before) / dt : Vec3{};
            } else if (core_.PlaceAgent(a.crowd_, p - up)) {
                // Pushed: stand at the nearest point and re-plan from there.
                Write(a, core_.GetAgent(a.crowd_).position);
                a.dest_dirty_ = a.has_dest_;
                a.requested_set_ = false;
            } else {
                Leave(a);
                return;
            }
        } else {
            a.written_version_ = t->version();  // turned, not moved
        }
    }

    NavMeshCore::AgentParams p = a.Params();
    // Stops the agent by zeroing speed in this frame's copy only, so it moves again once the
    // condition ends. A far end reads as infinity and never brakes.
    if (p.speed > 0 && a.stoppingDistance > 0 && a.has_path_ &&
        a.status_ == NavMeshPathStatus::PathComplete &&
        core_.NearEndDistance(a.crowd_) <= a.stoppingDistance)
        p.speed = 0;
    if (p.radius != a.applied_.radius || p.height != a.applied_.height ||
        p.speed != a.applied_.speed || p.acceleration != a.applied_.acceleration ||
        p.avoidance != a.applied_.avoidance) {
        core_.SetAgentParams(a.crowd_, p);
        a.applied_ = p;
    }

    if (a.dest_dirty_ && a.has_dest_) {
        const NavMeshSettings& s = settings_;
        if (a.requested_set_ && Vec3::Distance(a.dest_, a.requested_) <= s.destinationTolerance) {
            a.dest_dirty_ = false;  // close enough to the path we have
        } else {
            // A target that keeps moving is chased in steps: a new request
            // cancels the full search of the last one, so let that finish. A
            // jump to another target goes as soon as the last search is done.
            double since = clock_ - a.request_time_;
            // With a replanInterval of 0.2 s, a target creeping along is requested again after 0.2
            // s if the last search is done, and after 0.8 s even if it is not. A 2 m jump waits
            // only for the search.
            bool settled = core_.GetAgent(a.crowd_).target != NavMeshCore::Target::Pending;
            bool jump = Vec3::Distance(a.dest_, a.requested_) > kJumpDistance;
            if (!a.requested_set_ || (settled && (jump || since >= s.replanInterval)) ||
                since >= 4.0 * s.replanInterval)
                Request(a);
        }
    } else if (a.mesh_seen_ != mesh_version_ && a.has_dest_ && a.requested_set_) {
        // Tiles were rebuilt: a path through them may be cut, a partial one
        // opened. A search still running is looked at once it has finished.
        NavMeshCore::AgentState st = core_.GetAgent(a.crowd_);
        // mesh_seen_ is left behind, so this check comes round again next frame.
        if (st.target == NavMeshCore::Target::Pending) return;
        a.mesh_seen_ = mesh_version_;
        if (a.status_ == NavMeshPathStatus::PathInvalid ||
            (st.target == NavMeshCore::Target::Valid &&
             (st.partial || !core_.CorridorValid(a.crowd_))))
            Request(a);
        return;
    }
    a.mesh_seen_ = mesh_version_;
}

// Runs after the crowd step and turns crowd state into the component's status, velocity and
// transform.
void NavMeshSystem::ReadAgent(NavMeshAgent& a, float dt) {
    if (a.crowd_ < 0) return;
    NavMeshCore::AgentState s = core_.GetAgent(a.crowd_);
    if (!s.onMesh) {
        // The floor under it was carved away: back at the nearest point.
        if (!core_.PlaceAgent(a.crowd_, s.position)) {
            Leave(a);
            return;
        }
        s = core_.GetAgent(a.crowd_);
        Write(a, s.position);
        a.velocity_ = {};
    }
    switch (s.target) {
        case NavMeshCore::Target::Valid:
            a.has_path_ = true;
            a.pending_ = false;
            a.status_ =
                s.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
            break;
        // The status and has_path_ of the previous path stand until the search gives an answer.
        case NavMeshCore::Target::Pending:
            a.pending_ = true;
            break;
        case NavMeshCore::Target::Failed:
            a.has_path_ = a.pending_ = false;
            a.status_ = NavMeshPathStatus::PathInvalid;
            break;
        case NavMeshCore::Target::None:
            a.pending_ = false;
            a.has_path_ = false;
            break;
    }
    if (a.followTransform) {
        // The crowd may have nudged it; the transform is the authority.
        if (Vec3::Distance(s.position, a.position_) > kMovedEpsilon)
            core_.SlideAgent(a.crowd_, a.position_);
        return;
    }
    a.velocity_ = s.velocity;
    // An agent at rest is not written, so its transform version stays put.
    if (!(s.position == a.position_)) Write(a, s.position);
    Vec3 flat{s.velocity.x, 0, s.velocity.z};
    // Below 0.01 m/s (squared, 1e-4) the direction is mostly noise, so the agent keeps its facing.
    if (a.updateRotation && flat.SqrLength() > 1e-4f && dt > 0) {
        Transform* t = a.transform();
        Quat want = Quat::LookRotation(flat);
        t->SetRotation(Quat::RotateTowards(t->rotation(), want, a.angularSpeed * dt));
        // Records the system's own turn, so next frame it does not look like an outside change.
        a.written_version_ = t->version();
    }
}

}  // namespace cv
