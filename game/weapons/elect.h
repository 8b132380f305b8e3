#pragma once
// An electric effect attached to a monster: keeps it electrified while its time lasts; the
// effect left by the electric shot itself spreads to monsters it touches.

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class Elect : public cv::Component {
    CV_COMPONENT(Elect)
  public:
    float _Times = 5;         // electrification seconds left
    bool _Bullet = false;     // left by the shot itself: spreads
    bool _Destroied = false;  // its destruction is scheduled

    void Update() override;
    void OnTriggerEnter(cv::Collider* other) override;
};

}  // namespace game
