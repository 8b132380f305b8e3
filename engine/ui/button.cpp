#include "engine/ui/button.h"

namespace cv {

CV_REGISTER(Button, r) {
    r.Base<Selectable>();
    r.Field("onClick", &Button::onClick);
    r.Op("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    NoteClick();  // first: a binding may end the scene
    onClick.Invoke();
}

}  // namespace cv
