#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace cv {

CV_REGISTER(Canvas, r) {
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("overrideSorting", &Canvas::overrideSorting);
    r.Field("referenceResolution", &Canvas::referenceResolution);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

Canvas::Canvas() {
    RectTransform::CountCreated(this);
}

Canvas::~Canvas() {
    RectTransform::CountGone(this);
}

namespace {
// UiRoots() of the last look, and what it depended on.
struct UiRootsSeen {
    const World* world = nullptr;
    uint64_t created = 0, gone = 0, hierarchy = 0;
    std::vector<GameObject*> roots;
};
UiRootsSeen g_ui_roots;
}  // namespace

const std::vector<GameObject*>& Canvas::UiRoots(World& w) {
    UiRootsSeen& seen = g_ui_roots;
    if (seen.world == &w && seen.created == RectTransform::createdCount() &&
        seen.gone == RectTransform::goneCount() && seen.hierarchy == Transform::hierarchyVersion())
        return seen.roots;
    seen.world = &w;
    seen.created = RectTransform::createdCount();
    seen.gone = RectTransform::goneCount();
    seen.hierarchy = Transform::hierarchyVersion();
    std::vector<const GameObject*> holding;
    for (const Component* c : RectTransform::allUi()) {
        const GameObject* g = c->gameObject();
        if (!g || g->world() != &w || g->IsTemplate()) continue;
        while (Transform* p = g->transform()->parent()) g = p->gameObject();
        if (std::find(holding.begin(), holding.end(), g) == holding.end()) holding.push_back(g);
    }
    seen.roots.clear();
    for (GameObject* r : w.Roots())
        if (std::find(holding.begin(), holding.end(), r) != holding.end()) seen.roots.push_back(r);
    return seen.roots;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c->effectiveSortingOrder();
    return sortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    const Vec2 screen{float(Device::screenWidth()), float(Device::screenHeight())};
    const Vec2 ref = root->referenceResolution;
    const float s = userScale * CanvasScaleFactor(screen, ref, root->matchWidthOrHeight);
    if (ref.x <= 0 || ref.y <= 0) return s;
    // Never larger than the scale that shows the whole reference rectangle: a layout made
    // for it keeps its corners apart on a wide or a square window and at a large UI scale.
    return std::min(s, std::min(screen.x / ref.x, screen.y / ref.y));
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Device::screenWidth()) / s, float(Device::screenHeight()) / s};
}

void Canvas::ApplyScreen() {
    if (!isRootCanvas()) return;
    float s = scaleFactor();
    Vec2 pivot;
    if (auto* rt = GetComponent<RectTransform>()) pivot = rt->pivot();
    Vec3 at{pivot.x * float(Device::screenWidth()), pivot.y * float(Device::screenHeight()), 0};
    Transform* t = transform();
    if (!(t->localScale() == Vec3{s, s, 1})) t->SetLocalScale({s, s, 1});
    if (!(t->position() == at)) t->SetPosition(at);
    if (!(t->rotation() == Quat::Identity())) t->SetRotation(Quat::Identity());
}

namespace {
uint64_t g_layout_pass = 0;
std::vector<HitInput> g_hit_inputs, g_hit_next;
uint64_t g_hit_version = 0;
uint64_t g_seen_clock = 0;  // Transform::changeClock() after the last pass
uint64_t g_seen_gone = 0;

// The fields of a canvas that can be written directly (and its switch), as last seen.
struct CanvasSeen {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    bool enabled = false;
    explicit CanvasSeen(Canvas* c)
        : canvas(c),
          sortingOrder(c->sortingOrder),
          overrideSorting(c->overrideSorting),
          referenceResolution(c->referenceResolution),
          matchWidthOrHeight(c->matchWidthOrHeight),
          enabled(c->enabled()) {}
    bool operator==(const CanvasSeen&) const = default;
};
std::vector<CanvasSeen> g_canvases;
struct CanvasesOf {
    const World* world = nullptr;
    uint64_t created = 0, gone = 0;
    bool operator==(const CanvasesOf&) const = default;
} g_canvases_of;

// A canvas field written directly counts as a change to the canvas's object.
void NoteCanvasWrites(World& w) {
    const CanvasesOf now{&w, RectTransform::createdCount(), RectTransform::goneCount()};
    if (!(now == g_canvases_of)) {
        g_canvases_of = now;
        g_canvases.clear();
        for (const Component* c : RectTransform::allUi())
            if (c->GetClass().IsA(Canvas::StaticClass()) && c->gameObject() &&
                c->gameObject()->world() == &w)
                g_canvases.emplace_back(const_cast<Canvas*>(static_cast<const Canvas*>(c)));
        return;  // and every tree is walked again
    }
    for (CanvasSeen& seen : g_canvases) {
        CanvasSeen at(seen.canvas);
        if (at == seen) continue;
        seen = at;
        seen.canvas->transform()->NoteChange();
    }
}

// What the walk knows of the parents of an object, for its hit inputs.
struct Above {
    bool underCanvas = false;
    bool active = true;  // active in the hierarchy
    bool canvasesOn = true;
    int order = 0;  // the effective sorting order of the nearest canvas
    uint64_t version = 0;
};

// Where an object's hit inputs began in the last pass's list, when that slice is known
// whole: then a child whose slice was recorded in the same walk can be copied from it.
struct Old {
    bool known = false;
    size_t begin = 0;
    uint64_t kids = 0;  // the pass that recorded the children's slices
};

// The first live rectangle of an object (GetComponent without the class lookups).
RectTransform* RectOf(const GameObject& g) {
    static const ClassInfo& kRect = RectTransform::StaticClass();
    for (auto& comp : g.components())
        if (comp->GetClass().IsA(kRect) && !comp->IsDestroyed())
            return static_cast<RectTransform*>(comp.get());
    return nullptr;
}

// The inputs [from, from + n) of the last list, appended to the new one, with the one
// field written directly taken again (their graphics live: their tree was not touched).
void CopyInputs(size_t from, size_t n) {
    for (size_t k = from; k < from + n; ++k) {
        HitInput in = g_hit_inputs[k];
        in.raycastTarget = in.graphic->raycastTarget;
        in.hit = in.live && in.raycastTarget;
        g_hit_next.push_back(in);
    }
}

// Parents first, each handing its children the rectangle they lay out in (what
// RectTransform::parentRect() would find) and whether a canvas is above them.
// Inactive subtrees are left alone unless `all`. A child subtree in which nothing
// changed keeps its layout, and its hit inputs are copied, unless `whole` (something
// above it moved or changed) or this object's rectangle changed. Returns whether the
// tree was walked active (its slice of the new list is then whole).
bool LayoutTree(GameObject& g, const Rect& parentRect, Above above, bool all, bool whole,
                const Old& old) {
    if (g.IsDestroyed()) return false;
    Transform* tr = g.transform();
    tr->Watch();
    // One look at each component: the first live canvas and rectangle (GetComponent), and
    // whether any graphic is here.
    static const ClassInfo& kGraphic = Graphic::StaticClass();
    static const ClassInfo& kCanvas = Canvas::StaticClass();
    static const ClassInfo& kRect = RectTransform::StaticClass();
    static const ClassInfo& kTransform = Transform::StaticClass();
    Canvas* c = nullptr;
    RectTransform* rt = nullptr;
    bool graphics = false;
    for (auto& comp : g.components()) {
        const ClassInfo& k = comp->GetClass();
        if (&k == &kTransform) continue;
        if (k.IsA(kGraphic)) {
            graphics = true;
        } else if (comp->IsDestroyed()) {
        } else if (!c && k.IsA(kCanvas)) {
            c = static_cast<Canvas*>(comp.get());
        } else if (!rt && k.IsA(kRect)) {
            rt = static_cast<RectTransform*>(comp.get());
        }
    }
    if (c) c->ApplyScreen();
    const bool driving = c && !above.underCanvas;
    Rect mine;
    bool resized = true;
    if (rt) {
        rt->SyncIn(parentRect, driving);
        mine = rt->RectIn(parentRect, driving);
        resized = !(rt->hitSlice.laid == mine);
        rt->hitSlice.laid = mine;
        rt->SetLaidRect(g_layout_pass, mine);
    } else if (driving) {
        Vec2 s = c->size();
        mine = {0, 0, s.x, s.y};
    }
    // This object changed itself (moved, even by the sync above, switched, a component
    // or canvas field): everything below it is walked.
    whole = whole || all || tr->ownChangeStamp() > g_seen_clock;
    const bool kidsAsWere = !whole && !resized && old.known;
    Above here = above;
    here.version = std::max(above.version, tr->ownVersion());
    if (c) {
        here.canvasesOn = above.canvasesOn && c->enabled();
        if (c->overrideSorting || !above.underCanvas) here.order = c->sortingOrder;
        here.underCanvas = true;
    }
    const size_t begin = g_hit_next.size();
    if (graphics && here.active && here.underCanvas)
        for (auto& comp : g.components())
            if (comp->GetClass().IsA(kGraphic)) {
                auto* gr = static_cast<const Graphic*>(comp.get());
                const bool live = !gr->IsDestroyed() && gr->enabled() && here.canvasesOn;
                g_hit_next.push_back({&g, gr, rt, here.version, mine, here.order,
                                      live && gr->raycastTarget, live, gr->raycastTarget});
            }
    for (Transform* t : tr->children()) {
        GameObject& child = *t->gameObject();
        Above next = here;
        next.active = here.active && child.activeUnderActiveParent();
        RectTransform* crt = RectOf(child);
        const size_t at = g_hit_next.size();
        bool full = false, walked = false;
        if (!(all || next.active)) {
        } else if (crt && old.known && crt->hitSlice.recorded == old.kids && crt->hitSlice.full) {
            // Its slice of the last list is known: [old.begin + rel, + count).
            const RectTransform::HitSlice& cs = crt->hitSlice;
            const Old was{true, old.begin + cs.rel, cs.kids};
            if (kidsAsWere && t->changeStamp() <= g_seen_clock && !child.IsDestroyed()) {
                CopyInputs(was.begin, cs.count);
                full = true;
            } else {
                full = LayoutTree(child, mine, next, all, whole, was);
                walked = true;
            }
        } else {
            full = LayoutTree(child, mine, next, all, whole, Old{});
            walked = true;
        }
        if (crt) {
            RectTransform::HitSlice& cs = crt->hitSlice;
            cs.rel = at - begin;
            cs.count = g_hit_next.size() - at;
            cs.full = full;
            cs.recorded = g_layout_pass;
            if (walked) cs.kids = g_layout_pass;  // a copied one keeps its children's records
        }
    }
    return here.active;
}

// What the inactive trees were last laid out for.
struct LaidFor {
    const World* world = nullptr;
    uint64_t created = 0, hierarchy = 0;
    int width = 0, height = 0;
    float userScale = 0;
    bool operator==(const LaidFor&) const = default;
};
LaidFor g_laid_for;

// Each UI root as the last pass left it: its hit inputs are [begin, end) of the list.
struct RootLaid {
    GameObject* root = nullptr;
    bool active = false;
    bool full = false;
    size_t begin = 0, end = 0;
    uint64_t kids = 0;
};
std::vector<RootLaid> g_roots_laid, g_roots_next;
}  // namespace

uint64_t Canvas::layoutPass() {
    return g_layout_pass;
}

void Canvas::UpdateLayouts() {
    World* w = World::currentOrNull();
    if (!w) return;
    const LaidFor now{w,
                      RectTransform::createdCount(),
                      Transform::hierarchyVersion(),
                      Device::screenWidth(),
                      Device::screenHeight(),
                      userScale};
    ++g_layout_pass;
    const bool all = !(now == g_laid_for);
    g_laid_for = now;
    NoteCanvasWrites(*w);
    const std::vector<GameObject*>& roots = UiRoots(*w);
    // A tree is walked again where it was stamped since (a widget moved, was switched,
    // added or destroyed, a rectangle's field set, a canvas field written); the rest
    // keeps its layout and hit inputs. Nothing is looked at through the old lists
    // unless no rectangle or canvas was freed since.
    bool same =
        !all && RectTransform::goneCount() == g_seen_gone && roots.size() == g_roots_laid.size();
    for (size_t i = 0; same && i < roots.size(); ++i) same = roots[i] == g_roots_laid[i].root;
    bool any = !same;
    for (size_t i = 0; same && !any && i < roots.size(); ++i)
        any = roots[i]->transform()->changeStamp() > g_seen_clock ||
              roots[i]->activeInHierarchy() != g_roots_laid[i].active;
    if (!any) {
        // Nothing changed but perhaps a graphic's raycast switch, written directly.
        for (HitInput& in : g_hit_inputs)
            if (in.raycastTarget != in.graphic->raycastTarget) {
                in.raycastTarget = in.graphic->raycastTarget;
                in.hit = in.live && in.raycastTarget;
                ++g_hit_version;
            }
    } else {
        g_hit_next.clear();
        g_roots_next.clear();
        for (size_t i = 0; i < roots.size(); ++i) {
            GameObject* root = roots[i];
            RootLaid laid{root, root->activeInHierarchy(), false, g_hit_next.size(), 0, 0};
            const RootLaid* was = same ? &g_roots_laid[i] : nullptr;
            if (was && root->transform()->changeStamp() <= g_seen_clock &&
                laid.active == was->active) {
                CopyInputs(was->begin, was->end - was->begin);
                laid.full = was->full;
                laid.kids = was->kids;
            } else if (all || laid.active) {
                Above top;
                top.active = laid.active;
                const Old old{was && was->full && was->active, was ? was->begin : 0,
                              was ? was->kids : 0};
                laid.full = LayoutTree(*root, {}, top, all, false, old);
                laid.kids = g_layout_pass;
            }
            laid.end = g_hit_next.size();
            g_roots_next.push_back(laid);
        }
        g_hit_inputs.swap(g_hit_next);
        g_roots_laid.swap(g_roots_next);
        ++g_hit_version;
    }
    g_seen_gone = RectTransform::goneCount();
    g_seen_clock = Transform::changeClock();
}

uint64_t Canvas::hitInputsVersion() {
    return g_hit_version;
}

const std::vector<HitInput>& Canvas::hitInputs() {
    return g_hit_inputs;
}

}  // namespace cv
