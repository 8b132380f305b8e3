/*
 * Poses a whole model with a single matrix instead of bones. An animator's layers are reduced to a
 * state name, phase and weight; keywords in the name choose a kind of motion, and the motions'
 * matrices are multiplied in layer order. No state is kept between calls.
 */
#include "engine/render/gl/procedural_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"

namespace cv {

namespace {

bool Has(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

Mat4 MotionOf(PoseMotion m, float phase, float weight) {
    const float tau = 2 * kPi;
    float w = Clamp01(weight);
    switch (m) {
        case PoseMotion::Walk: {
            // Two steps a cycle: up on each, a slight roll from side to side.
            float up = std::fabs(std::sin(tau * phase)) * 0.08f * w;
            // The sine keeps its sign here: at full weight the roll is 3 degrees at phase 0.25 and
            // -3 at 0.75, while the lift is 0.08 both times.
            float roll = std::sin(tau * phase) * 3 * w;
            return Mat4::TRS({0, up, 0}, Quat::Euler(0, 0, roll), Vec3::One());
        }
        case PoseMotion::Attack: {
            // Half a sine wave: zero at both ends, so the lunge starts and finishes at rest, and
            // full at phase 0.5.
            float p = std::sin(kPi * phase) * w;
            return Mat4::TRS({0, 0, 0.35f * p}, Quat::Euler(12 * p, 0, 0), Vec3::One());
        }
        case PoseMotion::Dead: {
            // The fall ends at phase 2/3 and then holds. At phase 1/3, p is 0.5 and eases to 0.5,
            // a turn of -42.5 degrees at full weight.
            float p = std::min(phase * 1.5f, 1.0f);
            p = p * p * (3 - 2 * p) * w;  // eased: slow start, slow landing
            return Mat4::TRS({0, -0.2f * p, 0}, Quat::Euler(-85 * p, 0, 0), Vec3::One());
        }
        case PoseMotion::Hurt:
            return Mat4::Rotate(Quat::Euler(-10 * std::sin(kPi * phase) * w, 0, 0));
        case PoseMotion::Fire: {
            // Strongest at phase 0, then fading linearly to nothing at 1.
            float k = (1 - phase) * w;
            return Mat4::TRS({0, 0, -0.06f * k}, Quat::Euler(-6 * k, 0, 0), Vec3::One());
        }
        case PoseMotion::Reload:
            return Mat4::Rotate(Quat::Euler(25 * std::sin(kPi * phase) * w, 0, 0));
        case PoseMotion::Idle:
            return Mat4::Scale({1, 1 + 0.015f * std::sin(tau * phase) * w, 1});
        case PoseMotion::None:
            break;
    }
    return Mat4::Identity();
}

}  // namespace

PoseMotion PoseMotionOf(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    // The first match wins, so the order of these tests decides names with several keywords:
    // "run_attack" is Attack, not Walk.
    if (Has(s, "dead") || Has(s, "die") || Has(s, "death")) return PoseMotion::Dead;
    if (Has(s, "attack")) return PoseMotion::Attack;
    if (Has(s, "hurt") || Has(s, "hit")) return PoseMotion::Hurt;
    if (Has(s, "reload")) return PoseMotion::Reload;
    if (Has(s, "fire") || Has(s, "shoot")) return PoseMotion::Fire;
    if (Has(s, "walk") || Has(s, "run") || Has(s, "move")) return PoseMotion::Walk;
    if (Has(s, "idle") || Has(s, "idel")) return PoseMotion::Idle;
    return PoseMotion::None;
}

Mat4 PoseFor(const std::vector<PoseLayer>& layers) {
    Mat4 m;
    for (size_t i = 0; i < layers.size(); ++i) {
        const PoseLayer& l = layers[i];
        // The first layer counts in full whatever its weight; later ones scale their motion by
        // theirs and drop out at zero or below.
        float w = i == 0 ? 1.0f : l.weight;
        if (w <= 0) continue;
        m = m * MotionOf(PoseMotionOf(l.state), Clamp01(l.phase), w);
    }
    return m;
}

Mat4 PoseOf(const Animator& a) {
    std::vector<PoseLayer> layers;
    for (int i = 0; i < a.layerCount(); ++i) {
        AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(i);
        layers.push_back({info.name(), float(info.Phase()), a.GetLayerWeight(i)});
    }
    return PoseFor(layers);
}

}  // namespace cv
