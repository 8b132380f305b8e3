#pragma once
// The reload button: asks the body for a reload when the reserve allows it. Its children hold
// the clip display's text label; its animation has the state "UI_Reload".

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

class UI_Reload : public cv::Component, public cv::IPointerDownHandler {
    CV_COMPONENT(UI_Reload)
  public:
    void Start() override;
    // Pointer press of the button's widget; release does nothing.
    void OnPointerDown(const cv::PointerEventData& e) override;
};

}  // namespace game
