#pragma once
// An animator controller: named parameters and layers of states joined by
// transitions. It is shared, read-only data; each Animator keeps its own
// parameter values and playback position. Loaded by resource path:
//   Resources::Load<AnimatorController>("Animators/Weapon00")
//
// File format (every key not marked optional is required; unknown keys are
// load errors):
//   {
//     "parameters": [                       // optional
//       {"name": "Fire", "type": "bool", "default": false},   // default optional
//       {"name": "Attack", "type": "int", "default": 0},      // bool|int|float|trigger
//     ],
//     "layers": [                           // at least one
//       {"name": "Base", "weight": 1,       // weight optional, 0..1, default 1
//        "defaultState": "Idle",            // optional, default: the first state
//        "states": [
//          {"name": "Fire", "length": 0.25, // seconds of state time, > 0
//           "loop": true, "speed": 1,       // optional: loop default true, speed >= 0
//           "events": [                     // optional
//             {"time": 0.05, "call": "PistolFire"},           // time in 0..length
//             {"time": 0.1, "call": "setpeedZ", "int": 1}]}], // or "float" / "string"
//        "transitions": [                   // optional, checked in file order
//          {"from": "Idle", "to": "Fire",   // "from": "any" = from every state
//           "conditions": [{"param": "Fire", "op": "if"}],
//           "exitTime": 1,                  // optional, fraction of the state's length
//           "toSelf": false,                // optional, "any" only: may restart its target
//           "duration": 0.1}]}]             // optional, ignored: transitions are instant
//   }
// Condition ops: "if" / "ifNot" for bools and triggers; "greater", "less",
// "equals", "notEqual" with a "value" for ints and floats.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace cv {

enum class AnimatorParamType { Bool, Int, Float, Trigger };

// One parameter value; only the member matching the type is meaningful.
struct AnimatorValue {
    bool b = false;  // bool and trigger
    int i = 0;
    float f = 0;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Bool;
    AnimatorValue defaultValue;
};

struct AnimatorCondition {
    enum class Op { If, IfNot, Greater, Less, Equals, NotEqual };
    int param = 0;  // index into AnimatorController::parameters
    Op op = Op::If;
    double value = 0;  // threshold for the comparisons
};

struct AnimationEvent {
    double time = 0;  // seconds of state time, 0..length
    std::string op;   // operation called on the animated object's components
    OpArg arg;
};

struct AnimatorStateData {
    std::string name;
    double length = 1;  // seconds at speed 1
    bool loop = true;
    float speed = 1;                     // >= 0
    std::vector<AnimationEvent> events;  // sorted by time, file order among equals
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index in the layer, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    double exitTime = 0;  // fraction of the state's length; may exceed 1
    bool toSelf = false;  // any-state transitions only
};

struct AnimatorLayerData {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateData> states;
    // Any-state transitions first, then the others, each group in file order:
    // the first one whose conditions hold is taken.
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view n) const;
};

class AnimatorController {
  public:
    std::string path;  // resource path or file it came from, for log lines
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerData> layers;

    // -1 when there is no parameter of that name.
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;

    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const LoadContext& ctx);

  private:
    std::map<std::string, int, std::less<>> param_index_;
};

}  // namespace cv
