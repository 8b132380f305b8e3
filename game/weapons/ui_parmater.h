#pragma once
// One parameter panel of the upgrade page, named like its item.

#include <vector>

#include "engine/core/component.h"

namespace game {

class UI_Parmater : public cv::Component {
    CV_COMPONENT(UI_Parmater)
  public:
    std::vector<cv::Ref<cv::Transform>> _SubButton;  // kind groups, named after the kind
};

}  // namespace game
