/*
 * Turns a press or drag on the track into a value 0..1 and moves the handle to match. Pointer
 * input ends in SetValue(), which constrains the value, places the handle and then runs the
 * bindings if the stored value differs.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

namespace cv {

CV_REGISTER(Scrollbar, r) {
    r.Base<Selectable>();
    r.Field("value", &Scrollbar::value);
    r.Field("size", &Scrollbar::size);
    r.Field("numberOfSteps", &Scrollbar::numberOfSteps);
    r.Field("direction", &Scrollbar::direction);
    r.Field("handleRect", &Scrollbar::handleRect);
    r.Field("onValueChanged", &Scrollbar::onValueChanged);
    r.Op("SetValue", &Scrollbar::SetValue);
}

float Scrollbar::Constrain(float v) const {
    v = Clamp01(v);
    if (numberOfSteps > 1) {
        float steps = float(numberOfSteps - 1);
        // With 5 steps the values are quarters: 0.6 * 4 = 2.4 rounds to 2, giving 0.5.
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    PlaceFillAndHandle(nullptr, handleRect.get(), value, direction, Clamp01(size));
}

void Scrollbar::SetValue(float v) {
    float old = value;
    SetValueWithoutNotify(v);
    if (value != old) onValueChanged.Invoke(OpArg(value));
}

void Scrollbar::FollowPointer(Vec2 screen) {
    if (!IsInteractable()) return;
    float s = Clamp01(size);
    if (s >= 1) return;  // the handle fills the track: nothing to scroll
    float share = ShareAlong(screen, direction);
    // A handle of size 0.2 has its centre between 0.1 and 0.9, so a pointer at 0.3 gives (0.3 -
    // 0.1) / 0.8 = 0.25. Constrain() clamps pointers nearer the ends.
    SetValue((share - s * 0.5f) / (1 - s));
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    FollowPointer(e.position);
}
void Scrollbar::OnDrag(const PointerEventData& e) {
    FollowPointer(e.position);
}

}  // namespace cv
