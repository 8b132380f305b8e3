// Contacts as components hear them: begin, continue and end for triggers and
// solid pairs, both sides, and what disabling or destroying a collider does.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/physics/physics_fixture.h"
#include "tests/support/registered.h"

namespace cv::test {

CVTEST_REGISTER(ContactLog, r) {}

namespace {

// Walks a kinematic capsule along +X through a 2 m trigger box at the origin.
class PassThrough : public PhysicsTest {
  protected:
    void SetUp() override {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        walker = Walker("Walker", {-3, 0, 0});
    }
    // One frame: the walker moves `dx` first, as a navigation agent would.
    void Walk(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            Transform* t = walker->transform();
            t->SetPosition(t->position() + Vec3{dx, 0, 0});
            Frames(1);
        }
    }
    GameObject* zone = nullptr;
    GameObject* walker = nullptr;
};

TEST_F(PassThrough, ExactlyOneBeginAndOneEndOnBothSides) {
    Walk(0.1f, 60);  // from x = -3 to x = 3
    for (const char* who : {"Zone", "Walker"}) {
        SCOPED_TRACE(who);
        std::vector<std::string> lines = Of(who);
        ASSERT_GE(lines.size(), 3u);
        std::string other = std::string(who) == "Zone" ? "Walker" : "Zone";
        EXPECT_EQ(lines.front(), std::string(who) + ":trigger-enter:" + other);
        EXPECT_EQ(lines.back(), std::string(who) + ":trigger-exit:" + other);
        EXPECT_EQ(Count(std::string(who) + ":trigger-enter:" + other), 1);
        EXPECT_EQ(Count(std::string(who) + ":trigger-exit:" + other), 1);
        // Overlapping while |x| < 1.4: the capsule's 0.4 radius plus the box's 1.
        int stays = Count(std::string(who) + ":trigger-stay:" + other);
        EXPECT_GE(stays, 25);
        EXPECT_LE(stays, 28);
    }
    EXPECT_EQ(physics.touchingPairCount(), 0u);
}

TEST_F(PassThrough, ContactsGoToTheBodysObjectToo) {
    // Move the capsule onto a child; the rigid body stays on the root.
    GameObject* part = Make("Part", walker->transform()->position(), walker->transform());
    auto* capsule = walker->GetComponent<CapsuleCollider>();
    auto* c = part->AddComponent<SphereCollider>();
    c->radius = 0.4f;
    Listen(part);
    world.DestroyImmediate(capsule);
    EXPECT_EQ(c->attachedRigidbody(), walker->GetComponent<Rigidbody>());
    Walk(0.1f, 30);
    EXPECT_EQ(Count("Part:trigger-enter:Zone"), 1);
    EXPECT_EQ(Count("Walker:trigger-enter:Zone"), 1);
    EXPECT_EQ(Count("Zone:trigger-enter:Part"), 1);
}

TEST_F(PassThrough, DisablingAColliderEndsItsPairsForBothSides) {
    Walk(0.1f, 25);  // well inside
    ASSERT_EQ(Count("Zone:trigger-enter:Walker"), 1);
    auto* capsule = walker->GetComponent<CapsuleCollider>();
    capsule->SetEnabled(false);
    EXPECT_EQ(Count("Zone:trigger-exit:Walker"), 1);  // at once
    EXPECT_EQ(Count("Walker:trigger-exit:Zone"), 1);  // the object is still active
    EXPECT_EQ(physics.touchingPairCount(), 0u);
    log.clear();
    Walk(0.0f, 5);
    EXPECT_TRUE(log.empty());
    capsule->SetEnabled(true);
    Walk(0.0f, 1);
    EXPECT_EQ(Count("Zone:trigger-enter:Walker"), 1);
    EXPECT_EQ(Count("Walker:trigger-enter:Zone"), 1);
}

TEST_F(PassThrough, DeactivatedOrDestroyedObjectsHearNothingMore) {
    struct Case {
        const char* what;
        bool destroy;
        std::vector<std::string> expect;
    };
    // A destroyed object stays until the end of the frame, so the next step
    // still sees it; a deactivated one leaves at once.
    const Case cases[] = {
        {"deactivate", false, {"Zone:trigger-exit:Other"}},
        {"destroy", true, {"Zone:trigger-stay:Other", "Zone:trigger-exit:Other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        GameObject* w = Walker("Other", {0, 0, 0});
        Frames(2);
        ASSERT_EQ(Count("Zone:trigger-enter:Other"), 1);
        log.clear();
        if (c.destroy)
            world.Destroy(w);  // gone at the end of the frame
        else
            w->SetActive(false);
        Frames(3);
        EXPECT_EQ(log, c.expect);
        EXPECT_EQ(physics.touchingPairCount(), 0u);
        if (!c.destroy) world.DestroyImmediate(w);
    }
}

// Handlers that take colliders away while contacts are being delivered.
class Meddler : public Component {
    CV_COMPONENT(Meddler)
  public:
    enum class Act { DisableOther, DestroyOtherNow, DestroySelf } act = Act::DisableOther;
    void OnTriggerEnter(Collider* other) override {
        switch (act) {
            case Act::DisableOther:
                other->SetEnabled(false);
                break;
            case Act::DestroyOtherNow:
                gameObject()->world()->DestroyImmediate(other->gameObject());
                break;
            case Act::DestroySelf:
                gameObject()->world()->Destroy(gameObject());
                break;
        }
    }
};
CVTEST_REGISTER(Meddler, r) {}

// Each receiver's stream about each other collider must read begin,
// continue..., end; a receiver in `mayStayOpen` (destroyed) may stop early.
void ExpectBalanced(const std::vector<std::string>& log, const std::set<std::string>& mayStayOpen) {
    std::map<std::string, bool> in;  // "receiver|kind|other" -> inside
    for (const std::string& line : log) {
        size_t a = line.find(':'), b = line.rfind(':');
        std::string who = line.substr(0, a), ev = line.substr(a + 1, b - a - 1);
        std::string kind = ev.substr(0, ev.find('-')), phase = ev.substr(ev.find('-') + 1);
        std::string key = who + "|" + kind + "|" + line.substr(b + 1);
        bool& inside = in[key];
        if (phase == "enter") {
            EXPECT_FALSE(inside) << "second begin: " << line;
            inside = true;
        } else {
            EXPECT_TRUE(inside) << phase << " without a begin: " << line;
            if (phase == "exit") inside = false;
        }
    }
    for (auto& [key, inside] : in) {
        if (!inside) continue;
        EXPECT_TRUE(mayStayOpen.count(key.substr(0, key.find('|')))) << "never ended: " << key;
    }
}

TEST_F(PhysicsTest, HandlersMayTakeCollidersAwayMidDelivery) {
    struct Case {
        const char* what;
        Meddler::Act act;
        std::set<std::string> destroyed;
    };
    const Case cases[] = {
        {"disable the other", Meddler::Act::DisableOther, {}},
        {"destroy the other now", Meddler::Act::DestroyOtherNow, {"A", "B"}},
        {"destroy itself at the end of the frame", Meddler::Act::DestroySelf, {"Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->AddComponent<Meddler>()->act = c.act;
        // Two walkers arriving in the same step, not touching each other.
        Ref<GameObject> ra(Walker("A", {0, 0, -0.5f})), rb(Walker("B", {0, 0, 0.5f})), rz(zone);
        Frames(3);
        EXPECT_GE(Count("Zone:trigger-enter:A") + Count("Zone:trigger-enter:B") +
                      Count("A:trigger-enter:Zone") + Count("B:trigger-enter:Zone"),
                  1);
        ExpectBalanced(log, c.destroyed);
        EXPECT_EQ(physics.touchingPairCount(), 0u);
        for (auto& r : {ra, rb, rz})
            if (r) world.DestroyImmediate(r.get());
    }
}

TEST_F(PhysicsTest, StaticCollidersNeverTouchEachOther) {
    Box("Ground", {0, 0, 0}, {10, 1, 10});
    Box("Zone", {0, 0.5f, 0}, {2, 2, 2}, 0, true);
    Frames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, ADroppedBallBeginsOneCollisionAndRests) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Make("Ball", {0, 1.5f, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ContactLog* ballLog = Listen(ball);
    Frames(100);  // 2 s: falls 1 m in about 0.45 s, then rests
    EXPECT_EQ(Count("Ball:collision-enter:Ground"), 1);
    EXPECT_EQ(Count("Ground:collision-enter:Ball"), 1);
    EXPECT_EQ(Count("Ball:collision-exit:Ground"), 0);
    EXPECT_GT(Count("Ball:collision-stay:Ground"), 60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);

    ASSERT_FALSE(ballLog->collisions.empty());
    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, ground);
    // Falling 1 m: about 4.4 m/s; the ground rises towards the ball at that speed.
    EXPECT_NEAR(hit.relativeVelocity.y, 4.4f, 0.5f);
    ASSERT_GT(hit.contactCount, 0);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    // The ground hears the opposite normal.
    ContactLog* groundLog = ground->GetComponent<ContactLog>();
    ASSERT_GT(groundLog->collisions.front().contactCount, 0);
    EXPECT_NEAR(groundLog->collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(groundLog->collisions.front().rigidbody, ball->GetComponent<Rigidbody>());

    // Lifted away by code, it ends the collision.
    ball->GetComponent<Rigidbody>()->isKinematic = true;
    ball->transform()->SetPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(Count("Ball:collision-exit:Ground"), 1);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoTouches) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 10);
    Box("Zone", {0, 0.5f, 0}, {4, 2, 4}, 16, true);
    physics.IgnoreLayerCollision(9, 10, true);
    Walker("Monster", {0, 0.5f, 0}, 9);
    Frames(2);
    EXPECT_EQ(Count("Monster:collision-enter:Ground"), 0);
    EXPECT_EQ(Count("Monster:trigger-enter:Zone"), 1);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 10));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    Physics::IgnoreLayerCollision(10, 9, false);
    Frames(1);
    EXPECT_EQ(Count("Monster:collision-enter:Ground"), 1);
}

}  // namespace
}  // namespace cv::test
