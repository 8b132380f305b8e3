/*
 * Forwards a component's look-ups, routines and invokes to its owning object and that object's
 * world. Those calls dereference the owner unchecked, so the component must already be added to an
 * object; SetEnabled and isActiveAndEnabled also work before that.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace cv {

Component::~Component() = default;

const ClassInfo& Component::StaticClass() {
    // Allocated once and not freed, so the reference stays valid even while other statics are
    // being destroyed.
    static const ClassInfo* info = [] {
        auto* i = new ClassInfo();
        i->name = "Component";
        return i;
    }();
    return *info;
}

const ClassInfo& Component::GetClass() const {
    return StaticClass();
}

Transform* Component::transform() const {
    return game_object_->transform();
}
const std::string& Component::name() const {
    return game_object_->name;
}
const std::string& Component::tag() const {
    return game_object_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return game_object_->tag == t;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && game_object_ && game_object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (game_object_) game_object_->transform()->NoteChange();
    World* w = game_object_ ? game_object_->world() : nullptr;
    // With an inactive owner, or once destroyed, the component keeps the new flag but gets no
    // enable or disable call from here.
    if (!w || IsDestroyed() || !game_object_->activeInHierarchy()) return;
    if (on)
        w->AwakeAndEnable(this);
    else
        w->DisableComponent(this);
}

RoutineId Component::StartCoroutine(Routine r) {
    return game_object_->world()->StartRoutine(this, std::move(r));
}

void Component::StopCoroutine(RoutineId id) {
    game_object_->world()->StopRoutine(id);
}

void Component::StopAllCoroutines() {
    game_object_->world()->StopRoutines(this);
}

void Component::Invoke(const std::string& op, float delay) {
    game_object_->world()->Invoke(this, op, delay);
}

void Component::CancelInvoke() {
    game_object_->world()->CancelInvokes(this);
}

}  // namespace cv
