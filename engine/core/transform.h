#pragma once
// Position, rotation and scale of a game object, relative to its parent.
// World values are computed from the parent chain on demand.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cv {

class Transform : public Component {
    CV_COMPONENT(Transform)
  public:
    Vec3 localPosition() const { return local_position_; }
    Quat localRotation() const { return local_rotation_; }
    Vec3 localScale() const { return local_scale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    // The product of the scales up the chain (ignores rotation skew).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    // Turns so that forward is `dir` (no change for a zero direction).
    void SetForward(Vec3 dir);

    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
    void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) {
        LookAt(target.position(), worldUp);
    }
    // Moves in local space (relativeToSelf) or world space.
    void Translate(Vec3 delta, bool relativeToSelf = true);
    // Rotates by Euler degrees in local space (relativeToSelf) or world space.
    void Rotate(Vec3 eulerDeg, bool relativeToSelf = true);
    void Rotate(Vec3 axis, float deg, bool relativeToSelf = true);
    void RotateAround(Vec3 point, Vec3 axis, float deg);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 TransformVector(Vec3 local) const;
    Mat4 localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Keeps the world pose by default, as when an object is dragged under another.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* p) const;
    // A descendant by a "/"-separated path of names, inactive ones included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Bumps on any local change here or above; caches key on it.
    uint64_t version() const;
    // The same for this transform alone (a walk down the tree takes the largest).
    uint64_t ownVersion() const { return version_; }
    // Bumps whenever any transform of any world changes parent.
    static uint64_t hierarchyVersion();

    // Trees a pass keeps derived state of (the UI layout): a change to a watched
    // transform or its object (a move, an activation, a component added, switched or
    // destroyed, a child added or reordered) stamps it and every transform above it with
    // a new changeClock() value, so the pass can pass over subtrees that kept theirs.
    void Watch() { watched_ = true; }
    // The stamp, when this transform or one above it is watched.
    void NoteChange();
    // The last change at or below this transform, and at this one itself.
    uint64_t changeStamp() const { return change_stamp_; }
    uint64_t ownChangeStamp() const { return own_change_stamp_; }
    static uint64_t changeClock();

  private:
    friend class GameObject;
    friend class World;
    void Touch(bool moved = true);
    void RotateBy(Quat q, bool relativeToSelf);
    Vec3 local_position_;
    Quat local_rotation_;
    Vec3 local_scale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    void Stamp();
    uint64_t change_stamp_ = 0, own_change_stamp_ = 0;
    bool watched_ = false;
};

}  // namespace cv
