#pragma once
// Marks the radar object of the display; no fields, no behaviour.

#include "engine/core/component.h"

namespace game {

class UI_Radar : public cv::Component {
    CV_COMPONENT(UI_Radar)
};

}  // namespace game
