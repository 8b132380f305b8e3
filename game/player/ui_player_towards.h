#pragma once
// The aim area: a second stick that turns the body, fires at its rim, draws the aim line and
// the throw arc, and throws on release.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/engine_types.h"

namespace game {

class UI_PlayerTowards : public cv::Component {
    CV_COMPONENT(UI_PlayerTowards)
  public:
    void Start() override;
    void Update() override;

    // For a display widget: pull the trigger of a thrown weapon, or release it.
    void _Throw();

  private:
    cv::Ref<cv::Image> UI_frontsight;
    cv::Ref<cv::Image> UI_frontsightFire;
    cv::Ref<cv::GameObject> UI_frontsightDistance;
    int T_Fingerid = -1;  // finger holding the aim area; -1 none
    cv::Ref<cv::GameObject> _ThrowPos;
    int hitlayer = ~((1 << 13) | (1 << 15) | (1 << 16));  // aim and ground rays
};

}  // namespace game
