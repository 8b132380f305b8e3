/*
 * Keeps the enabled animators sorted by serial and advances them once per animation phase.
 * Register and Unregister find their place by binary search, so the list must stay sorted.
 * OnAnimate walks a copy, then drops entries whose animator is gone.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace cv {

void AnimationSystem::Register(Animator* a) {
    uint64_t s = a->serial();
    auto it = std::lower_bound(animators_.begin(), animators_.end(), s,
                               [](const Entry& e, uint64_t v) { return e.serial < v; });
    // A second registration of the same animator is ignored; otherwise it would be advanced twice
    // a frame.
    if (it != animators_.end() && it->serial == s) return;
    animators_.insert(it, {s, a});
}

void AnimationSystem::Unregister(Animator* a) {
    uint64_t s = a->serial();
    auto it = std::lower_bound(animators_.begin(), animators_.end(), s,
                               [](const Entry& e, uint64_t v) { return e.serial < v; });
    if (it != animators_.end() && it->serial == s) animators_.erase(it);
}

size_t AnimationSystem::size() const {
    return std::count_if(animators_.begin(), animators_.end(),
                         [](const Entry& e) { return e.animator.get() != nullptr; });
}

void AnimationSystem::OnAnimate(float dt) {
    // Events may enable, disable or destroy animators: walk a copy. Animators
    // enabled meanwhile start next frame; dead ones are skipped.
    snapshot_ = animators_;
    for (const Entry& e : snapshot_)
        if (Animator* a = e.animator.get()) a->Advance(dt);
    snapshot_.clear();
    std::erase_if(animators_, [](const Entry& e) { return e.animator.get() == nullptr; });
}

}  // namespace cv
