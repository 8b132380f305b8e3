#pragma once
// A switch that flips a list of display objects on and off.

#include <vector>

#include "engine/core/component.h"

namespace game {

class UI_SwithActive : public cv::Component {
    CV_COMPONENT(UI_SwithActive)
  public:
    std::vector<cv::Ref<cv::GameObject>> _UI_Auto_Sight_SwithObjects;

    void Auto_Sight();
};

}  // namespace game
