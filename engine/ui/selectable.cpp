/*
 * Holds what operable widgets share: the click record, the data form of a direction, the choice of
 * picture and the geometry of values. ShareAlong() turns a screen point into a share 0..1, and
 * PlaceFillAndHandle() turns a share into child anchors. Both must treat reversed directions
 * alike, or a handle would run away from the pointer.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace cv {

namespace {
uint64_t clicks = 0;
Ref<Selectable> last_clicked;
}  // namespace

uint64_t Selectable::clickCount() {
    return clicks;
}

Selectable* Selectable::lastClicked() {
    return last_clicked.get();
}

void Selectable::NoteClick() {
    ++clicks;
    last_clicked = this;
}

void FieldCodec<UiDirection>::Read(const Json& j, UiDirection& v, const LoadContext& c) {
    // Numbers follow the order of the enum, so reordering UiDirection changes what numeric data
    // means.
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 3) {
        v = static_cast<UiDirection>(j.get<int>());
        return;
    }
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "LeftToRight")
        v = UiDirection::LeftToRight;
    else if (s == "RightToLeft")
        v = UiDirection::RightToLeft;
    else if (s == "BottomToTop")
        v = UiDirection::BottomToTop;
    else if (s == "TopToBottom")
        v = UiDirection::TopToBottom;
    else
        c.Fail("LeftToRight, RightToLeft, BottomToTop or TopToBottom (or 0..3)", j);
}

Json FieldCodec<UiDirection>::Write(UiDirection v) {
    switch (v) {
        case UiDirection::LeftToRight:
            return "LeftToRight";
        case UiDirection::RightToLeft:
            return "RightToLeft";
        case UiDirection::BottomToTop:
            return "BottomToTop";
        case UiDirection::TopToBottom:
            return "TopToBottom";
    }
    return nullptr;
}

CV_REGISTER(Selectable, r) {
    r.Base<Component>();
    r.Field("interactable", &Selectable::interactable);
    r.Field("targetGraphic", &Selectable::targetGraphic);
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Image>();
}

Image* Selectable::image() const {
    // Null when the chosen graphic is not an Image, even if an Image also sits on this object.
    return dynamic_cast<Image*>(graphic());
}

float Selectable::ShareAlong(Vec2 screen, UiDirection dir) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return 0;
    Transform* t = transform();
    Vec3 local = t->InverseTransformPoint({screen.x, screen.y, t->position().z});
    Rect r = rt->rect();
    bool horizontal = dir == UiDirection::LeftToRight || dir == UiDirection::RightToLeft;
    float len = horizontal ? r.width : r.height;
    // The negated test also refuses a NaN length, before it is divided by.
    if (!(len > 0)) return 0;
    float s = horizontal ? (local.x - r.x) / len : (local.y - r.y) / len;
    // In a rectangle 200 wide starting at -100, local x 50 gives 150 / 200 = 0.75, or 0.25 from
    // right to left.
    if (dir == UiDirection::RightToLeft || dir == UiDirection::TopToBottom) s = 1 - s;
    return Clamp01(s);
}

void Selectable::PlaceFillAndHandle(RectTransform* fill, RectTransform* handle, float share,
                                    UiDirection dir, float handleSize) {
    bool horizontal = dir == UiDirection::LeftToRight || dir == UiDirection::RightToLeft;
    bool reversed = dir == UiDirection::RightToLeft || dir == UiDirection::TopToBottom;
    // Replaces only the coordinate along the direction; the anchors across it stay as they were
    // laid out.
    auto axis = [&](Vec2 v, float a) { return horizontal ? Vec2{a, v.y} : Vec2{v.x, a}; };
    if (fill) {
        // A share of 0.3 stretches the fill over anchors 0..0.3, or 0.7..1 when reversed.
        Vec2 mn = axis(fill->anchorMin(), reversed ? 1 - share : 0);
        Vec2 mx = axis(fill->anchorMax(), reversed ? 1 : share);
        fill->SetAnchors(mn, mx);
    }
    if (handle) {
        // A handle of size s (share of the track) travels over the rest.
        float lo = share * (1 - handleSize);
        // Share 0.25 with size 0.2 gives lo = 0.2, so the handle spans 0.2..0.4, or 0.6..0.8 when
        // reversed. With size 0 both anchors meet at one point, and the handle's own sizeDelta
        // sets its length.
        float a0 = reversed ? 1 - lo - handleSize : lo;
        handle->SetAnchors(axis(handle->anchorMin(), a0),
                           axis(handle->anchorMax(), a0 + handleSize));
    }
}

}  // namespace cv
