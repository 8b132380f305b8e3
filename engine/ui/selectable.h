#pragma once
// The base of widgets the player operates: buttons, sliders, toggles, scroll
// bars. A widget that is not interactable (or not active and enabled) ignores
// pointers but still blocks them.

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/graphic.h"

namespace cv {

class Image;
class RectTransform;

// Which way a slider or a scroll bar grows. In data: "LeftToRight", ...
enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct FieldCodec<UiDirection> {
    static void Read(const Json& j, UiDirection& v, const LoadContext& c);
    static Json Write(UiDirection v);
};

class Selectable : public Component {
    CV_COMPONENT(Selectable)
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the Image on this object

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // The widget's own picture: targetGraphic, else the Image on this object.
    Graphic* graphic() const;
    Image* image() const;

  protected:
    // The share 0..1 along `dir` of a screen point in the widget's rectangle.
    float ShareAlong(Vec2 screen, UiDirection dir) const;
    // Puts a fill (anchored from the start) and a handle at `share` along `dir`.
    static void PlaceFillAndHandle(RectTransform* fill, RectTransform* handle, float share,
                                   UiDirection dir, float handleSize = 0);
};

}  // namespace cv
