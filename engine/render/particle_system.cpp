/*
 * Simulates particles in world space. Update feeds the frame time to Simulate, which first turns
 * the emission rate into whole particles through Emit and Spawn, then ages, moves and collides the
 * live ones, removes the dead and reports hits through Deliver. Particles born in a step are
 * therefore also moved in it. Play and Stop only switch emission, while disabling the component
 * also clears what is alive.
 */
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace cv {

CV_REGISTER(ParticleSystem, r) {
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("looping", &ParticleSystem::looping);
    r.Field("duration", &ParticleSystem::duration);
    r.Field("emissionRate", &ParticleSystem::emissionRate);
    r.Field("maxParticles", &ParticleSystem::maxParticles);
    r.Field("startLifetime", &ParticleSystem::startLifetime);
    r.Field("startSpeed", &ParticleSystem::startSpeed);
    r.Field("spreadAngle", &ParticleSystem::spreadAngle);
    r.Field("radius", &ParticleSystem::radius);
    r.Field("startSize", &ParticleSystem::startSize);
    r.Field("endSize", &ParticleSystem::endSize);
    r.Field("startColor", &ParticleSystem::startColor);
    r.Field("endColor", &ParticleSystem::endColor);
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("collision", &ParticleSystem::collision);
    r.Field("collisionLayers", &ParticleSystem::collisionLayers);
    r.Field("bounce", &ParticleSystem::bounce);
    r.Field("lifetimeLoss", &ParticleSystem::lifetimeLoss);
    r.Op("Play", &ParticleSystem::Play);
    r.Op("Stop", &ParticleSystem::Stop);
    r.Op("Clear", &ParticleSystem::Clear);
    r.Op("Emit", &ParticleSystem::Emit);
}

namespace {

// Sizes and the spawn radius are single numbers, so an uneven scale is reduced to its largest
// axis: (1, -3, 2) gives 3.
float LargestScale(const Transform* t) {
    Vec3 s = t->lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

void ParticleSystem::Play() {
    // A call while already playing does not restart the cycle.
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emit_debt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) Spawn();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Spawn() {
    // At the cap a particle is dropped, not queued: Simulate has already taken it off the debt.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    if (!Finite({startSpeed, startLifetime, spreadAngle, radius, startSize, endSize})) {
        Log::WarnOnce(
            fmt::format("ParticleSystem:{}:{}", id().index, id().gen),
            fmt::format("ParticleSystem on '{}': non-finite settings; nothing emitted", name()));
        return;
    }
    const Transform* t = transform();
    const float scale = LargestScale(t);
    // Uniform over the cone's cap: cos(theta) uniform in [cos(spread), 1].
    const float half = Clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad;
    // With a spread of 90 degrees cos(half) is 0, so a random 0.25 gives cosT 0.75. Drawing the
    // angle itself evenly would crowd particles around the axis.
    const float cosT = 1.0f - Random::value() * (1.0f - std::cos(half));
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = Random::Range(0.0f, 2.0f * kPi);
    const Vec3 dir = t->rotation() * Vec3{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
    Particle p;
    p.position = t->position();
    if (radius > 0) p.position += Random::insideUnitSphere() * (radius * scale);
    p.velocity = dir * startSpeed;
    // The floor keeps a zero lifetime from becoming a division by zero in Simulate's age /
    // lifetime.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize * scale;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (isEmitting() && std::isfinite(emissionRate) && emissionRate > 0) {
        // A one-shot effect earns particles only up to its end: with duration 5, time 4.75 and dt
        // 0.5, just 0.25 s counts.
        float span = looping ? dt : std::min(dt, duration - time_);
        // Fractions carry over: at 10 per second and dt 0.25 the debt is 2.5, so 2 spawn and 0.5
        // stays; the next step reaches 3.0 and spawns 3.
        emit_debt_ += emissionRate * span;
        int n = static_cast<int>(emit_debt_ + 1e-4f);  // float sums fall just short
        emit_debt_ -= static_cast<float>(n);
        Emit(n);
    }
    time_ += dt;
    if (looping && duration > 0) time_ = std::fmod(time_, duration);

    PhysicsSystem* physics = PhysicsSystem::Get();
    const Vec3 gravity = (physics ? physics->gravity() : Vec3{0, -9.81f, 0}) *
                         (std::isfinite(gravityModifier) ? gravityModifier : 0.0f);
    const bool collide = collision && physics;
    const LayerMask mask = LayerMask::FromInt(collisionLayers);
    const float scale = LargestScale(transform());
    std::vector<GameObject*> hits;
    for (Particle& p : particles_) {
        p.age += dt;
        // Expired particles stay in the list until the erase after the loop, so nothing is removed
        // while it is being walked.
        if (p.age >= p.lifetime) continue;
        Vec3 v = p.velocity + gravity * dt;
        Vec3 to = p.position + v * dt;
        if (collide) {
            // The ray covers exactly this step's path, so a fast particle cannot jump over a thin
            // collider between two frames.
            Vec3 step = to - p.position;
            float len = step.Length();
            RaycastHit hit;
            if (len > kEpsilon &&
                physics->Raycast(p.position, step, len, mask, QueryTriggers::Ignore, &hit)) {
                Vec3 n = hit.normal;
                // Mirrors the velocity about the surface, then scales all of it, the part along
                // the surface too: (3, -4, 0) on a floor with bounce 0.5 becomes (1.5, 2, 0).
                v = (v - n * (2 * Vec3::Dot(v, n))) * Clamp01(bounce);
                // The small gap keeps the next step's ray from starting on the surface just hit.
                to = hit.point + n * 1e-3f;
                // With lifetimeLoss 1 the age reaches the lifetime here, so the particle is erased
                // in this same step.
                p.age += Clamp01(lifetimeLoss) * p.lifetime;
                // The collider's object hears it, and so does its body's, as with contacts.
                GameObject* o = hit.collider->gameObject();
                Rigidbody* body = hit.collider->attachedRigidbody();
                // A collider without a body, or on its body's own object, yields the same object
                // twice; the search keeps it once.
                for (GameObject* to : {o, body ? body->gameObject() : o})
                    if (std::find(hits.begin(), hits.end(), to) == hits.end()) hits.push_back(to);
            }
        }
        p.velocity = v;
        p.position = to;
        const float k = Clamp01(p.age / p.lifetime);
        // Size is worked out anew from the settings and the current scale, so changing either also
        // affects particles already alive.
        p.size = LerpUnclamped(startSize, endSize, k) * scale;
        p.color = Color::Lerp(startColor, endColor, k);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Must follow the erase: a one-shot effect counts as playing until its last particle is gone.
    if (!looping && time_ >= duration && particles_.empty()) playing_ = false;
    // Comes last because a handler may clear the particles or destroy this component; no member is
    // touched after it.
    if (!hits.empty()) Deliver(hits);
}

void ParticleSystem::Deliver(const std::vector<GameObject*>& hits) {
    // Receivers are taken up front; any of them may destroy or disable things.
    auto tell = [](GameObject* to, GameObject* about) {
        if (!to || to->IsDestroyed() || !to->activeInHierarchy()) return;
        // Pointers and ids are copied before any handler runs, since a handler may change the
        // component list. Resolving the id first means a pointer to a component that is gone is
        // not followed.
        std::vector<std::pair<Component*, ObjectId>> list;
        for (auto& c : to->components())
            if (c.get() != to->transform() && !c->IsDestroyed()) list.push_back({c.get(), c->id()});
        for (auto& [c, id] : list)
            if (Object::Resolve(id) == c && !c->IsDestroyed()) c->OnParticleCollision(about);
    };
    const Ref<GameObject> self(gameObject());
    std::vector<Ref<GameObject>> refs(hits.begin(), hits.end());
    for (const Ref<GameObject>& r : refs) {
        if (!self || !r) continue;
        tell(r.get(), self.get());
        // Both ends are tested again, as the first round of handlers may have destroyed either.
        if (self && r) tell(self.get(), r.get());
    }
}

}  // namespace cv
