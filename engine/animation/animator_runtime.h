#pragma once
// Playback of one animator: its parameter values and, per layer, the current
// state and how far into it playback is. Knows nothing of objects: events go
// out through a callback, so it is testable alone. The Animator component owns
// one.
//
// Timing rules:
// - State time is in seconds, cumulative across loops (normalized time 2.5 is
//   half way through the third cycle). A non-looping state holds its last pose
//   past its end; its time keeps running but no events lie there.
// - An event fires once each time playback crosses its moment: in a step from
//   t0 to t1 it fires for every occurrence in (t0, t1], in time order, so a long
//   step over several loops fires it once per loop. Entering a state (a
//   transition or Play) fires the events at the entry position itself, so an
//   event at time 0 fires once on entry. In a looping state an event at the
//   state's length and one at 0 both fire at each wrap.
// - Transitions are checked at the start of each step (after the entry events
//   of a state just played) and at every moment inside it where an event
//   fired or an exit time passed, any-state ones first; the first whose
//   conditions hold is taken at once (durations are ignored), and the rest of
//   the step plays on in the new state. A transition taken consumes the
//   triggers its conditions name. A state entered by a transition is not left
//   at that same moment: it plays until the next check, which stops
//   transition cycles from spinning.
// - Exit time x (a fraction of the length): in a looping state the transition
//   may fire only as playback passes x, x + 1, x + 2, ... cycles; in a
//   non-looping state at any check once x has passed. Events at the exit
//   moment fire before the transition is taken.
// - Layers advance one after another, layer 0 first. Weights do not gate
//   events; they are for drawing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace cv {

// What a layer is playing, for game code and for drawing.
struct AnimatorStateInfo {
    const AnimatorStateData* state = nullptr;  // null without a controller
    double time = 0;                           // seconds into the state, cumulative across loops
    double normalizedTime = 0;                 // time / length; keeps growing past 1
    double length = 0;
    bool loop = false;
    float speed = 0;

    std::string_view name() const { return state ? std::string_view(state->name) : ""; }
    bool IsName(std::string_view n) const { return state && state->name == n; }
    // Position in the current cycle, 0..1: the fractional part when looping,
    // clamped to 1 otherwise. What a pose is drawn from.
    double Phase() const;
};

class AnimatorRuntime {
  public:
    // Called for each event; returns false when playback must stop at once
    // (the owner was destroyed or disabled). After false, the runtime may
    // already be gone, so nothing of it is touched.
    using EventSink = std::function<bool(const AnimationEvent&)>;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Swaps the controller. Parameters whose name and type match keep their
    // values, the others take their defaults; every layer starts over in its
    // default state with its data weight. Null clears everything.
    void SetController(std::shared_ptr<const AnimatorController> c);

    // Unknown names and wrong types log a warning once per controller and name
    // and change nothing; getters then return false / 0.
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    // Stays set until a transition that names it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    // Clamped to 0..1; out-of-range layers are ignored (0 when read).
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);

    // Jumps to a state. layer -1 takes the first layer that has the state.
    // Restarts the state if it is already playing. Events at the entry
    // position fire in the next Advance. Returns false if no such state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);

    AnimatorStateInfo GetStateInfo(int layer) const;
    std::string_view GetCurrentStateName(int layer = 0) const { return GetStateInfo(layer).name(); }
    bool IsInState(std::string_view state, int layer = 0) const {
        return GetStateInfo(layer).IsName(state);
    }

    // Advances every layer by dt seconds (already scaled by the animator's
    // speed; negative counts as 0). Returns false if the sink stopped it.
    bool Advance(double dt, const EventSink& sink);

  private:
    // A playback position. Looping states count cycles, so the end of one
    // cycle (k, length) and the start of the next (k + 1, 0) are the same
    // moment yet ordered: whatever ends a cycle comes before what starts the
    // next. Non-looping states stay in cycle 0 and their phase runs on.
    struct Pos {
        int64_t cycle = 0;
        double phase = 0;  // seconds into the cycle
        auto operator<=>(const Pos&) const = default;
    };
    struct Layer {
        int state = 0;
        Pos pos;
        bool entering = true;  // events at `pos` itself are still due
        float weight = 1;
        uint32_t epoch = 0;  // bumped by Play, so a running Advance lets go
    };
    enum class Step { Done, Stop, Replaced };

    const AnimatorParameter* Param(std::string_view name, AnimatorParamType want,
                                   const char* what) const;
    AnimatorValue* Value(std::string_view name, AnimatorParamType want, const char* what);
    bool ConditionsHold(const AnimatorTransition& t) const;
    // The first transition that may be taken now, or -1. `atPoint` says the
    // layer just moved from `prev` (exclusive unless `inclusive`) to a moment.
    int PickTransition(int li, bool atPoint, Pos prev, bool inclusive) const;
    void Enter(int li, int state);
    Step AdvanceLayer(int li, double dt, const EventSink& sink);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorValue> values_;
    std::vector<Layer> layers_;
    uint32_t controller_epoch_ = 0;  // bumped by SetController
};

}  // namespace cv
