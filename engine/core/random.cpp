/*
 * Turns a seed into repeatable numbers: InitState fills the one shared two-word state, NextU32
 * advances it, and the int, float and vector helpers draw through that. An added or removed draw
 * shifts the results after it, so replaying a seed needs the same calls in the same order.
 */
#include "engine/core/random.h"

namespace cv {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
inline uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t s = seed;
    state_[0] = SplitMix(s);
    state_[1] = SplitMix(s);
    // From an all-zero state the generator would yield nothing but zeros.
    if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

// xoroshiro128+: small, fast and the same on every platform.
uint32_t Random::NextU32() {
    uint64_t s0 = state_[0], s1 = state_[1];
    uint64_t r = s0 + s1;
    s1 ^= s0;
    state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    state_[1] = Rotl(s1, 37);
    return static_cast<uint32_t>(r >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // 64-bit, since max - min can overflow int. The high half of draw * span scales it: Range(3,
    // 7) with draw 0x80000000 gives 2, so 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() {
    return static_cast<float>(NextU32() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are redrawn to keep the density even, so the number of
        // draws varies.
        if (v.SqrLength() <= 1.0f) return v;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 v = insideUnitSphere();
        float l = v.Length();
        // A nearly zero vector has no usable direction to normalise.
        if (l > 1e-3f) return v / l;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrLength() <= 1.0f) return v;
    }
}

}  // namespace cv
