#pragma once
// A particle effect: a point emitter that sends particles out along its
// forward axis within a cone, simulated each frame on game time (so pauses
// and time scale apply) and drawn by the renderer from particles().
//
// With `collision` on, each particle's move in a frame is a ray cast against
// `collisionLayers` (triggers are passed through). On a hit it bounces by
// `bounce` and loses `lifetimeLoss` of its lifetime, and the hit object's
// components (and those of its collider's rigid-body object, as with contacts)
// hear OnParticleCollision(emitter object) while the emitter's hear
// OnParticleCollision(hit object): once per object per frame, however many
// particles hit it, after the frame's particles have all moved.
//
// Randomness comes from cv::Random, so a run repeats for a given seed.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cv {

class ParticleSystem : public Component {
    CV_COMPONENT(ParticleSystem)
  public:
    struct Particle {
        Vec3 position;  // world
        Vec3 velocity;  // world, m/s
        float age = 0;  // s
        float lifetime = 1;
        float size = 0.1f;  // m, the current size
        Color color;        // the current colour
    };

    bool playOnAwake = true;  // starts playing each time it is enabled
    bool looping = true;
    float duration = 5.0f;       // s, one emission cycle
    float emissionRate = 10.0f;  // particles per second while emitting
    int maxParticles = 1000;
    float startLifetime = 2.0f;  // s
    float startSpeed = 5.0f;     // m/s
    float spreadAngle = 25.0f;   // degrees off the forward axis, 0..180
    float radius = 0.0f;         // m: particles start inside a sphere this big
    float startSize = 0.2f;      // m, scaled by the object's largest scale
    float endSize = 0.2f;        // m, at the end of a particle's life
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    float gravityModifier = 0.0f;  // times the physics gravity
    bool collision = false;
    int collisionLayers = ~0;
    float bounce = 0.0f;        // 0..1: share of speed kept off a surface
    float lifetimeLoss = 1.0f;  // 0..1: share of lifetime lost per hit (1 kills)

    void Play();
    // Stops emitting; live particles run out their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emits n particles now, playing or not.
    void Emit(int n);
    // Playing: emitting, or (not looping) until the cycle ended and the last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || time_ < duration); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Advances the effect by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

  private:
    void Spawn();
    void Deliver(const std::vector<GameObject*>& hits);
    bool playing_ = false;
    float time_ = 0;
    float emit_debt_ = 0;  // particles owed by the emission rate
    std::vector<Particle> particles_;
};

}  // namespace cv
