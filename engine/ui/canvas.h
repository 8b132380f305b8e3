#pragma once
// A screen-space overlay: the root of a widget tree, covering the whole screen
// in pixels with the origin at the bottom left. A canvas below another canvas
// only groups its widgets for draw order (with overrideSorting it takes its own
// sortingOrder). A reference resolution scales the whole tree so a layout made
// for one screen size fits another.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

#include <vector>

namespace cv {

class GameObject;
class Graphic;
class RectTransform;
class World;

// What a hit test reads of one graphic of an active widget, as a layout pass left it (in
// hierarchy order): two passes with equal lists answer every hit test alike.
struct HitInput {
    GameObject* object = nullptr;
    const Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;  // null: the graphic is never hit
    uint64_t version = 0;           // Transform versions of the object and its parents
    Rect laid;
    int order = 0;               // the effective sorting order of its canvas
    bool hit = false;            // alive, enabled, a raycast target under enabled canvases only
    bool live = false;           // alive, enabled, under enabled canvases only
    bool raycastTarget = false;  // the graphic's switch as the pass found it
    bool operator==(const HitInput&) const = default;
};

class Canvas : public Component {
    CV_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;  // higher draws later, on top, and wins hit tests
    bool overrideSorting = false;
    Vec2 referenceResolution;      // pixels; zero keeps one unit per pixel
    float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height

    // No canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    int effectiveSortingOrder() const;
    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor() const;
    // The player's HUD size on top of the reference-resolution scaling (desktop
    // UI scale setting); 1 leaves the layout as the data gives it.
    static inline float userScale = 1.0f;
    // The canvas area in canvas units (the screen divided by the scale).
    Vec2 size() const;
    // Root canvases: puts the canvas over the screen at the current size.
    void ApplyScreen();

    void Awake() override { ApplyScreen(); }

    Canvas();
    ~Canvas() override;
    // The world's roots (in their order) holding a rectangle or a canvas; kept until a
    // rectangle or canvas comes or goes or an object changes parent. A root destroyed
    // since may still be listed (IsDestroyed() tells).
    static const std::vector<GameObject*>& UiRoots(World& w);
    // Places every root canvas of the running world and syncs every widget rectangle
    // of the active trees, parents first. Inactive trees are synced too (so they are
    // right when shown) whenever a widget or canvas was made, an object changed
    // parent or the screen or HUD scale changed since the last pass; in between,
    // nothing else moves them. A tree in which nothing changed since the last pass
    // (see Transform::NoteChange) keeps its layout and hit inputs and is not walked.
    static void UpdateLayouts();
    // The number of the last UpdateLayouts() pass (RectTransform::LaidRect()).
    static uint64_t layoutPass();
    // The graphics of the active widget trees as the last pass found them.
    static const std::vector<HitInput>& hitInputs();
    // Bumps whenever hitInputs() is built again (equal versions: equal lists).
    static uint64_t hitInputsVersion();
};

}  // namespace cv
