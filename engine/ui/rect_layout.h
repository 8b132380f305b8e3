#pragma once
// The maths of anchored rectangles, free of objects so it can be checked alone.
//
// A rectangle lives in its parent's rectangle. Its anchors (0..1 per axis, in
// the parent) give a reference area; sizeDelta is added to the area's size, and
// anchoredPosition is the pivot's offset from the point of that area the pivot
// names. All in the parent's local units (canvas pixels before scaling).

#include "engine/core/math.h"

namespace cv {

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // Size in the parent's units; stretched anchors follow the parent.
    Vec2 Size(const Rect& parent) const {
        return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
                (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
    }
    // The point the pivot sits at when anchoredPosition is zero, in the
    // parent's local space (the parent's rect is given in that space).
    Vec2 AnchorReference(const Rect& parent) const {
        Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
        Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
        return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    }
    // Where the pivot goes in the parent's local space.
    Vec2 LocalPosition(const Rect& parent) const {
        return AnchorReference(parent) + anchoredPosition;
    }
    // The rectangle in its own local space: the pivot is the origin.
    Rect LocalRect(const Rect& parent) const {
        Vec2 s = Size(parent);
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
};

// How much a canvas drawn for `reference` pixels is scaled on `screen`:
// match 0 follows the width, 1 the height, between blends the two in log
// space. A zero reference means one unit per pixel.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match);

}  // namespace cv
