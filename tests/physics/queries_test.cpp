// Ray casts and overlaps through the engine API, collider shapes as the
// navmesh builder sees them, refused input, and the settings section.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/shape_geometry.h"
#include "engine/render/ray.h"
#include "tests/physics/physics_fixture.h"

namespace cv::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(PhysicsTest, RaycastFindsTheNearestHitInTheMaskAndRange) {
    // Along +Z from the origin: a trigger, a wall on layer 11, a monster's
    // body on layer 9 with its head (a child) above, all 1 m deep.
    Box("Zone", {0, 0, 3}, {4, 4, 1}, 9, true);
    // Depth 1 puts the front face at 10 - 0.5 = 9.5, which is why a range of 9.4 falls short in
    // the table below.
    Box("Wall", {0, 0, 10}, {4, 4, 1}, 11);
    GameObject* monster = Box("Monster", {0, 0, 6}, {1, 1, 1}, 9);
    // The rigidbody sits on the root only. The head has none of its own and is expected to report
    // this one.
    monster->AddComponent<Rigidbody>()->isKinematic = true;
    // Make places the object in world space after parenting, so the head ends up at z 6, with its
    // front at 6 - 0.3 = 5.7.
    GameObject* head = Make("Head", {0, 1, 6}, monster->transform());
    head->layer = 10;
    head->AddComponent<SphereCollider>()->radius = 0.3f;
    Box("Far", {0, 0, 30}, {4, 4, 1}, 31);
    Box("Nowhere", {0, 0, 40}, {4, 4, 1}, 40);     // no such layer: never hit
    const int shots = 1 << 9 | 1 << 10 | 1 << 11;  // 3584

    struct Case {
        const char* what;
        Vec3 origin;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* expect;  // null: no hit
        float distance;
    };
    // The rays start at z 0 and run along +Z, so each expected distance is also the z of the front
    // face: 2.5 for the trigger, 5.5 for the monster, 9.5 for the wall.
    const Case cases[] = {
        {"passes the trigger, stops at the body",
         {0, 0, 0},
         100,
         shots,
         QueryTriggers::Ignore,
         "Monster",
         5.5f},
        {"sees the trigger when asked",
         {0, 0, 0},
         100,
         kAllLayers,
         QueryTriggers::Collide,
         "Zone",
         2.5f},
        {"only the wall's layer", {0, 0, 0}, 100, 1 << 11, QueryTriggers::Ignore, "Wall", 9.5f},
        {"the wall is out of range", {0, 0, 0}, 9.4f, 1 << 11, QueryTriggers::Ignore, nullptr, 0},
        {"the head is its own collider",
         {0, 1, 0},
         100,
         shots,
         QueryTriggers::Ignore,
         "Head",
         5.7f},
        {"no layer 10: past the head to the wall",
         {0, 1, 0},
         100,
         1 << 11 | 1 << 9,
         QueryTriggers::Ignore,
         "Wall",
         9.5f},
        {"nothing above everything",
         {0, 5, 0},
         100,
         kAllLayers,
         QueryTriggers::Collide,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        // A fatal check, because the lines below use the expected name and the collider, and both
        // are null on a miss.
        ASSERT_EQ(got, c.expect != nullptr);
        // The overload that returns no hit details must agree with the full one for the same
        // arguments.
        EXPECT_EQ(Physics::Raycast(c.origin, {0, 0, 1}, c.maxDistance, c.mask, c.triggers), got);
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 2e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);
    }

    RaycastHit headHit;
    // The direction has length 5, so this also covers a Ray built from a vector that is not of
    // unit length.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 5}), headHit, 100, shots));
    EXPECT_EQ(headHit.rigidbody, monster->GetComponent<Rigidbody>());
    EXPECT_EQ(headHit.collider->attachedRigidbody(), monster->GetComponent<Rigidbody>());

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers);
    // Three of the objects qualify. The trigger is skipped by default, the head spans y 0.7 to 1.3
    // and so clears the ray at y 0, and the object on layer 40 is in no mask.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Monster");
    EXPECT_EQ(all[1].collider->name(), "Wall");
    EXPECT_EQ(all[2].collider->name(), "Far");

    // The body is 1.5 away, the head 1.94, the trigger 0.5.
    std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 4}, 1.8f, kAllLayers);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->name(), "Monster");
    // Asking for triggers adds the zone, whose back face at 3.5 is 0.5 from the centre; the head
    // stays outside the radius.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 1.8f, kAllLayers, QueryTriggers::Collide).size(),
              2u);
}

TEST_F(PhysicsTest, QueriesSeeWhatChangedSinceTheLastStep) {
    GameObject* target = Box("Target", {0, 0, 5}, {1, 1, 1});
    // Created this frame: seen at once, with fields set after AddComponent.
    RaycastHit hit;
    // No frame has run yet, so the query itself must pick up the new collider. The front face is
    // at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    Frames(1);
    // Moved and resized between frames: the next frame's first query sees it.
    target->transform()->SetPosition({0, 0, 8});
    // With a depth of 3 the front face moves to 8 - 1.5 = 6.5, so a stale position or a stale size
    // would each give a different distance.
    target->GetComponent<BoxCollider>()->size = {1, 1, 3};
    world.Step(0);  // a frame with no physics step
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    // Moved again in the same frame: seen after SyncTransforms.
    target->transform()->SetPosition({0, 0, 20});
    // A query has already run in this frame, so the move is pushed through explicitly. The face is
    // now at 20 - 1.5 = 18.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
    // Scaled: the box scales with its object.
    target->transform()->SetLocalScale({2, 2, 2});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // A depth of 3 scaled by 2 is 6, so the face is at 20 - 3 = 17.
    EXPECT_NEAR(hit.distance, 17.0f, 1e-3f);
    // Disabled: gone from queries at once.
    target->GetComponent<BoxCollider>()->SetEnabled(false);
    // No sync and no frame in between: disabling has to take effect on its own.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedAndLoggedOncePerSource) {
    GameObject* box = Box("Crate", {0, 0, 5}, {1, 1, 1});
    // Lets the valid size be built first, so there is a good shape to fall back on.
    Frames(1);
    // A bad size keeps the last good shape.
    box->GetComponent<BoxCollider>()->size = {1, kNaN, 1};
    // The bad size is still there in each of the three frames, yet it may be logged only once.
    Frames(3);
    EXPECT_EQ(WarningsWith("BoxCollider on 'Crate'"), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The reported bounds must not pick up the NaN that is still stored in the size field.
    EXPECT_TRUE(box->GetComponent<BoxCollider>()->bounds().size().IsFinite());

    // Bad rays find nothing.
    EXPECT_FALSE(Physics::Raycast({kNaN, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, kInfinity}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, kNaN));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    // Four bad rays, one line in the log: the limit applies to the kind of query, not to each bad
    // value.
    EXPECT_EQ(WarningsWith("Physics.Raycast:"), 1);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, kNaN).empty());

    // Bad velocities and forces leave the body as it was.
    GameObject* ball = Make("Ball", {0, 10, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    rb->useGravity = false;
    // A good velocity first, so that the rejected NaN below has something to leave untouched.
    rb->SetVelocity({1, 0, 0});
    rb->SetVelocity({kNaN, 0, 0});
    rb->AddForce({0, kInfinity, 0}, ForceMode::Impulse);
    rb->MovePosition({kNaN, 0, 0});
    Frames(5);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    // Five steps of 0.02 s at 1 m/s give 0.1 m. Had the impulse or the NaN target been taken, the
    // position would not be finite.
    EXPECT_NEAR(ball->transform()->position().x, 0.1f, 1e-3f);
    EXPECT_TRUE(ball->transform()->position().IsFinite());
    // One warning each for the velocity, the force and the target position.
    EXPECT_EQ(WarningsWith("Rigidbody on 'Ball'"), 3);
}

TEST_F(PhysicsTest, RigidbodiesMoveTheirObjects) {
    // The top is at y 0, so the falling sphere of radius 0.5 should rest with its centre at 0.5.
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    struct Case {
        const char* what;
        bool kinematic;
        bool gravity;
        Vec3 velocity;
        Vec3 expectAfterHalfSecond;
    };
    // The sliding body covers 2 m/s x 0.5 s = 1 m and stays at y 3, since nothing pulls it down.
    const Case cases[] = {
        {"dynamic, no gravity, sliding", false, false, {2, 0, 0}, {1, 3, 0}},
        {"dynamic, falling onto the ground", false, true, {}, {0, 0.5f, 0}},
        {"kinematic ignores velocity and gravity", true, true, {2, 0, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Make("Body", {0, 3, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = c.kinematic;
        rb->useGravity = c.gravity;
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        rb->SetVelocity(c.velocity);
        Frames(25);  // 0.5 s; a fall of 2.5 m takes about 0.71 s, so run on to rest
        // Brings the falling case to 75 frames, or 1.5 s, so its expected position is the resting
        // one and not that after half a second.
        if (c.gravity && !c.kinematic) Frames(50);
        Vec3 p = go->transform()->position();
        EXPECT_NEAR(p.x, c.expectAfterHalfSecond.x, 0.02f);
        EXPECT_NEAR(p.y, c.expectAfterHalfSecond.y, 0.03f);
        // The next case starts at the same spot, so this body has to be gone before it is made.
        world.DestroyImmediate(go);
    }

    // A kinematic body moved by MovePosition reports the speed it moved at.
    GameObject* k = Make("Mover", {0, 3, 0});
    auto* rb = k->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // Starts from x 0, so reaching 0.1 within the next step is a move of 0.1 m.
    rb->MovePosition({0.1f, 3, 0});
    Frames(1);
    EXPECT_NEAR(k->transform()->position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);  // 0.1 m in one 0.02 s step

    // Turning kinematic off hands it to the simulation with no kick.
    rb->isKinematic = false;
    rb->useGravity = false;
    Frames(5);
    // The reported 5 m/s must not carry over: five steps at that speed would drift 0.5 m, far
    // beyond the tolerance of 1 mm.
    EXPECT_NEAR(k->transform()->position().x, 0.1f, 1e-3f);
}

TEST(ColliderShapes, TrianglesFaceOutwardAndBoundsEncloseThem) {
    struct Case {
        const char* what;
        phys::Geometry g;
    };
    // Fields that a kind does not use are passed as 0 or left empty; the kind decides which ones
    // count.
    auto make = [](phys::ShapeKind k, float radius, float height, int axis, Vec3 size) {
        phys::Geometry g;
        g.kind = k;
        g.radius = radius;
        g.height = height;
        g.axis = axis;
        g.size = size;
        return g;
    };
    // The plane is kept apart because it is an open surface with no inside, so its facing is
    // checked against its own up direction.
    phys::Geometry plane;
    plane.kind = phys::ShapeKind::Mesh;
    plane.mesh = phys::MakePlaneMesh({4, 6}, 3);
    const Case cases[] = {
        {"box", make(phys::ShapeKind::Box, 0, 0, 0, {1, 2, 3})},
        {"sphere", make(phys::ShapeKind::Sphere, 0.7f, 0, 1, {})},
        {"capsule along X", make(phys::ShapeKind::Capsule, 0.5f, 3, 0, {})},
        {"capsule along Z", make(phys::ShapeKind::Capsule, 0.5f, 3, 2, {})},
        {"plane", plane},
    };
    // Both moved and turned, so a triangle or bound that misses either part of the pose shows up.
    const phys::Pose pose{{5, 1, -2}, Quat::Euler(10, 30, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes index 0. New indices must be shifted past it, which is why they are checked to be
        // at least 1.
        std::vector<Vec3> v{{99, 99, 99}};  // appended after what is there
        std::vector<int> ix;
        phys::AppendShapeTriangles(c.g, pose, v, ix);
        ASSERT_FALSE(ix.empty());
        ASSERT_EQ(ix.size() % 3, 0u);
        Bounds b = phys::ShapeBounds(c.g, pose);
        for (int i : ix) {
            ASSERT_GE(i, 1);
            ASSERT_LT(i, static_cast<int>(v.size()));
            // Adds 0.001 to the full size, half of that on each side, so rounding on a face of the
            // box is not taken for a point outside.
            Bounds grown(b.center, b.size() + Vec3::One() * 1e-3f);
            EXPECT_TRUE(grown.Contains(v[static_cast<size_t>(i)]));
        }
        for (size_t t = 0; t < ix.size(); t += 3) {
            Vec3 a = v[static_cast<size_t>(ix[t])], p = v[static_cast<size_t>(ix[t + 1])],
                 q = v[static_cast<size_t>(ix[t + 2])];
            // The winding a, p, q sets which way this normal points. Its length does not matter,
            // as only the sign of the dot products is used.
            Vec3 n = Vec3::Cross(p - a, q - a);
            if (c.g.kind == phys::ShapeKind::Mesh) {
                EXPECT_GT(Vec3::Dot(n, pose.rotation * Vec3::Up()), 0);
            } else {
                // Closed convex shapes: every face points away from the centre.
                Vec3 mid = (a + p + q) / 3.0f;
                // The shape is centred on the pose's position, so the line from there to the
                // triangle's middle leads outward. A positive product means the face looks the
                // same way; reversed winding would make it negative.
                EXPECT_GT(Vec3::Dot(n, mid - pose.position), 0) << "triangle " << t / 3;
            }
        }
    }
}

TEST_F(PhysicsTest, CollidersReportWorldBoundsAndTriangles) {
    GameObject* go = Make("Crate", {1, 2, 3});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {1, 2, 4};
    box->center = {0, 1, 0};
    Bounds b = box->bounds();
    // Turned 90 degrees about Y: local X (scaled to 2) runs along world Z.
    EXPECT_NEAR(b.center.y, 3.0f, 1e-4f);
    // Local Z, 4 long and unscaled, runs along world X after the turn, while local X becomes 1 x 2
    // = 2 along world Z. The centre is raised by the collider's own offset: 2 + 1 = 3.
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
    std::vector<Vec3> v;
    std::vector<int> ix;
    box->AppendWorldTriangles(v, ix);
    EXPECT_EQ(v.size(), 8u);
    // Eight shared corners and two triangles on each of six faces: 12 x 3 = 36 indices.
    EXPECT_EQ(ix.size(), 36u);

    GameObject* ground = Make("Ground", {0, 0, 0});
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->plane = {10, 10};
    mesh->planeCells = 2;
    mesh->walkable = true;
    // Called once the plane's fields are set, so that the triangles and the ray below see the
    // finished mesh.
    mesh->MeshChanged();
    // Emptied so that the counts below cover the plane alone, as the call appends to what is
    // there.
    v.clear();
    ix.clear();
    mesh->AppendWorldTriangles(v, ix);
    EXPECT_EQ(v.size(), 9u);
    // Two cells a side make 3 x 3 = 9 vertices and 4 cells of two triangles, so 8 x 3 = 24
    // indices.
    EXPECT_EQ(ix.size(), 8u * 3);
    RaycastHit hit;
    // The crate covers x from -1 to 3 and z from 2 to 4, so a ray down at (-3, -3) misses it and
    // reaches the plane 5 below.
    ASSERT_TRUE(Physics::Raycast({-3, 5, -3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST(PhysicsSettingsFile, ReadsTheSectionAndNamesBadEntries) {
    PhysicsSettings s = PhysicsSettings::FromJson(
        Json::parse(R"({"gravity": [0, -20, 0], "ignore": [[9, 10], [31, 0]]})"),
        LoadContext("settings.json", "/physics"));
    EXPECT_EQ(s.gravity, (Vec3{0, -20, 0}));
    EXPECT_FALSE(s.layers.Collides(9, 10));
    EXPECT_FALSE(s.layers.Collides(10, 9));
    // The file lists this pair as 31, 0. An entry must count whichever way round it is written or
    // asked for.
    EXPECT_FALSE(s.layers.Collides(0, 31));
    EXPECT_TRUE(s.layers.Collides(9, 11));
    // With an empty document the defaults apply, and they let layers 9 and 10 collide.
    EXPECT_TRUE(PhysicsSettings::FromJson(Json(), LoadContext("x")).layers.Collides(9, 10));

    struct Case {
        const char* json;
        const char* pointer;
    };
    // A bad entry is named by its index: in the first case entry 0 is fine and layer 32 is past
    // the last one, 31, so the pointer ends in 1. When the list itself has the wrong type, the
    // pointer stops at the list. An unknown key is refused under its own spelling, and a section
    // that is not an object is named as a whole.
    const Case bad[] = {
        {R"({"ignore": [[9, 10], [9, 32]]})", "/physics/ignore/1"},
        {R"({"ignore": [[9]]})", "/physics/ignore/0"},
        {R"({"ignore": [["9", 10]]})", "/physics/ignore/0"},
        {R"({"ignore": {"9": 10}})", "/physics/ignore"},
        {R"({"gravity": [0, -9.81]})", "/physics/gravity"},
        {R"({"gravty": [0, -9.81, 0]})", "/physics/gravty"},
        {R"([1, 2])", "/physics"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.json);
        try {
            PhysicsSettings::FromJson(Json::parse(c.json),
                                      LoadContext("settings.json", "/physics"));
            // Runs only if the bad text was taken without an exception; the loop then goes on to
            // the next case.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "settings.json");
            EXPECT_EQ(e.pointer(), c.pointer);
        }
    }
}

TEST(PhysicsSettingsFile, TheGamesSettingsAreValid) {
    std::ifstream in(CV_SOURCE_DIR "/assets/settings.json");
    // Only the physics section is handed over, so the context starts at its pointer to keep error
    // messages relative to the whole file.
    PhysicsSettings s = PhysicsSettings::FromJson(Json::parse(in).at("physics"),
                                                  LoadContext("settings.json", "/physics"));
    EXPECT_FALSE(s.layers.Collides(9, 10));  // monsters' hit parts skip the walkable ground
}

}  // namespace
}  // namespace cv::test
