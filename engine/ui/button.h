#pragma once
// Runs its click bindings when a press on it is released over it.

#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace cv {

class Button : public Selectable, public IPointerClickHandler {
    CV_COMPONENT(Button)
  public:
    UiEvent onClick;

    // A click from code: runs the bindings when interactable.
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace cv
