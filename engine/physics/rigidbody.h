#pragma once
// A body that moves its object. Dynamic bodies (the default) are moved by the
// simulation: gravity, velocity, forces and contacts, and write their pose
// back to the transform after each step. Kinematic bodies follow their
// transform (moved by game code, navigation or MovePosition) and push dynamic
// bodies without being pushed. Colliders on the object and below belong to it.
//
// Units: metres, kilograms, seconds; angular velocity in radians per second.
// Non-finite values are refused (logged once per body) and change nothing.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/bullet_world.h"

namespace cv {

class Collider;
class PhysicsSystem;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // m/s^2, over the next step, mass ignored
    Impulse,         // newton seconds, now
    VelocityChange,  // m/s, now, mass ignored
};

class Rigidbody : public Component {
    CV_COMPONENT(Rigidbody)
  public:
    float mass = 1.0f;  // kg, above 0
    float drag = 0.0f;  // 1/s: velocity falls by about drag * v per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    // Dynamic: the simulated velocity. Kinematic: how fast the transform moved
    // over the last physics step (setting it does nothing).
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);

    // Moves the body at the next physics step: a kinematic body moves there
    // during the step (what it pushes feels its speed), a dynamic one is placed there.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);
    Vec3 position() const;
    Quat rotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsSystem;
    bool Refuse(Vec3 v, const char* what) const;

    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
    phys::Handle body_;
    Vec3 velocity_, angular_velocity_;  // kept while not in a physics world
    std::optional<Vec3> move_position_;
    std::optional<Quat> move_rotation_;
    Vec3 accel_force_;
    Vec3 contact_velocity_;  // as the last step's contacts saw it (before the solver)  //
                             // Acceleration-mode forces, turned into newtons at the step
    uint64_t version_ = 0;
    Vec3 last_position_;  // at the previous step, for kinematic velocity
    Quat last_rotation_;
    bool kinematic_ = false, gravity_ = true, freeze_ = false;
    float mass_ = 1.0f, drag_ = 0.0f, angular_drag_ = 0.05f;
    int layer_ = 0;
    std::vector<Collider*> colliders_;
};

}  // namespace cv
