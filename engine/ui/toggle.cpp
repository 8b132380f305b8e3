/*
 * Keeps an on/off state, flips it on a click and enables the checkmark to match. The click is
 * noted before the flip, so bindings run by SetIsOn() already see it counted.
 */
#include "engine/ui/toggle.h"

namespace cv {

CV_REGISTER(Toggle, r) {
    r.Base<Selectable>();
    r.Field("isOn", &Toggle::isOn);
    r.Field("checkmark", &Toggle::checkmark);
    r.Field("onValueChanged", &Toggle::onValueChanged);
    r.Op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::ShowMark() {
    if (Graphic* g = checkmark.get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowMark();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(OpArg(on ? 1 : 0));
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    NoteClick();
    SetIsOn(!isOn);
}

}  // namespace cv
