/*
 * Maps a pointer's place along the widget to a value between minValue and maxValue, and the value
 * back to the fill and handle. Pointer input passes through SetNormalizedValue() to SetValue(),
 * which constrains, places the parts and then runs the bindings if the value changed.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace cv {

CV_REGISTER(Slider, r) {
    r.Base<Selectable>();
    r.Field("value", &Slider::value);
    r.Field("minValue", &Slider::minValue);
    r.Field("maxValue", &Slider::maxValue);
    r.Field("wholeNumbers", &Slider::wholeNumbers);
    r.Field("direction", &Slider::direction);
    r.Field("fillRect", &Slider::fillRect);
    r.Field("handleRect", &Slider::handleRect);
    r.Field("onValueChanged", &Slider::onValueChanged);
    r.Op("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
    // Sorted for the clamp only. With minValue 10 and maxValue 0 the slider runs downwards, and
    // value 7 normalizes to (7 - 10) / (0 - 10) = 0.3.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < kEpsilon) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(LerpUnclamped(minValue, maxValue, Clamp01(n)));
}

void Slider::Place() {
    PlaceFillAndHandle(fillRect.get(), handleRect.get(), normalizedValue(), direction);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    Place();
}

void Slider::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    if (value != old) onValueChanged.Invoke(OpArg(value));
}

void Slider::OnEnable() {
    // Constrains the stored value and places the parts without running the bindings.
    SetValueWithoutNotify(value);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetNormalizedValue(ShareAlong(e.position, direction));
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetNormalizedValue(ShareAlong(e.position, direction));
}

}  // namespace cv
