#pragma once
// Routes touches and the mouse to widgets. Each frame, right after the input is
// known, every rectangle is laid out for the current screen, and each pointer
// is hit-tested against the raycast targets: the top one wins (a higher canvas
// sorting order first, then the one drawn last, i.e. later in hierarchy order).
// A mouse that did not move over widgets that did not change keeps its last hit.
// Press, release, click, drag, enter and exit go to handler components (see
// pointer_events.h). Touches take the event system; the mouse presses widgets
// only in frames without touches (its hover is always followed).
//
// Also clears the immediate-mode label list at the start of each frame.

#include <map>
#include <optional>
#include <string_view>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace cv {

class EventSystem : public WorldSystem, public InputListener, public WidgetLocator {
  public:
    // The running world's event system, or null.
    static EventSystem* current();

    // True when the pointer is over a raycast target this frame. `pointerId` is
    // a touch's finger id (not its index in the touch list) or -1 for the
    // mouse. A finger that lifts this frame still counts where it lifted.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object of the top raycast target under a screen point, or null.
    GameObject* RaycastTop(Vec2 screen) const;

    void OnInput() override;
    void OnInputReady() override { Process(); }
    // The screen centre of the first active object of that name with a rectangle.
    std::optional<Vec2> LocateWidget(std::string_view name) override;

    // Lays out and delivers this frame's pointer events (called once a frame).
    void Process();

  private:
    struct Pointer {
        Ref<GameObject> hovered;  // for enter and exit
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Vec2 position, pressPosition;
        bool down = false;
        bool over = false;
    };
    void Handle(int id, Pointer& p, Vec2 pos, Vec2 delta, bool pressed, bool released,
                bool canceled);
    void MoveHover(int id, Pointer& p, GameObject* now);
    void Lose(int id, Pointer& p);
    // RaycastTop() for the mouse, kept while it and the widgets stay as they were.
    GameObject* MouseHit(Vec2 pos);

    std::map<int, Pointer> pointers_;
    bool mouse_known_ = false;
    Vec2 mouse_at_;
    std::vector<HitInput> mouse_inputs_;
    uint64_t mouse_inputs_version_ = 0;
    Ref<GameObject> mouse_hit_;
    bool mouse_hit_any_ = false;
};

}  // namespace cv
