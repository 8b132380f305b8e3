#pragma once
// A switch that flips a list of display objects on and off; the view switch "UI_Auto_Sight"
// is one, its list holding the objects of both views.

#include <vector>

#include "engine/core/component.h"

namespace game {

class UI_ToggleSwith : public cv::Component {
    CV_COMPONENT(UI_ToggleSwith)
  public:
    std::vector<cv::Ref<cv::GameObject>> _SwithObjects;

    void SwihtActive();
};

}  // namespace game
