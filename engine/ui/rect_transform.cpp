/*
 * Works out where a widget's rectangle lies and keeps its Transform and anchored position in
 * agreement. Reads climb the tree: rect() asks parentRect(), which asks the parent's rect(), until
 * a root canvas or a parent without UI ends the chain. Setters adopt an outside move of the
 * Transform, store the new fields and then sync, so the order of those steps matters. The last
 * written local position and its anchor reference are what tell an outside move from the
 * rectangle's own write. Live UI components are also listed in state shared by the whole process.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace cv {

CV_REGISTER(RectTransform, r) {
    RectTransform::RegisterFields(r);
}

void RectTransform::RegisterFields(ClassBuilder<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin_);
    r.Field("anchorMax", &RectTransform::anchorMax_);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    r.Field("sizeDelta", &RectTransform::sizeDelta_);
    r.Field("pivot", &RectTransform::pivot_);
}

namespace {
// Both counters only go up, so comparing with an earlier reading shows a change even when one
// object came and another went in between.
uint64_t g_created = 0, g_gone = 0;
std::vector<const Component*> g_ui;
}  // namespace

RectTransform::RectTransform() {
    CountCreated(this);
}

RectTransform::~RectTransform() {
    CountGone(this);
}

uint64_t RectTransform::createdCount() {
    return g_created;
}

void RectTransform::CountCreated(const Component* c) {
    ++g_created;
    g_ui.push_back(c);
}

void RectTransform::CountGone(const Component* c) {
    ++g_gone;
    std::erase(g_ui, c);
}

uint64_t RectTransform::goneCount() {
    return g_gone;
}

const std::vector<const Component*>& RectTransform::allUi() {
    return g_ui;
}

const Canvas* RectTransform::DrivingCanvas() const {
    const Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

Rect RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    GameObject* pg = p->gameObject();
    // A rectangle on the parent wins over a canvas there: its local origin is the pivot, while a
    // root canvas alone gives an area starting at 0, 0.
    if (auto* prt = pg->GetComponent<RectTransform>()) return prt->rect();
    if (auto* c = pg->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Vec2 s = c->size();
        return {0, 0, s.x, s.y};
    }
    return {};
}

Rect RectTransform::rect() const {
    const bool driving = DrivingCanvas() != nullptr;
    return RectIn(driving ? Rect{} : parentRect(), driving);
}

Rect RectTransform::RectIn(const Rect& parent, bool driving) const {
    if (driving) {
        // `driving` may be true only when a Canvas sits on this object, as the pointer is used
        // unchecked. A canvas of 800 by 600 with the pivot at 0.5, 0.5 gives {-400, -300, 800,
        // 600}.
        Vec2 s = GetComponent<Canvas>()->size();
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    return layout().LocalRect(parent);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    Transform* t = transform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::screenRect() const {
    auto c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Under rotation or negative scale any corner can be the extreme one, so all four are
    // compared.
    for (const Vec3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenCenter() const {
    Vec2 c = rect().Center();
    Vec3 w = transform()->TransformPoint({c.x, c.y, 0});
    return {w.x, w.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    return ContainsScreenPoint(p, rect());
}

bool RectTransform::ContainsScreenPoint(Vec2 p, const Rect& r) const {
    Transform* t = transform();
    // The point takes the Transform's own z, so that for a widget turned only about z it lies in
    // the widget's plane.
    Vec3 local = t->InverseTransformPoint({p.x, p.y, t->position().z});
    return r.Contains({local.x, local.y});  // NaN (zero scale) never contains
}

bool RectTransform::LaidRect(uint64_t pass, Rect& out) const {
    // 0 is the initial laid_pass_ and means never laid out; without this test a query for pass 0
    // would return an empty rectangle as a result.
    if (pass == 0 || laid_pass_ != pass) return false;
    out = laid_rect_;
    return true;
}

void RectTransform::SetLaidRect(uint64_t pass, const Rect& r) {
    laid_pass_ = pass;
    laid_rect_ = r;
}

void RectTransform::AdoptTransform() {
    if (!DrivingCanvas()) AdoptMove();
}

// Takes an outside move into the anchored position, using the reference of the last sync so that a
// parent resized since then does not distort it. With reference 400 and offset 50, 450 was
// written; if game code moves the Transform to 470, the offset becomes 470 - 400 = 70.
void RectTransform::AdoptMove() {
    // Before the first sync, or after a setter supplied a new position, there is no written
    // position to compare with and the field wins.
    if (!synced_) return;
    Vec3 lp = transform()->localPosition();
    if (lp.x != written_local_.x || lp.y != written_local_.y)
        anchoredPosition_ = Vec2{lp.x, lp.y} - written_ref_;
}

void RectTransform::Sync() {
    const bool driving = DrivingCanvas() != nullptr;
    SyncIn(driving ? Rect{} : parentRect(), driving);
}

void RectTransform::SyncIn(const Rect& parent, bool driving) {
    if (driving) return;  // the canvas places itself
    // Must run before the new reference is stored, since it still needs the old written_ref_.
    AdoptMove();
    Vec2 ref = layout().AnchorReference(parent);
    Vec2 want = ref + anchoredPosition_;
    Vec3 lp = transform()->localPosition();
    // Layout is flat, so the Transform keeps its z.
    if (lp.x != want.x || lp.y != want.y) transform()->SetLocalPosition({want.x, want.y, lp.z});
    synced_ = true;
    written_local_ = want;
    written_ref_ = ref;
}

void RectTransform::SyncTree() {
    gameObject()->Walk(true, [](const GameObject& g) {
        if (auto* rt = g.GetComponent<RectTransform>()) rt->Sync();
        return true;
    });
}

void RectTransform::Changed() {
    if (GameObject* g = gameObject()) g->transform()->NoteChange();
}

// The setters sync at once whether or not the value changed, as game code may rely on
// it; only a change tells the layout pass.
void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Adopting first makes the comparison below use the widget's real place: after an outside
    // move, setting the former value again counts as a change.
    AdoptTransform();
    if (!(p == anchoredPosition_)) Changed();
    anchoredPosition_ = p;
    synced_ = false;  // the new value wins over the Transform
    Sync();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    AdoptTransform();
    if (!(s == sizeDelta_)) Changed();
    sizeDelta_ = s;
    // The children's anchors refer to this rectangle's size, so they are synced too.
    SyncTree();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AdoptTransform();
    if (!(min == anchorMin_ && max == anchorMax_)) Changed();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTree();
}

void RectTransform::SetPivot(Vec2 p) {
    AdoptTransform();
    if (!(p == pivot_)) Changed();
    pivot_ = p;
    SyncTree();
}

void RectTransform::SetLayout(const RectLayout& l) {
    AdoptTransform();
    anchorMin_ = l.anchorMin;
    anchorMax_ = l.anchorMax;
    anchoredPosition_ = l.anchoredPosition;
    sizeDelta_ = l.sizeDelta;
    pivot_ = l.pivot;
    // The anchored position was replaced as well, so an earlier outside move must not be adopted
    // over it.
    synced_ = false;
    Changed();
    SyncTree();
}

// Subtracts the share that the anchors already span: in a parent 800 wide with anchors 0.25 to
// 0.75, a width of 500 needs a delta of 500 - 0.5 * 800 = 100. With spread anchors the size holds
// only until the parent's size changes.
void RectTransform::SetSize(Vec2 size) {
    Rect pr = parentRect();
    SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * pr.width,
                  size.y - (anchorMax_.y - anchorMin_.y) * pr.height});
}

}  // namespace cv
