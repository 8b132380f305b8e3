#pragma once
// Advances every enabled Animator on an active object once per frame, in the
// animation phase, with game time (the scaled frame time), in the order the
// animators were created. Animation events fire from here. Add it to the
// world before objects with animators are enabled.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace cv {

class Animator;

class AnimationSystem : public WorldSystem {
  public:
    void OnAnimate(float dt) override;

    // Called by Animator on enable and disable.
    void Register(Animator* a);
    void Unregister(Animator* a);
    // Registered animators still alive (tests).
    size_t size() const;

  private:
    struct Entry {
        uint64_t serial;
        Ref<Animator> animator;
    };
    std::vector<Entry> animators_;  // by serial: creation order
    std::vector<Entry> snapshot_;
};

}  // namespace cv
