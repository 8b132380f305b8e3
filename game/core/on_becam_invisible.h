#pragma once
// A marker that scene data may carry; it has no fields and no behaviour.

#include "engine/core/component.h"

namespace game {

class OnBecamInvisible : public cv::Component {
    CV_COMPONENT(OnBecamInvisible)
};

}  // namespace game
