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
    if (auto* rt = GetComponent<RectTransform>()) pivot = rt->pivot;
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
std::vector<HitInput> g_hit_inputs;

// What the walk knows of the parents of an object, for its hit inputs.
struct Above {
    bool underCanvas = false;
    bool active = true;  // active in the hierarchy
    bool canvasesOn = true;
    int order = 0;  // the effective sorting order of the nearest canvas
    uint64_t version = 0;
};

void LayoutTree(GameObject& g, const Rect& parentRect, Above above, bool all) {
    if (g.IsDestroyed()) return;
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
                g_hit_inputs.push_back(
                    {&g, gr, rt, here.version, mine, here.order,
                     !gr->IsDestroyed() && gr->enabled() && gr->raycastTarget && here.canvasesOn});
            }
    for (Transform* t : g.transform()->children()) {
        GameObject& child = *t->gameObject();
        Above next = here;
        next.active = here.active && child.activeUnderActiveParent();
        if (all || next.active) LayoutTree(child, mine, next, all);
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
    g_hit_inputs.clear();
    for (GameObject* root : UiRoots(*w)) {
        Above top;
        top.active = root->activeInHierarchy();
        if (all || top.active) LayoutTree(*root, {}, top, all);
    }
}

const std::vector<HitInput>& Canvas::hitInputs() {
    return g_hit_inputs;
}

}  // namespace cv
