/*
 * Keeps the body's velocities, pending moves and forces on the component's side of the simulation.
 * While Bullet holds a dynamic body its velocities are read from there, otherwise from the members
 * kept here. Setters write both places, and moves and acceleration only leave a request behind in
 * a member. Enabling adds the body to the world's PhysicsSystem, disabling or destroying removes
 * it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace cv {

CV_REGISTER(Rigidbody, r) {
    r.Field("mass", &Rigidbody::mass);
    r.Field("drag", &Rigidbody::drag);
    r.Field("angularDrag", &Rigidbody::angularDrag);
    r.Field("useGravity", &Rigidbody::useGravity);
    r.Field("isKinematic", &Rigidbody::isKinematic);
    r.Field("freezeRotation", &Rigidbody::freezeRotation);
}

// True means the caller must drop the value. The log key holds the object id and its generation,
// so each body warns once per kind of value.
bool Rigidbody::Refuse(Vec3 v, const char* what) const {
    if (v.IsFinite()) return false;
    Log::WarnOnce(fmt::format("Rigidbody:{}:{}:{}", what, id().index, id().gen),
                  fmt::format("Rigidbody on '{}': non-finite {} refused", name(), what));
    return true;
}

Vec3 Rigidbody::velocity() const {
    if (body_ && !isKinematic) return system_->bullet().BodyVelocity(body_);
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (Refuse(v, "velocity") || isKinematic) return;
    velocity_ = v;
    if (body_) system_->bullet().SetBodyVelocity(body_, v);
}

Vec3 Rigidbody::angularVelocity() const {
    if (body_ && !isKinematic) return system_->bullet().BodyAngularVelocity(body_);
    return angular_velocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (Refuse(w, "angular velocity") || isKinematic) return;
    angular_velocity_ = w;
    if (body_) system_->bullet().SetBodyAngularVelocity(body_, w);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (Refuse(f, "force") || isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Without a Bullet body a plain force is dropped, while the other modes still change
            // members.
            if (body_) system_->bullet().AddBodyForce(body_, f);
            break;
        case ForceMode::Acceleration:
            accel_force_ += f;
            break;
        case ForceMode::Impulse:
            // The floor keeps the division finite at zero mass. An impulse of 10 on 2 kg adds 5
            // m/s.
            SetVelocity(velocity() + f / std::max(mass_, 1e-4f));
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + f);
            break;
    }
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!Refuse(p, "position")) move_position_ = p;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!q.IsFinite()) {
        // Only the warning is wanted, so a NaN vector stands in for the quaternion.
        Refuse(Vec3{NAN, 0, 0}, "rotation");
        return;
    }
    move_rotation_ = q.Normalized();
}

Vec3 Rigidbody::position() const {
    return transform()->position();
}

Quat Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* s = gameObject()->world()->GetSystem<PhysicsSystem>()) s->Add(this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(this);
}

void Rigidbody::OnDestroy() {
    if (system_) system_->Remove(this);
}

}  // namespace cv
