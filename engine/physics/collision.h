#pragma once
// What a component learns about a solid contact (OnCollisionEnter/Stay/Exit).
// Seen from the receiving side: "other" is the collider it touches.

#include "engine/core/math.h"

namespace cv {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // unit, from the other collider towards this one
    float separation = 0;  // metres; negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other's body, null when it is static
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other's velocity minus this one's (m/s); its length is the impact speed.
    Vec3 relativeVelocity;
    // Up to four points; none on an exit.
    ContactPoint contacts[4];
    int contactCount = 0;
};

}  // namespace cv
