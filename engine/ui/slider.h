#pragma once
// A value in a range, set by pressing or dragging along the widget.

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace cv {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
    CV_COMPONENT(Slider)
  public:
    float value = 0;  // read freely; change it with SetValue
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiDirection direction = UiDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // moved to the value
    UiEvent onValueChanged;         // dynamic value: the new value (float)

    // Clamped to the range (and rounded for whole numbers); runs the change
    // bindings when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 through the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;

  private:
    float Constrain(float v) const;
    void Place();
};

}  // namespace cv
