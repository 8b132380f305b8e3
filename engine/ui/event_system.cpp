/*
 * Turns the frame's touches and mouse state into calls on widget handler components. Process()
 * lays out the widgets, then passes each touch and lastly the mouse to Handle(), which hit-tests,
 * updates the hover and delivers press, drag, release and click. What a pointer pressed and hovers
 * is kept in pointers_ between frames, under the finger id or -1 for the mouse. While g_fresh_pass
 * names the current layout pass, hit tests read that pass's list; once SendTo() has run for an
 * object they walk the widget trees.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"

namespace cv {

namespace {

// The layout pass whose rectangles still hold: from the pass at the start of Process()
// until any handler runs (a handler may resize widgets). 0: ask each rectangle.
uint64_t g_fresh_pass = 0;

// The first object from `go` up through its parents with a live component
// taking interface I.
template <class I>
GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        for (auto& c : g->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return g;
    }
    return nullptr;
}

// Calls `f` on every component of `go` taking I. A handler may disable or
// destroy the others; those are skipped.
template <class I, class F>
void SendTo(GameObject* go, F&& f) {
    if (!go) return;
    // Reset before looking for targets, so the shortcut ends even when no component here takes I.
    g_fresh_pass = 0;
    // Collected as Refs before the first call, because a handler may add or remove components and
    // upset a loop over components().
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (c && !c->IsDestroyed() && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    }
}

// The object first, its root last; empty for null. MoveHover() relies on this order.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
    return out;
}

}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.over;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    GameObject* best = nullptr;
    int best_order = 0;
    // The pass number is compared as well, since another UpdateLayouts() would replace the list
    // this pass left.
    if (g_fresh_pass != 0 && g_fresh_pass == Canvas::layoutPass()) {
        // Nothing ran since the layout pass: its list holds what the walk below would find.
        for (const HitInput& in : Canvas::hitInputs()) {
            if (!in.hit || !in.rect || !in.rect->ContainsScreenPoint(screen, in.laid)) continue;
            // With orders 0, 5, 5, 3 all under the point, the third entry wins: an equal order
            // replaces an earlier hit, a lower one does not.
            if (!best || in.order >= best_order) {
                best = in.object;
                best_order = in.order;
            }
        }
        return best;
    }
    // Graphics are drawn only below a canvas: roots without UI hold none.
    for (GameObject* root : Canvas::UiRoots(*w))
        root->Walk(false, [&](GameObject& g) {
            for (auto& c : g.components()) {
                auto* gr = GameObject::As<Graphic>(c.get());
                // IsDrawn() has found a rectangle and a canvas by here, so rt and canvas() are
                // used below without null checks.
                if (!gr || c->IsDestroyed() || !gr->raycastTarget || !gr->IsDrawn()) continue;
                RectTransform* rt = gr->rectTransform();
                Rect local;
                if (!rt->LaidRect(g_fresh_pass, local)) local = rt->rect();
                if (!rt->ContainsScreenPoint(screen, local)) continue;
                int order = gr->canvas()->effectiveSortingOrder();
                // Walked in draw order: a later widget of the same order is on top.
                if (!best || order >= best_order) {
                    best = &g;
                    best_order = order;
                }
                // Another graphic on this object would give the same object and order, so one hit
                // settles it.
                break;
            }
            return true;
        });
    return best;
}

std::optional<Vec2> EventSystem::LocateWidget(std::string_view name) {
    World* w = World::currentOrNull();
    if (!w) return std::nullopt;
    // A pass of its own, so the centre fits the current screen even when called outside Process().
    Canvas::UpdateLayouts();
    std::optional<Vec2> at;
    for (GameObject* root : w->Roots()) {
        root->Walk(false, [&](GameObject& g) {
            if (g.name != name) return true;
            auto* rt = g.GetComponent<RectTransform>();
            if (!rt) return true;
            at = rt->screenCenter();
            return false;
        });
        if (at) break;
    }
    return at;
}

void EventSystem::OnInput() {
    GUI::BeginFrame();
    World* w = World::currentOrNull();
    // With an input system, Process runs when it says the input is ready.
    if (w && !w->GetSystem<InputSystem>()) Process();
}

// Sends exit and enter only to objects where the two parent chains differ. Moving from button A to
// button B in the same panel exits A and enters B; the panel hears nothing. Exits run from child
// to parent, enters from parent to child.
void EventSystem::MoveHover(int id, Pointer& p, GameObject* now) {
    GameObject* old = p.hovered.get();
    if (old == now) return;
    p.hovered = now;
    std::vector<GameObject*> left = Chain(old), entered = Chain(now);
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.pointerPress = p.press.get();
    e.pointerEnter = now;
    // Refs, since a handler called early in the loops may destroy an object still waiting in these
    // lists.
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* g : left)
        if (std::find(entered.begin(), entered.end(), g) == entered.end()) exits.emplace_back(g);
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        if (std::find(left.begin(), left.end(), *it) == left.end()) enters.emplace_back(*it);
    for (auto& g : exits)
        SendTo<IPointerExitHandler>(g.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto& g : enters)
        SendTo<IPointerEnterHandler>(g.get(),
                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

GameObject* EventSystem::MouseHit(Vec2 pos) {
    // A still mouse over widgets that did not change hits what it hit last frame.
    const bool fresh = g_fresh_pass != 0 && g_fresh_pass == Canvas::layoutPass();
    // A null mouse_hit_ is ambiguous: either nothing was hit, or the object hit is gone.
    // mouse_hit_any_ tells them apart, and the second case needs a new hit test. Versions are
    // compared first because comparing whole lists costs more.
    if (fresh && mouse_known_ && pos == mouse_at_ && (mouse_hit_ || !mouse_hit_any_) &&
        (Canvas::hitInputsVersion() == mouse_inputs_version_ ||
         Canvas::hitInputs() == mouse_inputs_)) {
        // The lists were equal, so taking the new version spares the full comparison next frame.
        mouse_inputs_version_ = Canvas::hitInputsVersion();
        return mouse_hit_.get();
    }
    GameObject* hit = RaycastTop(pos);
    // A hit found after handlers ran is not kept, as the pass's list may no longer describe the
    // widgets.
    mouse_known_ = fresh;
    if (fresh) {
        mouse_at_ = pos;
        mouse_inputs_ = Canvas::hitInputs();
        mouse_inputs_version_ = Canvas::hitInputsVersion();
        mouse_hit_ = hit;
        mouse_hit_any_ = hit != nullptr;  // a Ref reading null later: that object is gone
    }
    return hit;
}

// Runs one pointer through a frame. Hover moves first, so enter handlers run before the press
// handler. The hit is taken once at the top and serves the press and the click test alike.
void EventSystem::Handle(int id, Pointer& p, Vec2 pos, Vec2 delta, bool pressed, bool released,
                         bool canceled) {
    GameObject* hit = id == -1 ? MouseHit(pos) : RaycastTop(pos);
    p.position = pos;
    p.over = hit != nullptr;
    MoveHover(id, p, hit);

    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    e.delta = delta;
    e.pointerEnter = hit;
    if (pressed) {
        p.down = true;
        p.pressPosition = pos;
        e.pressPosition = pos;
        GameObject* target = HandlerOf<IPointerDownHandler>(hit);
        // Looked up apart from the press target, so a button can take the press while a parent
        // takes the drags.
        p.drag = HandlerOf<IDragHandler>(hit);
        if (target) {
            p.press = target;
            e.pointerPress = target;
            SendTo<IPointerDownHandler>(target,
                                        [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        } else {
            // No down event is sent here, but this object still gets the up and the click.
            p.press = HandlerOf<IPointerClickHandler>(hit);
        }
    } else if (p.down && !released && !(delta == Vec2{})) {
        // Drags are sent neither in the frame of the press nor in that of the release.
        e.pressPosition = p.pressPosition;
        e.pointerPress = p.press.get();
        SendTo<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
    if (released && p.down) {
        GameObject* press = p.press.get();
        e.pressPosition = p.pressPosition;
        e.pointerPress = press;
        // Cleared before the handlers run, so the pointer already counts as released whatever they
        // do.
        p.down = false;
        p.press = nullptr;
        p.drag = nullptr;
        if (press) {
            SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // Pressing a button's label and releasing on its icon still clicks, as both lead up to
            // the button. A nearer click handler under the release point prevents it.
            if (!canceled && HandlerOf<IPointerClickHandler>(hit) == press)
                SendTo<IPointerClickHandler>(press,
                                             [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
    // A lifted finger leaves whatever it was over.
    if (released && id >= 0) MoveHover(id, p, nullptr);
}

// Ends a finger that is no longer in the touch list. If it was still down, its press target gets
// an up but no click; after a normal lift nothing is left to send.
void EventSystem::Lose(int id, Pointer& p) {
    if (p.down)
        if (GameObject* press = p.press.get()) {
            PointerEventData e;
            e.pointerId = id;
            e.position = p.position;
            e.pressPosition = p.pressPosition;
            e.pointerPress = press;
            SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        }
    p.down = false;
    MoveHover(id, p, nullptr);
}

void EventSystem::Process() {
    Canvas::UpdateLayouts();
    g_fresh_pass = Canvas::layoutPass();
    // Resets the pass number on every way out, including an exception from a handler.
    struct Stale {
        ~Stale() { g_fresh_pass = 0; }
    } stale;
    const std::vector<Touch> touches = Input::touches();  // handlers may not change it, but be safe
    std::set<int> live;
    for (const Touch& t : touches) {
        live.insert(t.fingerId);
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Handle(t.fingerId, pointers_[t.fingerId], t.position, t.deltaPosition,
               t.phase == TouchPhase::Began, released, t.phase == TouchPhase::Canceled);
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // The mouse's entry, -1, is never dropped.
        if (it->first >= 0 && !live.count(it->first)) {
            Lose(it->first, it->second);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    Pointer& m = pointers_[-1];
    Vec3 mp3 = Input::mousePosition();
    Vec2 mp{mp3.x, mp3.y};
    bool held = Input::GetMouseButton(0);
    // A button held during touches starts its press in the first frame without them, because
    // m.down is still false then.
    bool pressed = !m.down && held && touches.empty();
    bool released = m.down && !held;
    // The delta is taken before Handle() stores the new position: from (100, 50) to (103, 50)
    // gives (3, 0).
    Handle(-1, m, mp, mp - m.position, pressed, released, false);
}

}  // namespace cv
