#pragma once
// The base of widgets the player operates: buttons, sliders, toggles, scroll
// bars. A widget that is not interactable (or not active and enabled) ignores
// pointers but still blocks them.

#include <cstdint>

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

    // Clicks taken by buttons and toggles since the app started, and the latest one's widget
    // (null once it is gone): a listener compares the count between frames, e.g. to click.
    static uint64_t clickCount();
    static Selectable* lastClicked();

  protected:
    // A click was taken (the widget was interactable).
    void NoteClick();

    // The share 0..1 along `dir` of a screen point in the widget's rectangle.
    float ShareAlong(Vec2 screen, UiDirection dir) const;
    // Puts a fill (anchored from the start) and a handle at `share` along `dir`.
    static void PlaceFillAndHandle(RectTransform* fill, RectTransform* handle, float share,
                                   UiDirection dir, float handleSize = 0);
};

}  // namespace cv
