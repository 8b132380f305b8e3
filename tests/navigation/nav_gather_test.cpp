// The mesh of a scene comes from its colliders marked walkable.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/box_collider.h"

namespace cv {
namespace {

// Builds scenes out of box colliders and checks which of them end up in the navigation mesh. A
// test places its boxes first and then calls OnSceneLoaded, which turns the colliders into a mesh.
// Queries go through the static NavMesh functions rather than the system object, so they also show
// that the loaded mesh is the one being served.
struct ColliderScene : ::testing::Test {
    World world;
    NavMeshSystem& nav = world.AddSystem<NavMeshSystem>();

    BoxCollider* Box(Vec3 at, Vec3 size, bool walkable = true) {
        GameObject* go = world.CreateObject("Box");
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->walkable = walkable;
        return c;
    }
    float PathLength(Vec3 a, Vec3 b, NavMeshPathStatus& status) {
        NavMeshPath p;
        if (!NavMesh::CalculatePath(a, b, p)) return -1;
        status = p.status;
        float d = 0;
        for (size_t i = 1; i < p.corners.size(); ++i)
            d += Vec3::Distance(p.corners[i - 1], p.corners[i]);
        return d;
    }
};

TEST_F(ColliderScene, OnlyEnabledSolidWalkableCollidersShapeTheMesh) {
    Box({0, -0.1f, 0}, {20, 0.2f, 20});      // floor, top at y = 0
    Box({0, 1.5f, 0}, {1, 3, 14});           // wall with a 3 m gap at each end
    Box({0, 1.5f, 8.5f}, {1, 3, 3}, false);  // not walkable: not navigation geometry
    Box({0, 1.5f, -8.5f}, {1, 3, 3})->isTrigger = true;
    Box({-5, 1, -5}, {2, 2, 2})->SetEnabled(false);
    nav.OnSceneLoaded();
    ASSERT_TRUE(nav.ready());

    NavMeshPathStatus st{};
    EXPECT_GT(PathLength({-5, 0, 0}, {5, 0, 0}, st), 17.0f) << "round the wall";
    EXPECT_EQ(st, NavMeshPathStatus::PathComplete);
    for (float z : {8.5f, -8.5f}) {
        // The trigger and the non-walkable box each fill z 7 to 10 on their side, which is the
        // whole gap. The straight line across is 4 m, so a result near that means the box was
        // ignored.
        EXPECT_LT(PathLength({-2, 0, z}, {2, 0, z}, st), 4.5f) << "gap at z " << z << " open";
        EXPECT_EQ(st, NavMeshPathStatus::PathComplete);
    }
    NavMeshHit hit;
    // The disabled box covers x and z from -6 to -4, so with a hole there the nearest floor would
    // be at least 1 m away, beyond the 0.2 m search.
    EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, 0.2f, hit)) << "the disabled box left no hole";
    EXPECT_NEAR(hit.position.y, 0.0f, 0.06f);
}

TEST_F(ColliderScene, ASceneWithoutWalkableCollidersHasNoMesh) {
    Box({0, -0.1f, 0}, {20, 0.2f, 20}, false);
    nav.OnSceneLoaded();
    EXPECT_FALSE(nav.ready());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1, hit));
}

}  // namespace
}  // namespace cv
