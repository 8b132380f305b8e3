#pragma once
// The movement stick: one finger moves the knob within the circle; the knob's offset is the
// player's movement input. Its radius is the display's size unit.

#include "engine/core/component.h"
#include "game/core/engine_types.h"

namespace game {

class UI_PlayerMove : public cv::Component {
    CV_COMPONENT(UI_PlayerMove)
  public:
    static inline float _distance = 0;   // stick radius, screen pixels
    static inline int _M_Fingerid = -1;  // finger holding the stick; -1 none

    void Start() override;
    void Update() override;

  private:
    cv::Ref<cv::Image> _UI_rocker;               // the knob: sibling "UI_rocker"
    cv::Ref<cv::GameObject> _UI_rockerDistance;  // rim marker: sibling "UI_rockerDistance"
};

}  // namespace game
