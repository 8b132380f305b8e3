#pragma once
// A path guide: walks the way points from a start point so the player sees the monsters'
// route before a stage.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class ScenePath : public cv::Component {
    CV_COMPONENT(ScenePath)
  public:
    cv::Ref<cv::NavMeshAgent> agent;
    cv::Vec3 _NavTragect;            // set by the spawner before activation, then by way points
    float _Times = 0;                // game time at load; an older guide has a smaller value
    std::vector<int> PassColliders;  // way-point triggers already taken (instance ids)

    void Awake() override;
    // The spawner sets _NavTragect after copying the template, which wakes the copy at once;
    // the first destination is given here, before the guide's first frame.
    void Start() override;
    void OnTriggerEnter(cv::Collider* other) override;

    // Take way point ParPoint (its box centre), reached through trigger id.
    void setPsth(cv::Transform* ParPoint, int id);
};

}  // namespace game
