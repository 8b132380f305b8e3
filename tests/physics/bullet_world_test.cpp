// The Bullet layer on its own: shapes, bodies, queries and touching pairs,
// without components or a running World.

#include "engine/physics/bullet_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cv::phys {
namespace {

// Stand-ins for the colliders a shape belongs to.
void* U(int i) {
    // Only the addresses matter: each slot gives a distinct, non-null user pointer that stays
    // valid for the whole run. Nothing reads through them. The index must stay within 0 to 15.
    static int slots[16];
    return &slots[i];
}

Geometry Box(Vec3 size) {
    Geometry g;
    g.kind = ShapeKind::Box;
    g.size = size;
    return g;
}
Geometry Sphere(float r) {
    Geometry g;
    g.kind = ShapeKind::Sphere;
    g.radius = r;
    return g;
}
// The axis is 0 for X, 1 for Y or 2 for Z, so a capsule stands upright unless told otherwise.
Geometry Capsule(float r, float h, int axis = 1) {
    Geometry g;
    g.kind = ShapeKind::Capsule;
    g.radius = r;
    g.height = h;
    g.axis = axis;
    return g;
}

// The position is in world space even when a body is given: a shape at y 4 on a body at y 3 rides
// 1 above it. Leaving the body handle empty makes the shape static.
ShapeDesc At(Geometry g, Vec3 p, void* user, int layer = 0, bool trigger = false,
             Handle body = {}) {
    ShapeDesc d;
    d.geometry = g;
    d.pose.position = p;
    d.layer = layer;
    d.trigger = trigger;
    d.user = user;
    d.body = body;
    return d;
}

// Makes the body only. Shapes join it by passing the returned handle to At.
Handle Kinematic(BulletWorld& w, Vec3 p) {
    BodyDesc b;
    b.motion = Motion::Kinematic;
    b.pose.position = p;
    return w.CreateBody(b);
}

// Looks at the contacts of the latest Step. A pair is listed with its two users in either order,
// so both orders are tried.
bool Touching(const BulletWorld& w, void* a, void* b) {
    for (const Contact& c : w.contacts())
        if ((c.userA == a && c.userB == b) || (c.userA == b && c.userB == a)) return true;
    return false;
}

TEST(BulletWorldRay, NearestHitThroughMasksTriggersAndLength) {
    BulletWorld w;
    // Along +Z: a trigger at 3, a box on layer 4 at 5, a box on layer 9 at 8,
    // a sphere on layer 9 at 20.
    w.CreateShape(At(Box({2, 2, 2}), {0, 0, 3}, U(1), 9, true));
    w.CreateShape(At(Box({2, 2, 2}), {0, 0, 5}, U(2), 4));
    w.CreateShape(At(Box({2, 2, 2}), {0, 0, 8}, U(3), 9));
    w.CreateShape(At(Sphere(1), {0, 0, 20}, U(4), 9));

    struct Case {
        const char* what;
        LayerMask mask;
        float maxDistance;
        bool triggers;
        void* expect;
        float distance;
    };
    // Box sizes are full extents, so the near face lies 1 before the centre: the trigger at 3 is
    // hit at 2, the box at 5 at 4, the box at 8 at 7. The lengths 6.9 and 7.01 sit on either side
    // of that last face.
    const Case cases[] = {
        {"every layer: the nearest solid", LayerMask::Everything(), 100, false, U(2), 4},
        {"triggers when asked for", LayerMask::Everything(), 100, true, U(1), 2},
        {"layer 9 only skips layer 4", LayerMask::Of(9), 100, false, U(3), 7},
        {"too short to reach layer 9", LayerMask::Of(9), 6.9f, false, nullptr, 0},
        {"just long enough", LayerMask::Of(9), 7.01f, false, U(3), 7},
        {"no layer", LayerMask::Nothing(), 100, true, nullptr, 0},
        {"bit 31 alone", LayerMask::Of(31), 100, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayHit hit;
        bool got = w.Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, {c.mask, c.triggers}, hit);
        EXPECT_EQ(got, c.expect != nullptr);
        // After a miss there is no hit to check, and the expected distance of 0 is only a filler.
        if (!got) continue;
        EXPECT_EQ(hit.user, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        // The normal points back at the ray's origin, against its +Z direction.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }

    std::vector<RayHit> all;
    // The direction has length 2 on purpose: distances must still come out in world units, so the
    // sphere at 20 with radius 1 is met at 19, not 9.5. Results are expected nearest first,
    // without the trigger.
    w.RaycastAll({0, 0, 0}, {0, 0, 2}, 100, {LayerMask::Everything(), false}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].user, U(2));
    EXPECT_EQ(all[1].user, U(3));
    EXPECT_EQ(all[2].user, U(4));
    EXPECT_NEAR(all[2].distance, 19.0f, 1e-3f);
}

TEST(BulletWorldRay, RefusesBadRays) {
    BulletWorld w;
    w.CreateShape(At(Box({2, 2, 2}), {0, 0, 5}, U(1)));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RayHit hit;
    QueryFilter all{LayerMask::Everything(), true};
    // Each call spoils one argument: zero direction, NaN origin, infinite direction, NaN length,
    // negative length. The box at 5 would be hit if the bad value were ignored.
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 0}, 10, all, hit));
    EXPECT_FALSE(w.Raycast({nan, 0, 0}, {0, 0, 1}, 10, all, hit));
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, inf, 1}, 10, all, hit));
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, nan, all, hit));
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, -1, all, hit));
    // An endless ray is fine.
    EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, inf, all, hit));
    // The infinite length is the one non-finite argument that is accepted; the box's near face is
    // at 5 - 1 = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST(BulletWorldRay, HitsNameTheChildOfADynamicCompound) {
    // Zero gravity, and no Step is run, so the queries see the shapes exactly where they were
    // created.
    BulletWorld w({0, 0, 0});
    BodyDesc bd;
    bd.pose.position = {0, 0, 10};
    Handle body = w.CreateBody(bd);
    // A body part on layer 9 and a head on layer 10 above it.
    w.CreateShape(At(Box({1, 1, 1}), {0, 0, 10}, U(1), 9, false, body));
    // Given in world space, this puts the head 2 above the body's origin. Its front is at 10 - 0.5
    // = 9.5 along the ray.
    w.CreateShape(At(Sphere(0.5f), {0, 2, 10}, U(2), 10, false, body));
    RayHit hit;
    ASSERT_TRUE(w.Raycast({0, 2, 0}, {0, 0, 1}, 100, {LayerMask::Everything(), false}, hit));
    EXPECT_EQ(hit.user, U(2));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, {LayerMask::Everything(), false}, hit));
    EXPECT_EQ(hit.user, U(1));
    // At y 2 the ray meets only the head, as the box reaches up to y 0.5. Layer 9 alone must
    // therefore miss, which shows that the mask is applied per child shape and not to the body as
    // a whole.
    EXPECT_FALSE(w.Raycast({0, 2, 0}, {0, 0, 1}, 100, {LayerMask::Of(9), false}, hit));
}

TEST(BulletWorldContacts, TriggerNeedsTheRealShapesToOverlap) {
    BulletWorld w({0, 0, 0});
    // A sphere trigger of radius 1 and a small kinematic box off its diagonal:
    // inside the sphere's bounding cube but outside the sphere.
    w.CreateShape(At(Sphere(1), {0, 0, 0}, U(1), 0, true));
    // The box's nearest corner is at 0.8 on each axis, about 1.39 from the centre, so it clears
    // the sphere of radius 1 although 0.8 is within the cube.
    Handle k = Kinematic(w, {0.9f, 0.9f, 0.9f});
    Handle box = w.CreateShape(At(Box({0.2f, 0.2f, 0.2f}), {0.9f, 0.9f, 0.9f}, U(2), 0, false, k));
    w.Step(0.02f);
    EXPECT_FALSE(Touching(w, U(1), U(2)));
    // Now the nearest corner is at 0.4 on each axis, about 0.69 from the centre. The contact list
    // is read after a Step, so each move is followed by one.
    w.SetShapePose(box, {{0.5f, 0.5f, 0.5f}, {}});
    w.Step(0.02f);
    EXPECT_TRUE(Touching(w, U(1), U(2)));
    // One overlap must give one entry, not one per order of the pair.
    ASSERT_EQ(w.contacts().size(), 1u);
    EXPECT_TRUE(w.contacts()[0].trigger);
    w.SetShapePose(box, {{3, 0, 0}, {}});
    w.Step(0.02f);
    EXPECT_TRUE(w.contacts().empty());
}

TEST(BulletWorldContacts, WhoMayTouchWhom) {
    BulletWorld w({0, 0, 0});
    // Set before the shapes exist. The later changes, made while shapes overlap, are followed by
    // RefreshLayerFilter.
    w.layers().SetIgnore(9, 10, true);
    // Two static boxes overlapping each other: never a pair.
    w.CreateShape(At(Box({2, 2, 2}), {0, 0, 0}, U(1), 10));
    w.CreateShape(At(Box({2, 2, 2}), {0.5f, 0, 0}, U(2), 0, true));
    // A kinematic capsule on layer 9 standing in both.
    Handle k = Kinematic(w, {0, 0, 0});
    w.CreateShape(At(Capsule(0.4f, 2), {0, 0, 0}, U(3), 9, false, k));
    // A second shape of the same body overlapping the first: never a pair.
    w.CreateShape(At(Sphere(0.5f), {0, 0.5f, 0}, U(4), 9, true, k));
    w.Step(0.02f);
    EXPECT_FALSE(Touching(w, U(1), U(2)));  // static with static
    EXPECT_FALSE(Touching(w, U(1), U(3)));  // ignored layers
    // Being a trigger gives no way round the layer matrix: shape 4 is on layer 9 as well, so it
    // may not touch layer 10 either.
    EXPECT_FALSE(Touching(w, U(1), U(4)));
    EXPECT_FALSE(Touching(w, U(3), U(4)));  // same body
    EXPECT_TRUE(Touching(w, U(2), U(3)));
    EXPECT_TRUE(Touching(w, U(2), U(4)));

    // Letting the layers touch again finds the pairs without anything moving.
    w.layers().SetIgnore(9, 10, false);
    w.RefreshLayerFilter();
    w.Step(0.02f);
    EXPECT_TRUE(Touching(w, U(1), U(3)));
    w.layers().SetIgnore(9, 10, true);
    w.RefreshLayerFilter();
    w.Step(0.02f);
    EXPECT_FALSE(Touching(w, U(1), U(3)));
    // Shape 2 is on layer 0, so switching the 9 and 10 pair leaves its contact alone.
    EXPECT_TRUE(Touching(w, U(2), U(3)));
}

TEST(BulletWorldBodies, DynamicBodyFallsAndRestsOnTheGround) {
    BulletWorld w;
    // The top of the ground is at -0.5 + 0.5 = 0, so the ball of radius 0.5 must come to rest with
    // its centre at 0.5.
    w.CreateShape(At(Box({20, 1, 20}), {0, -0.5f, 0}, U(1)));
    BodyDesc bd;
    bd.pose.position = {0, 3, 0};
    Handle body = w.CreateBody(bd);
    w.CreateShape(At(Sphere(0.5f), {0, 3, 0}, U(2), 0, false, body));
    // A trigger riding on the body, a little above it.
    Handle rider = w.CreateShape(At(Sphere(0.2f), {0, 4, 0}, U(3), 0, true, body));
    bool touched = false;
    for (int i = 0; i < 150; ++i) {
        w.Step(0.02f);
        // Contacts describe the latest step only, so a touch at some point during the fall has to
        // be remembered here.
        touched = touched || Touching(w, U(1), U(2));
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(Touching(w, U(1), U(2)));  // still resting after 3 s
    EXPECT_NEAR(w.BodyPose(body).position.y, 0.5f, 0.03f);
    EXPECT_NEAR(w.BodyVelocity(body).Length(), 0.0f, 0.05f);
    // The rider keeps its offset of 1 above the body: 0.5 + 1 = 1.5. Its lowest point is then 1.3,
    // well clear of the ground.
    EXPECT_NEAR(w.ShapePose(rider).position.y, 1.5f, 0.03f);
    EXPECT_FALSE(Touching(w, U(1), U(3)));

    // Without gravity and with a push sideways it slides off the edge.
    w.SetBodyGravity(body, false);
    // Ten steps of 0.02 s at 5 m/s cover at most about 1 m. The check asks for more than 0.5,
    // which allows for some loss to contact friction.
    w.SetBodyVelocity(body, {5, 0, 0});
    for (int i = 0; i < 10; ++i) w.Step(0.02f);
    EXPECT_GT(w.BodyPose(body).position.x, 0.5f);
    EXPECT_NEAR(w.BodyPose(body).position.y, 0.5f, 0.05f);
}

TEST(BulletWorldBodies, MotionChangesKeepShapesInPlace) {
    BulletWorld w({0, 0, 0});
    BodyDesc bd;
    bd.pose.position = {0, 1, 0};
    Handle body = w.CreateBody(bd);
    // The shape sits 2 along Z from its body. That offset has to survive the motion changes and
    // the move below.
    Handle s = w.CreateShape(At(Box({1, 1, 1}), {0, 1, 2}, U(1), 0, false, body));
    w.SetBodyMotion(body, Motion::Kinematic);
    EXPECT_NEAR(w.ShapePose(s).position.z, 2.0f, 1e-5f);
    w.SetBodyMotion(body, Motion::Dynamic);
    w.SetBodyPose(body, {{0, 1, 5}, {}});
    // The body went to z 5, so the shape follows to 5 + 2 = 7.
    EXPECT_NEAR(w.ShapePose(s).position.z, 7.0f, 1e-5f);
    // Destroying a body does not destroy its shapes: the shape stays valid at its last world pose
    // and can still be found by rays, with its near face at 7 - 0.5 = 6.5.
    w.DestroyBody(body);
    EXPECT_FALSE(w.IsBody(body));
    EXPECT_TRUE(w.IsShape(s));
    EXPECT_NEAR(w.ShapePose(s).position.z, 7.0f, 1e-5f);
    RayHit hit;
    ASSERT_TRUE(w.Raycast({0, 1, 0}, {0, 0, 1}, 100, {}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST(BulletWorldShapes, InvalidGeometryIsRefused) {
    BulletWorld w;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A refused shape comes back as a handle that tests false. The three cases are a NaN extent, a
    // negative radius and an axis outside 0 to 2.
    EXPECT_FALSE(w.CreateShape(At(Box({1, nan, 1}), {}, U(1))));
    EXPECT_FALSE(w.CreateShape(At(Sphere(-1), {}, U(1))));
    EXPECT_FALSE(w.CreateShape(At(Capsule(0.5f, 2, 3), {}, U(1))));
    ShapeDesc badPose = At(Box({1, 1, 1}), {nan, 0, 0}, U(1));
    EXPECT_FALSE(w.CreateShape(badPose));
    Geometry mesh;
    mesh.kind = ShapeKind::Mesh;
    auto m = std::make_shared<TriMesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so 3 points past the end.
    m->indices = {0, 1, 3};
    mesh.mesh = m;
    EXPECT_FALSE(w.CreateShape(At(mesh, {}, U(1))));
    // The description holds a pointer to this same mesh, so correcting the indices here is enough
    // for the next attempt.
    m->indices = {0, 1, 2};
    Handle ok = w.CreateShape(At(mesh, {}, U(1)));
    ASSERT_TRUE(ok);
    // A refused replacement must leave the old triangle in place; the count and the rays below
    // rely on it.
    EXPECT_FALSE(w.SetShapeGeometry(ok, Sphere(nan)));
    EXPECT_EQ(w.shapeCount(), 1u);
    // A ray straight down hits the triangle from either side.
    RayHit hit;
    EXPECT_TRUE(w.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5, {}, hit));
    // The normal is turned towards the side the ray came from, so it flips to -1 for the ray from
    // below.
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_TRUE(w.Raycast({0.2f, -1, 0.2f}, {0, 1, 0}, 5, {}, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
}

TEST(BulletWorldQueries, OverlapSphereUsesRealShapes) {
    BulletWorld w;
    w.CreateShape(At(Sphere(1), {3, 0, 0}, U(1), 9));
    w.CreateShape(At(Sphere(1), {0, 0, 3}, U(2), 9, true));
    w.CreateShape(At(Box({1, 1, 1}), {-2.2f, 0, 0}, U(3), 4));
    // Corner of a box near the sphere's diagonal: inside the bounding cube only.
    w.CreateShape(At(Box({1, 1, 1}), {2.4f, 2.4f, 0}, U(4), 9));
    std::vector<RayHit> got;
    // Compares results as sorted lists of users, because the order in which an overlap reports its
    // shapes is not part of what is tested.
    auto users = [&] {
        std::vector<void*> u;
        for (auto& h : got) u.push_back(h.user);
        std::sort(u.begin(), u.end());
        return u;
    };
    auto sorted = [](std::vector<void*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Nearest points from the origin: shapes 1 and 2 at 2, shape 3 at 1.7, all within 2.5. The
    // corner of shape 4 is at (1.9, 1.9), about 2.69 away, so it must be left out.
    w.OverlapSphere({0, 0, 0}, 2.5f, {LayerMask::Everything(), false}, got);
    EXPECT_EQ(users(), sorted({U(1), U(3)}));
    w.OverlapSphere({0, 0, 0}, 2.5f, {LayerMask::Everything(), true}, got);
    EXPECT_EQ(users(), sorted({U(1), U(2), U(3)}));
    w.OverlapSphere({0, 0, 0}, 2.5f, {LayerMask::Of(9), true}, got);
    EXPECT_EQ(users(), sorted({U(1), U(2)}));

    RayHit hit;
    ASSERT_TRUE(w.SphereCast({-10, 0, 0}, 0.5f, {1, 0, 0}, 20, {LayerMask::Of(9), false}, hit));
    EXPECT_EQ(hit.user, U(1));
    // The distance is how far the moving centre travels. The spheres meet when their centres are
    // 1.5 apart, at x = 1.5, which is 11.5 from the start at -10. The box on layer 4 lies in the
    // path but is masked out.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-2f);
}

}  // namespace
}  // namespace cv::phys
