#pragma once
// An electric effect attached to a monster: keeps it electrified while its time lasts; the
// effect left by the electric shot itself spreads to monsters it touches.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class Elect : public cv::Component {
    CV_COMPONENT(Elect)
  public:
    float _Times = 5;              // electrification seconds left
    bool _Bullet = false;          // left by the shot itself: spreads
    bool _Destroied = false;       // its destruction is scheduled
    cv::Ref<cv::Transform> _From;  // the effect it spread from: the arc is drawn from there

    // Spawns the effect template at `at` with no rotation as a child of `part` (a monster's
    // collider object), so it moves with the monster. Returns its Elect, or null when the
    // template is missing or has none. The net and the spreading effect use it too.
    static Elect* Attach(std::string_view templatePath, cv::GameObject* part, cv::Vec3 at);
    // The follow-up effect "Prefabs/GFX/ep_bullet_Weapon11sub" on a touched collider, raised by
    // the y of its bounds' centre.
    static Elect* AttachSub(cv::Collider* part);

    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(cv::Collider* other) override;
};

}  // namespace game
