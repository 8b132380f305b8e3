#pragma once
// The widget rectangle of a UI object, a component beside its Transform. The
// Transform stays the truth for where things are (game code moves widgets by
// their Transform, in screen pixels): the rectangle only says where the pivot
// goes inside the parent's rectangle, and how big the widget is.
//
// Sync() joins the two: if the Transform was moved since the last sync, the
// anchored position takes that move; then the Transform is put where the
// anchors and the anchored position say for the parent's current size. The UI
// event system syncs the active rectangles of every tree that changed before hit
// tests each frame (hidden ones too when the screen or the tree changes,
// Canvas::UpdateLayouts), so a screen resize moves anchored widgets with it; the
// setters below sync at once.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_layout.h"

namespace cv {

class Canvas;

class RectTransform : public Component {
    CV_COMPONENT(RectTransform)
  public:
    RectTransform();
    ~RectTransform() override;
    // Bumps with every new rectangle or canvas: the layout pass then walks inactive
    // trees too.
    static uint64_t createdCount();
    static uint64_t goneCount();
    // Every rectangle and canvas alive, so the UI passes find the roots holding UI
    // without walking the 3D scene. Called by the constructors and destructors.
    static void CountCreated(const Component* c);
    static void CountGone(const Component* c);
    static const std::vector<const Component*>& allUi();

    // The layout, in the parent's units: anchors 0..1 in the parent rectangle, the
    // pivot's offset from the anchor reference, what is added to the anchor area's
    // size, and the pivot 0..1 in this rectangle. Written only through the setters,
    // so the layout pass knows which trees to lay out again.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 pivot() const { return pivot_; }
    // Every field at once (a widget built in code): one sync of the tree.
    void SetLayout(const RectLayout& l);

    RectLayout layout() const {
        return {anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_, pivot_};
    }
    // This rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's local space: the canvas area for a
    // child of a canvas, nothing (zero) for an object outside any UI.
    Rect parentRect() const;

    // Corners in screen pixels (world space): lower left, upper left, upper
    // right, lower right.
    std::array<Vec3, 4> worldCorners() const;
    // The smallest screen rectangle holding the corners.
    Rect screenRect() const;
    Vec2 screenCenter() const;
    // Exact for rotated and scaled widgets; edges: left and bottom inside,
    // right and top outside.
    bool ContainsScreenPoint(Vec2 p) const;
    // The same for this rectangle as `local` (rect() as the layout pass found it).
    bool ContainsScreenPoint(Vec2 p, const Rect& local) const;
    // rect() as the layout pass `pass` found it, if that pass laid this one out.
    bool LaidRect(uint64_t pass, Rect& out) const;
    void SetLaidRect(uint64_t pass, const Rect& r);

    void SetAnchoredPosition(Vec2 p);
    void SetSizeDelta(Vec2 s);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 p);
    // Width and height in local units, keeping the anchors.
    void SetSize(Vec2 size);

    void Sync();
    // Sync() and rect() for a parent rectangle and a driving canvas already known: the
    // layout pass walks parents first and hands both down instead of asking up the tree.
    void SyncIn(const Rect& parent, bool driving);
    Rect RectIn(const Rect& parent, bool driving) const;
    // This rectangle and every one below it, parents first.
    void SyncTree();

    void Awake() override { Sync(); }

    // What the layout pass keeps of this widget to copy it the next pass when nothing in
    // its tree changed: its hit inputs are [rel, rel + count) from the start of its
    // parent's in the list of pass `recorded`; its children's were recorded in pass
    // `kids`; `full` when the widget was laid out active (its slice is whole).
    struct HitSlice {
        size_t rel = 0, count = 0;
        uint64_t recorded = 0, kids = 0;
        bool full = false;
        Rect laid;
    };
    HitSlice hitSlice;

    // The reflected fields (the class table is filled outside the class).
    static void RegisterFields(ClassBuilder<RectTransform>& r);

  private:
    // The canvas on this object when it is a root canvas (its rect is the screen).
    const Canvas* DrivingCanvas() const;
    void AdoptTransform();
    void AdoptMove();  // AdoptTransform() on a rectangle no canvas drives

    // Tells the layout pass this tree changed.
    void Changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 pivot_{0.5f, 0.5f};
    bool synced_ = false;
    uint64_t laid_pass_ = 0;  // the layout pass that found laid_rect_
    Rect laid_rect_;
    Vec2 written_local_;  // local position this rectangle last gave the Transform
    Vec2 written_ref_;    // anchor reference used for it
};

}  // namespace cv
