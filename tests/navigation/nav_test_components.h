#pragma once
// Game-code stand-ins for the navigation tests.

#include <functional>

#include "engine/core/world.h"

namespace cvtest {

// Runs a test's lambda in Update, as a behaviour component would.
class NavDriver : public cv::Component {
    CV_COMPONENT(NavDriver)
  public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace cvtest
