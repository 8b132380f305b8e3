#include "engine/ui/button.h"

namespace cv {

CV_REGISTER(Button, r) {
    r.Base<Selectable>();
    r.Field("onClick", &Button::onClick);
    r.Op("Press", &Button::Press);
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace cv
