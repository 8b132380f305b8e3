// Path guides and the way-point rule on a real navigation mesh.
#include "game/monsters/scene_path.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/navigation/nav_build_input.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace game {
namespace {

// Seconds per step: 500 frames make 10 s of simulated time.
constexpr float kDt = 0.02f;

// Member order matters here: `physics` and `nav` are references to systems held by `world`, and
// members are initialised in the order they are declared, so `world` has to stay first.
struct ScenePathTest : ::testing::Test {
    cv::World world;
    cv::PhysicsSystem& physics = world.AddSystem<cv::PhysicsSystem>();
    cv::NavMeshSystem& nav = world.AddSystem<cv::NavMeshSystem>();

    // A 24 x 24 m floor and, apart from it, a 4 x 4 m island nobody can walk to.
    void SetUp() override {
        cv::NavMeshBuildInput in;
        in.AddQuad(-12, -12, 12, 12);
        in.AddQuad(30, -2, 34, 2);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // mesh.
        ASSERT_TRUE(nav.Build(in));
    }

    cv::GameObject* Object(const char* name, cv::Vec3 at, cv::GameObject* parent = nullptr) {
        cv::GameObject* go = world.CreateObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(at);
        return go;
    }
    // A guide as the template makes it, heading for `target`.
    ScenePath* Guide(cv::Vec3 at, cv::Vec3 target) {
        cv::GameObject* go = Object("E_SceneStartArrow(Clone)", at);
        go->tag = "ScenePath";
        go->AddComponent<cv::Rigidbody>()->isKinematic = true;
        auto* trigger = go->AddComponent<cv::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.4f;
        go->AddComponent<cv::NavMeshAgent>();
        auto* g = go->AddComponent<ScenePath>();
        g->_NavTragect = target;
        return g;
    }
    // A way point: an area box (off, it only describes the area) and a "NavPoint" trigger.
    cv::GameObject* WayPoint(cv::GameObject* parent, cv::Vec3 local, cv::Vec3 areaCenter,
                             cv::Vec3 gateLocal = {}) {
        // The object is created at the origin and then placed by its local position, so a turned
        // parent turns the way point too. `areaCenter` and `gateLocal` are offsets from the way
        // point, not world positions.
        cv::GameObject* wp = Object("Way", {}, parent);
        wp->transform()->SetLocalPosition(local);
        auto* area = wp->AddComponent<cv::BoxCollider>();
        area->center = areaCenter;
        area->size = {4, 1, 4};
        area->SetEnabled(false);
        cv::GameObject* gate = Object("NavPoint", {}, wp);
        gate->transform()->SetLocalPosition(gateLocal);
        gate->tag = "NavPoint";
        auto* box = gate->AddComponent<cv::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 3, 8};
        return wp;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
};

// Calls `setPsth` directly with chosen trigger ids, so no guide has to walk into a gate. The cases
// run in order on one guide, and each expectation rests on the ids and target left by the cases
// before it.
TEST_F(ScenePathTest, AWayPointIsTakenOnceAndOnlyWhenItsCentreCanBeReached) {
    ScenePath* g = Guide({0, 0, 0}, {5, 0, 5});
    // The parent gives the space: turned a quarter about +Y and moved.
    cv::GameObject* route = Object("Route", {2, 0, 0});
    route->transform()->SetEulerAngles({0, 90, 0});
    cv::GameObject* a = WayPoint(route, {4, 0, 0}, {0, 0, 1});
    cv::GameObject* b = WayPoint(route, {-4, 0, 0}, {0, 0, 0});
    cv::GameObject* island = WayPoint(nullptr, {32, 0, 0}, {0, 0, 0});
    cv::GameObject* nowhere = WayPoint(nullptr, {80, 0, 0}, {0, 0, 0});
    Frames(2);  // the agent joins the crowd
    // The way point's offset (4, 0, 0) plus its area centre (0, 0, 1) gives the local point (4, 0,
    // 1), which the route then turns and moves into world space.
    const cv::Vec3 aCentre = route->transform()->TransformPoint(cv::Vec3(4, 0, 1));

    struct Case {
        cv::GameObject* wayPoint;
        int id;
        cv::Vec3 expected;
        const char* why;
    };
    // Id 12 shows the order of the rule: `nowhere` has no path, yet the id is recorded, so `b`
    // with id 12 is ignored although its centre can be reached. The same `b` is accepted under the
    // fresh id 14.
    for (const Case& c : std::vector<Case>{
             {a, 11, aCentre, "the area's centre, in the parent's space"},
             {b, 11, aCentre, "the same trigger again changes nothing"},
             {nowhere, 12, aCentre, "off the mesh: no path, the target stays"},
             {b, 12, aCentre, "and that trigger counts as taken"},
             {island, 13, {32, 0, 0}, "a partial path is still a path"},
             {b, 14, route->transform()->TransformPoint(cv::Vec3(-4, 0, 0)), "a new trigger"}}) {
        g->setPsth(c.wayPoint->transform(), c.id);
        EXPECT_LT(cv::Vec3::Distance(g->_NavTragect, c.expected), 1e-4f) << c.why;
        // The agent has to be sent to the same point, or the guide would keep walking to the old
        // target.
        EXPECT_EQ(g->agent->destination(), g->_NavTragect) << c.why;
    }
    // Six calls leave four ids, in the order they were first met, because the repeats of 11 and 12
    // are not added again.
    EXPECT_EQ(g->PassColliders, (std::vector<int>{11, 12, 13, 14}));
}

TEST_F(ScenePathTest, AGuideWalksThroughAGateToTheWayPointAndVanishesAtTheEnd) {
    // The gate is 2 wide around x = -4, so it spans -5 to -3. A guide of radius 0.4 coming from x
    // = -9 first touches it near x = -5.4, well before the -2.5 checked below.
    cv::GameObject* wp = WayPoint(nullptr, {0, 0, 0}, {0, 0, 6}, {-4, 1.5f, 0});
    cv::GameObject* end = Object("EndPoint", {0, 1.5f, 6});
    end->tag = "EndPoint";
    auto* endBox = end->AddComponent<cv::BoxCollider>();
    endBox->isTrigger = true;
    endBox->size = {3, 3, 3};
    // Held as a Ref because the guide is destroyed during the test: the Ref then tests false,
    // where a plain pointer would dangle.
    cv::Ref<ScenePath> g = Guide({-9, 0, 0}, {9, 0, 0});

    // The counter is shared by both loops: up to 500 frames to reach the gate, and up to 1000 in
    // total to reach the end.
    int frames = 0;
    while (g && g->_NavTragect == cv::Vec3(9, 0, 0) && frames < 500) Frames(1), ++frames;
    ASSERT_TRUE(g) << "redirected before reaching the end";
    EXPECT_EQ(g->_NavTragect, cv::Vec3(0, 0, 6));
    EXPECT_LT(g->transform()->position().x, -2.5f) << "at the gate, not beyond it";
    ASSERT_EQ(g->PassColliders.size(), 1u);
    (void)wp;

    while (g && frames < 1000) Frames(1), ++frames;
    EXPECT_FALSE(g) << "destroyed on touching the end point";
}

// The trigger callbacks are called by hand, as the guides start 3 m apart and their 0.4 m spheres
// do not meet in these few frames.
TEST_F(ScenePathTest, ABlockedOlderGuideGivesWayToANewerOne) {
    // Both head for the island, so their paths are partial.
    cv::Ref<ScenePath> older = Guide({0, 0, 0}, {32, 0, 0});
    // This step between the two guides gives the older one the smaller `_Times`, which the
    // assertion further down relies on.
    Frames(1);
    cv::Ref<ScenePath> newer = Guide({0, 0, 3}, {32, 0, 0});
    cv::Ref<ScenePath> free = Guide({0, 0, -3}, {5, 0, -3});  // complete path
    Frames(3);
    ASSERT_EQ(older->agent->pathStatus(), cv::NavMeshPathStatus::PathPartial);
    ASSERT_LT(older->_Times, newer->_Times);
    auto* newerTrigger = newer->GetComponent<cv::Collider>();
    auto* olderTrigger = older->GetComponent<cv::Collider>();

    // Of the three contacts, just the last meets both conditions, a partial path and a newer guide
    // touching it. The first guide has a partial path but meets an older one.
    newer->OnTriggerEnter(olderTrigger);
    free->OnTriggerEnter(newerTrigger);
    older->OnTriggerEnter(newerTrigger);
    Frames(1);
    EXPECT_FALSE(older);
    EXPECT_TRUE(newer);
    EXPECT_TRUE(free) << "a guide whose path is complete never gives way";
}

}  // namespace
}  // namespace game
