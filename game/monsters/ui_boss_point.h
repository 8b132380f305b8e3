#pragma once
// A boss's marker on the radar; it goes with its boss.

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_BossPoint : public cv::Component {
    CV_COMPONENT(UI_BossPoint)
  public:
    cv::Ref<cv::Transform> _BossTransform;  // set when the marker is made
    cv::Ref<cv::Image> _Image;              // its own image, found at start

    void Start() override;
    void Update() override;
};

}  // namespace game
