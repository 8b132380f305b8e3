#pragma once
// The base of everything a canvas draws: a colour, an optional material and
// whether it catches pointers. A widget is drawn (and hit) only when it is
// active and enabled below an enabled canvas, and it needs a RectTransform.

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace cv {

class Canvas;
class RectTransform;

class Graphic : public Component {
    CV_COMPONENT(Graphic)
  public:
    Color color = Color::White();
    bool raycastTarget = true;  // false: pointers pass through to what lies below
    std::string material;       // material resource path; empty for the default

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;
    // Drawn this frame: active, enabled, with a rectangle, under canvases that
    // are all enabled.
    bool IsDrawn() const;

    // Operations animation states call (as events) to drive the widget:
    // switching it on or off, and a new colour "#rrggbb" or "#rrggbbaa" (a bad
    // colour is logged and ignored).
    void GraphicEnabled(bool on) { SetEnabled(on); }
    void GraphicColor(const std::string& hex);
};

}  // namespace cv
