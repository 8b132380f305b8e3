#pragma once
// An on/off switch: a click flips it. Its check mark is shown while on.

#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace cv {

class Toggle : public Selectable, public IPointerClickHandler {
    CV_COMPONENT(Toggle)
  public:
    bool isOn = true;        // read freely; change it with SetIsOn
    Ref<Graphic> checkmark;  // shown while on
    UiEvent onValueChanged;  // dynamic value: 1 on, 0 off

    // Runs the change bindings when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { ShowMark(); }

  private:
    void ShowMark();
};

}  // namespace cv
