// Agents and carving boxes in a running World, on real geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_system.h"
#include "tests/navigation/nav_fixtures.h"
#include "tests/navigation/nav_test_components.h"

namespace cv {
namespace {

using cvtest::kRoomA;
using cvtest::kRoomB;
using cvtest::NavDriver;

// A step of 20 ms makes 50 frames one second; the frame counts and limits in these tests rest on
// it.
constexpr float kDt = 0.02f;

// The wall's footprint with height ignored: 1 unit thick around x 0 and reaching 7 units to either
// side along z. The bounds are strict, so a point on a face counts as outside.
bool InsideWall(Vec3 p) {
    return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 7.0f;
}

// Base fixture without a mesh. WallWorld and CorridorWorld build theirs in SetUp, while a test on
// NavWorld itself has to call Build first.
struct NavWorld : ::testing::Test {
    World world;
    // Refers to a system that world creates, so it must be declared after world.
    NavMeshSystem& nav = world.AddSystem<NavMeshSystem>();

    NavMeshAgent* Agent(Vec3 at, const char* name = "Agent") {
        GameObject* go = world.CreateObject(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    NavMeshObstacle* Box(Vec3 at, Vec3 size) {
        GameObject* go = world.CreateObject("Box");
        go->transform()->SetPosition(at);
        auto* o = go->AddComponent<NavMeshObstacle>();
        // Set before any step is run, so the frames that follow see the wanted box rather than the
        // default size.
        o->size = size;
        return o;
    }
    // Calls `f` from Update every frame, as game code would.
    void EveryFrame(std::function<void()> f) {
        // Each call adds another driver object, so callbacks add up until their objects are
        // removed. Whatever f captures by reference must live for as long as the world is stepped.
        world.CreateObject("Driver")->AddComponent<NavDriver>()->onUpdate = std::move(f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // Frames until `done` holds, at most `limit`; returns the frames run.
    template <class F>
    int Until(F done, int limit) {
        int n = 0;
        // The condition is tested before each step, so a state that already holds gives 0. Running
        // into the limit returns it without failing, and callers have to check the outcome
        // themselves.
        while (!done() && n < limit) {
            world.Step(kDt);
            ++n;
        }
        return n;
    }
};

struct WallWorld : NavWorld {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a level that
    // could not be built.
    void SetUp() override { ASSERT_TRUE(nav.Build(cvtest::WallLevel())); }
};

struct CorridorWorld : NavWorld {
    void SetUp() override { ASSERT_TRUE(nav.Build(cvtest::CorridorLevel())); }
};

TEST_F(WallWorld, AgentGivenItsDestinationEveryFrameWalksRoundTheWall) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    const Vec3 target{5, 0, 0};
    // Repeating the same target must not restart the walk, or the agent would not arrive within
    // the frames below.
    EveryFrame([&] { agent->SetDestination(target); });
    Transform* t = agent->transform();
    bool facedAlongVelocity = false;
    // 600 frames are 12 seconds. The straight line from x -5 to x 5 at z 0 leads through the wall,
    // so the position is checked in every frame and not just at the end.
    for (int i = 0; i < 600; ++i) {
        world.Step(kDt);
        ASSERT_FALSE(InsideWall(t->position())) << "frame " << i;
        Vec3 v = agent->velocity();
        // The direction is compared above speed 1, since a very slow agent has no clear heading. A
        // dot product over 0.95 means facing within about 18 degrees, and one such frame is enough
        // because turning takes time.
        if (v.Length() > 1 && Vec3::Dot(t->forward(), v.Normalized()) > 0.95f)
            facedAlongVelocity = true;
    }
    EXPECT_LT(Vec3::Distance(t->position(), target), 0.3f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_LT(agent->remainingDistance(), 0.3f);
    EXPECT_EQ(agent->nextPosition(), t->position());
    EXPECT_TRUE(facedAlongVelocity);
}

TEST_F(WallWorld, PathsToPointsOffTheMeshFail) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    Frames(1);
    // One point lies beyond the floor, the other inside a solid block, so neither has a place on
    // the mesh that a path could end at.
    const Vec3 off{30, 0, 0}, inBlock{6, 0, -5};
    for (Vec3 p : {off, inBlock}) {
        NavMeshPath path;
        EXPECT_FALSE(agent->CalculatePath(p, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, p, path));
    }
    NavMeshPath ok;
    ASSERT_TRUE(agent->CalculatePath({5, 0, 0}, ok));
    EXPECT_EQ(ok.status, NavMeshPathStatus::PathComplete);

    agent->SetDestination(off);
    Frames(1);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), {-5, 0, 0}), 0.05f) << "stays put";
}

TEST_F(WallWorld, ANewTargetIsTakenAtOnceAndAMovingOneInSteps) {
    NavMeshAgent* agent = Agent({-8, 0, -8});
    // Gives the last corner of the current path, or (99, 99, 99) when there is none. That is far
    // from the targets used here, so a lost path fails the distance checks instead of reading an
    // empty list.
    auto pathEnd = [&] {
        NavMeshPath p = agent->path();
        return p.corners.empty() ? Vec3{99, 99, 99} : p.corners.back();
    };
    agent->SetDestination({-8, 0, 8});
    Frames(2);
    EXPECT_LT(Vec3::Distance(pathEnd(), {-8, 0, 8}), 0.1f);
    agent->SetDestination({-3, 0, 8});  // a jump: another target
    Frames(1);
    EXPECT_LT(Vec3::Distance(pathEnd(), {-3, 0, 8}), 0.1f);
    // Creeping 2 cm a frame: followed, but at most once per replan interval.
    int replans = 0;
    Vec3 end = pathEnd();
    for (int i = 1; i <= 25; ++i) {  // half a second
        // Over 25 frames the target creeps from x -3 to x -3.5. Comparing the path's end with the
        // frame before counts the replans: at least one shows that the target is followed, at most
        // two that it is not done every frame.
        agent->SetDestination({-3 - 0.02f * i, 0, 8});
        world.Step(kDt);
        if (Vec3::Distance(pathEnd(), end) > 1e-4f) ++replans;
        end = pathEnd();
    }
    EXPECT_GE(replans, 1);
    EXPECT_LE(replans, 2);
    // Within the destination tolerance nothing is re-planned at all.
    agent->SetDestination(end + Vec3{0.05f, 0, 0});
    // These 0.4 seconds give a delayed replan a chance to show. The end must be exactly equal
    // here, not just close.
    Frames(20);
    EXPECT_EQ(pathEnd(), end);
}

TEST_F(WallWorld, PlayerStyleAgentSlidesAlongTheWallInsteadOfPassingIt) {
    NavMeshAgent* player = Agent({-3, 0, 0}, "Player");
    // In this mode other code moves the transform and the agent takes that movement over, held to
    // the mesh. No destination is set anywhere in this test.
    player->followTransform = true;
    Transform* t = player->transform();
    // The player's controller moves the transform directly, towards +x and a little +z.
    EveryFrame([&] { t->Translate(Vec3{3, 0, 1} * kDt, false); });
    float lastZ = 0;
    // 100 frames are 2 seconds, so unhindered the player would go from x -3 to x 3, straight
    // through the wall. The near face is at x -0.5 and the agent's body keeps its centre further
    // out, between -1.2 and -0.8. Along z it keeps its 1 unit per second and ends near 2.
    for (int i = 0; i < 100; ++i) {
        world.Step(kDt);
        ASSERT_LT(t->position().x, -0.8f) << "frame " << i;
        lastZ = t->position().z;
    }
    EXPECT_GT(t->position().x, -1.2f) << "pressed against the wall";
    EXPECT_NEAR(lastZ, 2.0f, 0.25f) << "the sideways part of each move carries on";
    EXPECT_NEAR(t->position().y, 0.0f, 0.06f);
    EXPECT_EQ(player->nextPosition(), t->position());
    // The velocity is that of the movement that came out of the slide, not the one asked for: x is
    // driven at 3 units per second but reads about 0.
    EXPECT_NEAR(player->velocity().z, 1.0f, 0.1f);
    EXPECT_NEAR(player->velocity().x, 0.0f, 0.1f);
}

TEST_F(WallWorld, MoveSlidesAtOnce) {
    NavMeshAgent* agent = Agent({-3, 0, 0});
    Frames(1);
    agent->Move({5, 0, 0});
    // No frame runs between Move and these checks, so the slide has to happen within the call. A
    // free move would have ended at x 2, beyond the wall.
    EXPECT_LT(agent->transform()->position().x, -0.8f);
    EXPECT_LT(agent->nextPosition().x, -0.8f);
}

TEST_F(WallWorld, AgentPushedOffTheMeshComesBackAndWalksOn) {
    struct Case {
        const char* what;
        Vec3 pushTo;
        float maxDistanceFromPush;  // the nearest floor is about this far
    } cases[] = {
        {"beyond the floor edge", {-13, 0, 2}, 3.8f},
        {"into the solid block", {6, 0, -5}, 2.4f},
        {"high above the floor", {-5, 6, 2}, 6.1f},
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = Agent({-5, 0, 2});
        Transform* t = agent->transform();
        const Vec3 target{-5, 0, -8};
        agent->SetDestination(target);
        Frames(5);
        t->SetPosition(c.pushTo);  // a push-back by other code
        Frames(1);
        NavMeshHit hit;
        // With a reach of 0.1 this succeeds only if there is mesh right at the transform, which
        // checks the position independently of what the agent says about itself.
        ASSERT_TRUE(NavMesh::SamplePosition(t->position(), 0.1f, hit)) << c.what;
        // The agent must return to floor near the place it was pushed to, not to where it stood
        // before. From (-13, 0, 2) the old place is about 8 away, well over the limit of 3.8.
        EXPECT_LT(Vec3::Distance(t->position(), c.pushTo), c.maxDistanceFromPush) << c.what;
        EXPECT_TRUE(agent->isOnNavMesh()) << c.what;
        Until([&] { return Vec3::Distance(t->position(), target) < 0.3f; }, 1000);
        EXPECT_LT(Vec3::Distance(t->position(), target), 0.3f) << c.what << ": walks on";
        // Removed at once so that the next case does not share the crowd, and the common target,
        // with an agent already standing there.
        world.DestroyImmediate(agent->gameObject());
    }
}

TEST_F(WallWorld, AgentWhoseFloorIsCarvedAwayIsPutBackAtTheNearestPoint) {
    NavMeshAgent* agent = Agent({-5, 0, 2});
    Frames(2);
    // Wider than the crowd's own repositioning reach, centred on the agent.
    Box({-5, 0.5f, 2}, {5, 1, 5});
    Frames(3);
    Vec3 p = agent->transform()->position();
    EXPECT_TRUE(agent->isOnNavMesh());
    // The box reaches 2.5 from its centre, and the remaining 0.4 is clearance for the agent's
    // body. Being out along one axis is enough.
    EXPECT_TRUE(std::fabs(p.x + 5) > 2.9f || std::fabs(p.z - 2) > 2.9f)
        << "outside the grown box: " << p.x << ", " << p.z;
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(p, 0.1f, hit));
}

TEST_F(WallWorld, SpeedZeroStopsAtOnceAndStopKeepsThePath) {
    NavMeshAgent* agent = Agent({-8, 0, 0});
    agent->SetDestination({-8, 0, -9});
    Frames(30);
    // Shows that the agent is really moving first; otherwise standing still afterwards would prove
    // nothing.
    ASSERT_GT(agent->velocity().Length(), 2);
    agent->speed = 0;
    Frames(1);
    Vec3 held = agent->transform()->position();
    Frames(10);
    // At 3.5 units per second ten frames would cover 0.7, so less than 0.05 means the agent is at
    // rest.
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), held), 0.05f);
    agent->speed = 3.5f;
    // The speed is restored before Stop, so from here on Stop alone holds the agent in place.
    agent->Stop();
    Frames(10);
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), held), 0.05f);
    EXPECT_TRUE(agent->hasPath());
    agent->Resume();
    Frames(30);
    EXPECT_GT(Vec3::Distance(agent->transform()->position(), held), 0.5f);
}

TEST_F(WallWorld, StoppingDistanceStopsShortOfTheDestination) {
    NavMeshAgent* agent = Agent({-8, 0, 8});
    agent->stoppingDistance = 2;
    agent->SetDestination({-8, 0, -8});
    Frames(400);
    // The way is 16 units long and the agent should halt 2 before its end; the band from 1.5 to
    // 2.3 leaves room for braking.
    float d = Vec3::Distance(agent->transform()->position(), {-8, 0, -8});
    EXPECT_GT(d, 1.5f);
    EXPECT_LT(d, 2.3f);
}

TEST_F(WallWorld, DisabledAgentLeavesTheCrowdAndRejoinsWhereItWasPut) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({-5, 0, 5});
    Frames(2);
    EXPECT_EQ(nav.core().agentCount(), 1);
    agent->SetEnabled(false);
    // Leaving takes effect without a step, while the count after enabling is checked one frame
    // later.
    EXPECT_EQ(nav.core().agentCount(), 0);
    // Moved while disabled, so on rejoining the agent must take this new place over the one it
    // held in the crowd.
    agent->transform()->SetPosition({-8, 1, -8});  // one unit above the floor
    agent->SetEnabled(true);
    EXPECT_FALSE(agent->hasPath()) << "a disabled agent forgets its path";
    Frames(1);
    EXPECT_EQ(nav.core().agentCount(), 1);
    Vec3 p = agent->transform()->position();
    EXPECT_NEAR(p.x, -8, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.06f) << "put on the floor";
    Frames(20);
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), p), 0.05f) << "no old destination";
}

TEST_F(WallWorld, NonFiniteInputsAreRefusedAndLoggedOncePerSource) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Warning) warnings.emplace_back(m);
    });
    const float nan = std::nanf(""), inf = INFINITY;
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({-5, 0, 5});
    Frames(1);
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    EXPECT_FALSE(agent->SetDestination({0, inf, 0}));
    // A refused target leaves the earlier one in force, which is why the agent still has to arrive
    // at z 5 below.
    EXPECT_EQ(agent->destination(), (Vec3{-5, 0, 5}));
    EXPECT_FALSE(agent->Warp({nan, 0, 0}));
    agent->Move({0, 0, inf});
    NavMeshPath path;
    EXPECT_FALSE(agent->CalculatePath({nan, 0, 0}, path));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({nan, 0, 0}, 1, hit));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, nan, hit));
    // The box stands at z 3, on the agent's way from z 0 to z 5. With a NaN in its size it must
    // not carve, so the agent can walk on through.
    NavMeshObstacle* box = Box({-5, 0.5f, 3}, {nan, 1, 1});
    // Three seconds of frames give the bad box many chances to warn again, yet it may add just one
    // of the seven warnings.
    Frames(150);
    EXPECT_TRUE(agent->transform()->position().IsFinite());
    EXPECT_LT(Vec3::Distance(agent->transform()->position(), {-5, 0, 5}), 0.3f);
    EXPECT_FALSE(box->isCarving());
    // The sink writes to warnings by reference, so it has to be removed before that vector goes
    // out of scope.
    Log::RemoveSink(sink);
    // destination (twice: once), warp, move, path target, two queries, box.
    EXPECT_EQ(warnings.size(), 7u);
}

TEST_F(CorridorWorld, CarvingBoxTurnsThePathPartialWithinFramesAndBack) {
    enum class Removal { Disable, Destroy, Deactivate };
    // However the box goes, by its component being disabled, its object destroyed or its object
    // deactivated, the carved floor must come back.
    for (Removal how : {Removal::Disable, Removal::Destroy, Removal::Deactivate}) {
        NavMeshAgent* agent = Agent(kRoomA);
        EveryFrame([agent] { agent->SetDestination(kRoomB); });
        Frames(3);
        ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        NavMeshObstacle* box = Box({2, 0.5f, 0}, {1, 1, 6});
        int frames =
            Until([&] { return agent->pathStatus() == NavMeshPathStatus::PathPartial; }, 10);
        EXPECT_LE(frames, 2) << "partial within a frame or two";
        NavMeshPath p;
        // A partial path still counts as success: the call returns true, and only the status tells
        // that the goal is not reached.
        EXPECT_TRUE(NavMesh::CalculatePath(kRoomA, kRoomB, p));
        EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
        Frames(200);
        // The box's near face is at x 1.5, and the agent's body keeps its centre short of that
        // even after 4 seconds of pressing on.
        EXPECT_LT(agent->transform()->position().x, 1.1f) << "waits at the box";

        if (how == Removal::Disable) box->SetEnabled(false);
        if (how == Removal::Destroy) world.Destroy(box->gameObject());
        if (how == Removal::Deactivate) box->gameObject()->SetActive(false);
        frames = Until([&] { return agent->pathStatus() == NavMeshPathStatus::PathComplete; }, 10);
        EXPECT_LE(frames, 3) << "complete again";
        Until([&] { return Vec3::Distance(agent->transform()->position(), kRoomB) < 0.3f; }, 500);
        EXPECT_LT(Vec3::Distance(agent->transform()->position(), kRoomB), 0.3f);
        // Clears away the agent and the driver whose callback holds its pointer, so the next way
        // of removal starts afresh. The mesh from SetUp is used again and not rebuilt.
        world.UnloadScene();
    }
}

TEST_F(NavWorld, ChasingAMovingTargetStillReportsABlockedWayHonestly) {
    // A full search over the hall takes the crowd about five frames; asking
    // again every frame would cancel it each time and never see the box.
    ASSERT_TRUE(nav.Build(cvtest::PillarHallLevel()));
    NavMeshAgent* chaser = Agent(cvtest::kHallCorner);
    Box({2, 0.5f, 0}, {1, 1, 6});
    // The target circles in room B, so the destination changes every frame.
    float angle = 0;
    EveryFrame([&] {
        // On a circle of radius 2, 0.1 radians per frame shift the target by about 0.2 each time,
        // so no two frames in a row ask for the same point.
        angle += 0.1f;
        chaser->SetDestination(kRoomB + Vec3{std::cos(angle), 0, std::sin(angle)} * 2.0f);
    });
    int partialFrames = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step(kDt);
        if (chaser->pathStatus() == NavMeshPathStatus::PathPartial) ++partialFrames;
    }
    // Fewer than 20 of the 100 frames may show another status. That leaves room for the first
    // search, but not for a status that falls back whenever the destination changes.
    EXPECT_GT(partialFrames, 80);
}

TEST_F(CorridorWorld, MovedBoxCarvesWhereItIsNow) {
    NavMeshObstacle* box = Box({2, 0.5f, 0}, {1, 1, 6});
    Frames(2);
    NavMeshPath p;
    NavMesh::CalculatePath(kRoomA, kRoomB, p);
    ASSERT_EQ(p.status, NavMeshPathStatus::PathPartial);
    box->size = {1, 1, 1};  // a field change alone re-carves: the corridor opens
    // A new box is checked after 2 frames but a changed one after 20, so the test sets no tight
    // limit on when a change is carved.
    Frames(20);
    NavMesh::CalculatePath(kRoomA, kRoomB, p);
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
    box->size = {1, 1, 6};
    box->transform()->SetPosition({10, 0.5f, 0});  // into room B, clear of the corridor
    Frames(20);
    NavMesh::CalculatePath(kRoomA, {12, 0, 0}, p);
    EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial) << "room B is cut in two";
    // The box now stands at x 10, so x 7 lies on the near side of it and x 12 behind it.
    NavMesh::CalculatePath(kRoomA, {7, 0, 0}, p);
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete) << "the corridor is open";
    // Turned by 90 degrees the 6 unit side spans x 7 to 13. The two targets at z 3 and z -3 lie on
    // either side of it, and both must be reachable round its ends.
    box->transform()->SetEulerAngles({0, 90, 0});  // now along x: room B joined again
    Frames(20);
    NavMesh::CalculatePath(kRoomA, {12, 0, 3}, p);
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
    NavMesh::CalculatePath(kRoomA, {12, 0, -3}, p);
    EXPECT_EQ(p.status, NavMeshPathStatus::PathComplete);
}

TEST_F(WallWorld, RebuildingPutsEveryAgentBackOnTheNewMesh) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    NavMeshAgent* b = Agent({5, 0, 0});
    Frames(1);
    ASSERT_TRUE(nav.Build(cvtest::CorridorLevel()));
    // Right after Build the agent has no place on the new mesh yet; the next step puts it there.
    EXPECT_FALSE(a->isOnNavMesh());
    Frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_EQ(nav.core().agentCount(), 2);
    nav.Clear();
    Frames(1);
    EXPECT_FALSE(a->isOnNavMesh());
    // With the mesh cleared the agent still exists but has nothing to stand on, so even a finite
    // target is refused.
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));
}

}  // namespace
}  // namespace cv
