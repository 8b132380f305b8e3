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
    return userScale *
           CanvasScaleFactor({float(Device::screenWidth()), float(Device::screenHeight())},
                             root->referenceResolution, root->matchWidthOrHeight);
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
// Parents first, each handing its children the rectangle they lay out in (what
// RectTransform::parentRect() would find) and whether a canvas is above them.
// Inactive subtrees are left alone unless `all`.
uint64_t g_layout_pass = 0;
std::vector<HitInput> g_hit_inputs, g_hit_next;
uint64_t g_hit_version = 0;

// The fields of a canvas that can be written directly, as a pass last saw them.
struct CanvasSeen {
    const Canvas* canvas = nullptr;
    size_t root = 0;  // index in the UI roots of that pass
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    bool Same() const {
        return canvas->sortingOrder == sortingOrder && canvas->overrideSorting == overrideSorting &&
               canvas->referenceResolution == referenceResolution &&
               canvas->matchWidthOrHeight == matchWidthOrHeight;
    }
};
std::vector<CanvasSeen> g_canvases, g_canvases_next;

// What the walk knows of the parents of an object, for its hit inputs.
struct Above {
    bool underCanvas = false;
    bool active = true;  // active in the hierarchy
    bool canvasesOn = true;
    int order = 0;  // the effective sorting order of the nearest canvas
    uint64_t version = 0;
};

void LayoutTree(GameObject& g, const Rect& parentRect, Above above, bool all, size_t root) {
    if (g.IsDestroyed()) return;
    g.transform()->Watch();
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
        } else if (k.IsA(kCanvas)) {
            auto* cc = static_cast<Canvas*>(comp.get());
            g_canvases_next.push_back({cc, root, cc->sortingOrder, cc->overrideSorting,
                                       cc->referenceResolution, cc->matchWidthOrHeight});
            if (!c) c = cc;
        } else if (!rt && k.IsA(kRect)) {
            rt = static_cast<RectTransform*>(comp.get());
        }
    }
    if (c) c->ApplyScreen();
    const bool driving = c && !above.underCanvas;
    Rect mine;
    if (rt) {
        rt->SyncIn(parentRect, driving);
        mine = rt->RectIn(parentRect, driving);
        rt->SetLaidRect(g_layout_pass, mine);
    } else if (driving) {
        Vec2 s = c->size();
        mine = {0, 0, s.x, s.y};
    }
    Above here = above;
    here.version = std::max(above.version, g.transform()->ownVersion());
    if (c) {
        here.canvasesOn = above.canvasesOn && c->enabled();
        if (c->overrideSorting || !above.underCanvas) here.order = c->sortingOrder;
        here.underCanvas = true;
    }
    if (graphics && here.active && here.underCanvas)
        for (auto& comp : g.components())
            if (comp->GetClass().IsA(kGraphic)) {
                auto* gr = static_cast<const Graphic*>(comp.get());
                g_hit_next.push_back(
                    {&g, gr, rt, here.version, mine, here.order,
                     !gr->IsDestroyed() && gr->enabled() && gr->raycastTarget && here.canvasesOn,
                     gr->raycastTarget});
            }
    for (Transform* t : g.transform()->children()) {
        GameObject& child = *t->gameObject();
        Above next = here;
        next.active = here.active && child.activeUnderActiveParent();
        if (all || next.active) LayoutTree(child, mine, next, all, root);
    }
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
    size_t begin = 0, end = 0;
};
std::vector<RootLaid> g_roots_laid, g_roots_next;
uint64_t g_seen_clock = 0;  // Transform::changeClock() after the last pass
uint64_t g_seen_gone = 0;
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
    const std::vector<GameObject*>& roots = UiRoots(*w);
    // A tree is laid out again when its root was stamped since (a widget moved, was
    // switched, added or destroyed, a rectangle's field set), a canvas field was written
    // or the root was switched; otherwise its layout and hit inputs stand. Nothing is
    // looked at through the old lists unless no rectangle or canvas was freed since.
    bool same =
        !all && RectTransform::goneCount() == g_seen_gone && roots.size() == g_roots_laid.size();
    for (size_t i = 0; same && i < roots.size(); ++i) same = roots[i] == g_roots_laid[i].root;
    std::vector<bool> redo(roots.size(), !same);
    bool any = !same;
    if (same) {
        for (size_t i = 0; i < roots.size(); ++i) {
            const RootLaid& was = g_roots_laid[i];
            if (roots[i]->transform()->changeStamp() > g_seen_clock ||
                roots[i]->activeInHierarchy() != was.active) {
                redo[i] = any = true;
                continue;
            }
            // The one hit input written directly; the graphics of an unstamped tree
            // are all alive.
            for (size_t k = was.begin; k < was.end && !redo[i]; ++k)
                if (g_hit_inputs[k].graphic->raycastTarget != g_hit_inputs[k].raycastTarget)
                    redo[i] = any = true;
        }
        for (const CanvasSeen& cs : g_canvases)
            if (!redo[cs.root] && !cs.Same()) redo[cs.root] = any = true;
    }
    if (any) {
        g_hit_next.clear();
        g_canvases_next.clear();
        g_roots_next.clear();
        for (size_t i = 0; i < roots.size(); ++i) {
            GameObject* root = roots[i];
            RootLaid laid{root, root->activeInHierarchy(), g_hit_next.size(), 0};
            if (!redo[i]) {
                const RootLaid& was = g_roots_laid[i];
                g_hit_next.insert(g_hit_next.end(), g_hit_inputs.begin() + long(was.begin),
                                  g_hit_inputs.begin() + long(was.end));
                for (const CanvasSeen& cs : g_canvases)
                    if (cs.root == i) g_canvases_next.push_back(cs);
            } else {
                Above top;
                top.active = laid.active;
                if (all || top.active) LayoutTree(*root, {}, top, all, i);
            }
            laid.end = g_hit_next.size();
            g_roots_next.push_back(laid);
        }
        g_hit_inputs.swap(g_hit_next);
        g_canvases.swap(g_canvases_next);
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
