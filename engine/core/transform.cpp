/*
 * Keeps each object's local pose and derives world values by walking the parent chain on each
 * call, so no world value is cached here. World setters convert into the parent's space and end in
 * the local setters, which refuse non-finite input and call Touch. Touch bumps a version for
 * caches and, on a watched transform, stamps the chain above it. SetParent relinks the tree and
 * tells the World when the move turns an object active or inactive.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace cv {

CV_REGISTER(Transform, r) {}

namespace {
uint64_t g_transform_clock = 0;
uint64_t g_hierarchy_clock = 0;
uint64_t g_change_clock = 0;
// An axis scaled to zero gets an inverse of 0 instead of infinity, so world points map to local 0
// on that axis and stay finite.
Vec3 SafeInverse(Vec3 s) {
    auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

void Transform::Touch(bool moved) {
    version_ = ++g_transform_clock;
    // Only the transform's own flag: this runs for every move of every object. A value
    // written again unchanged (a widget put where it already is, each frame) is no change.
    if (watched_ && moved) Stamp();
}

void Transform::Stamp() {
    own_change_stamp_ = ++g_change_clock;
    for (Transform* t = this; t; t = t->parent_) t->change_stamp_ = g_change_clock;
}

// Looks upward for a watched transform, then stamps from this one, so the pass can find the very
// branch that changed. Without a watcher nothing is stamped.
void Transform::NoteChange() {
    for (Transform* t = this; t; t = t->parent_)
        if (t->watched_) {
            Stamp();
            return;
        }
}

uint64_t Transform::changeClock() {
    return g_change_clock;
}

uint64_t Transform::hierarchyVersion() {
    return g_hierarchy_clock;
}

// Each Touch draws a new highest number from one clock, so the maximum rises when this transform
// or one above it changes: a child at 5 under a parent at 9 gives 9.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!p.IsFinite()) {
        Log::WarnOnce("Transform::SetLocalPosition:" + name(), "non-finite position refused");
        return;
    }
    const bool moved = !(p == local_position_);
    local_position_ = p;
    Touch(moved);
}

void Transform::SetLocalRotation(Quat q) {
    if (!q.IsFinite()) {
        Log::WarnOnce("Transform::SetLocalRotation:" + name(), "non-finite rotation refused");
        return;
    }
    const Quat n = q.Normalized();
    const bool moved = !(n == local_rotation_);
    local_rotation_ = n;
    Touch(moved);
}

void Transform::SetLocalScale(Vec3 s) {
    if (!s.IsFinite()) {
        Log::WarnOnce("Transform::SetLocalScale:" + name(), "non-finite scale refused");
        return;
    }
    const bool moved = !(s == local_scale_);
    local_scale_ = s;
    Touch(moved);
}

// Scales, rotates, offsets, then repeats in each parent. A root at x 1 with scale 2 and no
// rotation maps local x 3 to 7.
Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 inParent = local_position_ + local_rotation_ * Vec3::Scale(local_scale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down. In the example there, x 7 goes back to (7 - 1) / 2 =
// 3.
Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(w) : w;
    return Vec3::Scale(local_rotation_.Inverse() * (inParent - local_position_),
                       SafeInverse(local_scale_));
}

Vec3 Transform::TransformVector(Vec3 v) const {
    Vec3 inParent = local_rotation_ * Vec3::Scale(local_scale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    return parent_ ? (parent_->rotation() * local_rotation_).Normalized() : local_rotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(Vec3 dir) {
    if (dir.SqrLength() < kEpsilon) return;
    SetRotation(Quat::LookRotation(dir, Vec3::Up()));
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    if (d.SqrLength() < kEpsilon) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::Translate(Vec3 delta, bool relativeToSelf) {
    // TransformDirection only rotates, so the distance moved does not depend on the scale.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 e, bool relativeToSelf) {
    RotateBy(Quat::Euler(e), relativeToSelf);
}

void Transform::Rotate(Vec3 axis, float deg, bool relativeToSelf) {
    RotateBy(Quat::AngleAxis(deg, axis), relativeToSelf);
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::RotateBy(Quat q, bool relativeToSelf) {
    if (relativeToSelf)
        SetLocalRotation(local_rotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float deg) {
    Quat q = Quat::AngleAxis(deg, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(local_position_, local_rotation_, local_scale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) {
        Log::Warn("SetParent: '{}' cannot go under its own descendant '{}'", name(), p->name());
        return;
    }
    GameObject* go = gameObject();
    if (p && p->gameObject()->IsTemplate() != go->IsTemplate()) {
        Log::Warn("SetParent: templates and scene objects do not mix ('{}')", name());
        return;
    }
    // Activity and world pose are read before relinking; afterwards they would come through the
    // new parent.
    bool wasActive = go->activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    NoteChange();  // the tree it leaves
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    ++g_hierarchy_clock;
    NoteChange();  // and the one it joins
    if (worldPositionStays) {
        // The local scale that gives the old world scale again: 2 under a parent of 4 becomes 0.5.
        local_scale_ = p ? Vec3::Scale(ws, SafeInverse(p->lossyScale())) : ws;
        SetRotation(wr);
        SetPosition(wp);
    }
    // Needed even when the local pose is kept: the new parents may have lower versions, and caches
    // must still see a change.
    Touch();
    bool nowActive = go->activeInHierarchy();
    if (World* w = go->world()) {
        if (!wasActive && nowActive) w->Activate(go);
        if (wasActive && !nowActive) w->Deactivate(go);
    }
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    NoteChange();
    auto& c = parent_->children_;
    std::erase(c, this);
    // The index counts places after the removal, so moving A of A, B, C to 2 gives B, C, A.
    // Clamping lets SetAsLastSibling pass the full size.
    i = ClampInt(i, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes the first living child with a matching name at each step and does not go back to try
// another of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (!c->gameObject()->IsDestroyed() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace cv
