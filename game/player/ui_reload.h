#pragma once
// The reload button: asks the body for a reload when the reserve allows it.

#include "engine/core/component.h"

namespace game {

class UI_Reload : public cv::Component {
    CV_COMPONENT(UI_Reload)
  public:
    void Start() override;
    // Pointer press of the button's widget.
    void OnPointerDown();
};

}  // namespace game
