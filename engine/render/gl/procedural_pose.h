#pragma once
// Simple motion drawn from an animator's state, so greybox bodies read: a walk
// bobs, an attack lunges, a hurt flinches, a death topples, a shot kicks, a
// reload dips and an idle breathes. Render only: the game's transforms are
// never touched, and shadows follow the drawn pose.
//
// The state's name says which motion (case-insensitive: "walk", "run", "move";
// "attack"; "dead", "die"; "hurt", "hit"; "fire", "shoot"; "reload"; "idle",
// "idel"); its phase (0..1 through the cycle) drives it; layers above 0 add
// their motion scaled by their weight.

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace cv {

class Animator;

enum class PoseMotion { None, Walk, Attack, Dead, Hurt, Fire, Reload, Idle };

PoseMotion PoseMotionOf(std::string_view stateName);

struct PoseLayer {
    std::string_view state;
    float phase = 0;   // 0..1
    float weight = 1;  // 0..1
};

// The offset in the animated object's own space (units of its local space).
Mat4 PoseFor(const std::vector<PoseLayer>& layers);
// From the animator's current states; identity without a controller.
Mat4 PoseOf(const Animator& a);

}  // namespace cv
