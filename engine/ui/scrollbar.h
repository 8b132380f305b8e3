#pragma once
// A scroll position 0..1 with a handle that covers `size` of the track.

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace cv {

class Scrollbar : public Selectable, public IPointerDownHandler, public IDragHandler {
    CV_COMPONENT(Scrollbar)
  public:
    float value = 0;        // 0..1; read freely, change it with SetValue
    float size = 0.2f;      // share of the track the handle covers, 0..1
    int numberOfSteps = 0;  // 0 or 1: continuous; n >= 2: n evenly spaced values
    UiDirection direction = UiDirection::LeftToRight;
    Ref<RectTransform> handleRect;
    UiEvent onValueChanged;  // dynamic value: the new value (float)

    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override { SetValueWithoutNotify(value); }

  private:
    float Constrain(float v) const;
    // Centres the handle on the pointer.
    void FollowPointer(Vec2 screen);
};

}  // namespace cv
