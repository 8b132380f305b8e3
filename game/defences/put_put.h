#pragma once
// The placement probe: true when nothing touched its trigger volume in the last physics step.

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class PutPut : public cv::Component {
    CV_COMPONENT(PutPut)
  public:
    bool Putable = false;

    void FixedUpdate() override;
    void OnTriggerStay(cv::Collider* other) override;
};

}  // namespace game
