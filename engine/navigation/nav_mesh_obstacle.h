#pragma once
// A carving box: while enabled, the navmesh under it (grown by the agent
// radius) is cut away, so paths through it turn partial within a frame or two
// of placing it, and complete again once it is disabled or destroyed. Only the
// turn about +Y is used; tilts are ignored. Moving it or changing its fields
// re-carves, at most four times a second.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cv {

class NavMeshSystem;

class NavMeshObstacle : public Component {
    CV_COMPONENT(NavMeshObstacle)
  public:
    ~NavMeshObstacle() override;

    Vec3 center;                 // local, scaled with the transform
    Vec3 size = {1, 1, 1};       // local full size, scaled with the transform
    bool carving = true;         // false: the box has no effect on the mesh
    float moveThreshold = 0.1f;  // m the box must move or grow to re-carve (turns: 1 degree)

    // True while the box is part of the mesh (or queued to be).
    bool isCarving() const { return carve_id_ != 0; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMeshSystem;
    NavMeshSystem* system_ = nullptr;
    int slot_ = -1;
    int carve_id_ = 0;
    uint64_t seen_version_ = 0;  // transform version and fields last looked at
    Vec3 seen_size_, seen_center_;
    Vec3 carved_center_, carved_half_;
    float carved_yaw_ = 0;
    double carve_time_ = -1e9;
};

}  // namespace cv
