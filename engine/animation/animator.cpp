/*
 * Ties the playback of an Animator to its controller field, its world and its object's components.
 * Enabling registers it with the AnimationSystem, whose per-frame Advance scales the time and runs
 * the runtime. The runtime hands each event back to Dispatch, whose result says whether playback
 * may go on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace cv {

namespace {
uint64_t next_serial = 1;

AnimationSystem* SystemOf(const Component& c) {
    GameObject* go = c.gameObject();
    World* w = go ? go->world() : nullptr;
    return w ? w->GetSystem<AnimationSystem>() : nullptr;
}
}  // namespace

CV_REGISTER(Animator, r) {
    r.Field("controller", &Animator::controller);
    r.Field("speed", &Animator::speed);
}

Animator::Animator() : serial_(next_serial++) {}

AnimatorRuntime& Animator::rt() const {
    // Compared by pointer on each use, so a controller set straight into the field takes effect at
    // the next call and an unchanged one does not restart.
    if (runtime_.controller() != controller.asset) runtime_.SetController(controller.asset);
    return runtime_;
}

void Animator::SetController(const AssetRef<AnimatorController>& c) {
    controller = c;
    rt();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // path is read before c is moved from; a null controller leaves it empty.
    controller.path = c ? c->path : std::string();
    controller.asset = std::move(c);
    rt();
}

void Animator::Advance(float dt) {
    if (IsDestroyed() || gameObject()->IsDestroyed() || !isActiveAndEnabled()) return;
    // A negative, infinite or NaN speed counts as 0, while 1.5 turns a dt of 0.02 into 0.03.
    float rate = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
    rt().Advance(double(dt) * rate, [this](const AnimationEvent& e) { return Dispatch(e); });
}

bool Animator::Dispatch(const AnimationEvent& e) {
    // Taken now because an operation may destroy this animator; after the loop the id is looked up
    // before any member is touched.
    const ObjectId self = id();
    GameObject* go = gameObject();
    // An operation may add, remove or destroy components, this one included.
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (const auto& c : go->components()) targets.emplace_back(c.get());
    std::string who = go->name;

    int reached = 0;
    for (const Ref<Component>& t : targets) {
        Component* c = t.get();
        if (!c || c->IsDestroyed()) continue;
        if (InvokeOp(*c, e.op, e.arg)) ++reached;
    }
    if (reached == 0)
        Log::Debug("animation event \"{}\" on \"{}\": no component has it", e.op, who);

    // Gone, dying or switched off: stop playing at once.
    if (Object::Resolve(self) != this) return false;
    return !IsDestroyed() && !gameObject()->IsDestroyed() && isActiveAndEnabled();
}

void Animator::OnEnable() {
    if (AnimationSystem* s = SystemOf(*this)) {
        s->Register(this);
        registered_ = true;
    } else {
        Log::WarnOnce("animator-no-system",
                      "an Animator was enabled in a world without an AnimationSystem; it will "
                      "not play");
    }
}

void Animator::OnDisable() {
    // OnDestroy calls this too, so the flag makes a second call do nothing.
    if (!registered_) return;
    registered_ = false;
    if (AnimationSystem* s = SystemOf(*this)) s->Unregister(this);
}

void Animator::OnDestroy() {
    OnDisable();
}

}  // namespace cv
