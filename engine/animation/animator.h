#pragma once
// Plays an animator controller on its object. Parameters steer the state
// machine; events of the states call operations by name on the components of
// this object (like SendMessage; an object without the operation ignores it).
// Advanced by the AnimationSystem in the animation phase of the frame, with
// game time. Disabled (or on an inactive object) it is frozen: its position
// is kept, no time passes and no events fire.
//
// Data: {"type": "Animator", "controller": "Animators/Weapon00", "speed": 1}

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_runtime.h"
#include "engine/assets/resources.h"
#include "engine/core/component.h"

namespace cv {

class Animator : public Component {
    CV_COMPONENT(Animator)
  public:
    Animator();

    AssetRef<AnimatorController> controller;
    float speed = 1;  // playback rate of every layer; below 0 counts as 0

    // Swaps the controller at run time; parameters of the same name and type
    // keep their values, every layer restarts in its default state. Giving it
    // the controller it already plays changes nothing.
    void SetController(const AssetRef<AnimatorController>& c);
    void SetController(std::shared_ptr<const AnimatorController> c);

    void SetBool(std::string_view name, bool v) { rt().SetBool(name, v); }
    bool GetBool(std::string_view name) const { return rt().GetBool(name); }
    void SetInteger(std::string_view name, int v) { rt().SetInteger(name, v); }
    int GetInteger(std::string_view name) const { return rt().GetInteger(name); }
    void SetFloat(std::string_view name, float v) { rt().SetFloat(name, v); }
    float GetFloat(std::string_view name) const { return rt().GetFloat(name); }
    // Stays set until the transition that uses it is taken.
    void SetTrigger(std::string_view name) { rt().SetTrigger(name); }
    void ResetTrigger(std::string_view name) { rt().ResetTrigger(name); }
    bool HasParameter(std::string_view name) const { return rt().HasParameter(name); }

    int layerCount() const { return rt().layerCount(); }
    int GetLayerIndex(std::string_view name) const { return rt().GetLayerIndex(name); }
    float GetLayerWeight(int layer) const { return rt().GetLayerWeight(layer); }
    void SetLayerWeight(int layer, float w) { rt().SetLayerWeight(layer, w); }

    // Jumps to a state (layer -1: the first layer that has it), restarting it
    // if it is playing. Its entry events fire in the next animation phase.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0) {
        rt().Play(state, layer, normalizedTime);
    }
    std::string_view GetCurrentStateName(int layer = 0) const {
        return rt().GetCurrentStateName(layer);
    }
    bool IsInState(std::string_view state, int layer = 0) const {
        return rt().IsInState(state, layer);
    }
    // State, time and normalized time of a layer; what the renderer draws from.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const {
        return rt().GetStateInfo(layer);
    }

    // Advances by `dt` game seconds (times `speed`), firing events. The
    // AnimationSystem calls it; does nothing while frozen.
    void Advance(float dt);

    // Creation order among animators, for a stable update order.
    uint64_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The playback, bound to `controller` on first use and whenever the field
    // names another asset (a loader or a clone may set it at any time).
    AnimatorRuntime& rt() const;
    bool Dispatch(const AnimationEvent& e);

    mutable AnimatorRuntime runtime_;
    uint64_t serial_;
    bool registered_ = false;
};

}  // namespace cv
