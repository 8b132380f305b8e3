/*
 * Registers the fields and operations shared by drawn widgets, and finds the rectangle and
 * canvases a graphic depends on by searching its object and parents on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cv {

CV_REGISTER(Graphic, r) {
    r.Base<Component>();
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
    r.Field("material", &Graphic::material);
    r.Op("GraphicEnabled", &Graphic::GraphicEnabled);
    r.Op("GraphicColor", &Graphic::GraphicColor);
}

void Graphic::GraphicColor(const std::string& hex) {
    // The colour is parsed by the same codec as scene data; its exception is caught here so that a
    // bad event does not stop the caller.
    try {
        FieldCodec<Color>::Read(Json(hex), color, LoadContext("animation event"));
    } catch (const std::exception& e) {
        Log::Warn("{} on '{}': {}", "GraphicColor", name(), e.what());
    }
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled() || !rectTransform()) return false;
    bool any = false;
    // Goes all the way to the root: one disabled canvas hides the graphic even below an enabled
    // one.
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    return any;
}

}  // namespace cv
