#pragma once
// A shot's flying object (the charge ball, the rail's trace): moves along its forward axis and
// removes itself after its life.

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class BulletMove : public cv::Component {
    CV_COMPONENT(BulletMove)
  public:
    float _Speed = 0;  // units per second along its forward axis
    float _Life = 0;   // seconds until it removes itself; 0 leaves that to its spawner

    void Start() override;
    void Update() override;
};

}  // namespace game
