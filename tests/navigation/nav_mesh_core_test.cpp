// The Detour-facing core on real geometry, without a scene.

#include "engine/navigation/nav_mesh_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/stop_request.h"
#include "tests/navigation/nav_fixtures.h"

namespace cv {
namespace {

using cvtest::CorridorLevel;
using cvtest::kRoomA;
using cvtest::kRoomB;
using cvtest::WallLevel;

// Drives the navigation core directly: it builds meshes from the small fixture levels, then checks
// paths, samples, raycasts, crowd agents, carving obstacles, the on-disk cache and the refusal of
// bad input. The two fixtures build a fresh mesh before each test, so changes to agents or
// obstacles do not carry over. Obstacle changes are queued and reach the mesh through
// UpdateObstacles, so path checks after a change drain that queue first. The cache tests work in
// their own temporary directories and edit the stored bytes by offset, which ties them to the file
// layout.
float PathLength(const NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i)
        d += Vec3::Distance(p.corners[i - 1], p.corners[i]);
    return d;
}

// Tests the wall's real footprint, not the footprint grown by the agent radius, and ignores
// height. The strict comparisons leave points exactly on a face outside.
bool InsideWall(Vec3 p) {
    return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 7.0f;
}

struct WallMesh : ::testing::Test {
    NavMeshCore core;
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(core.Build(WallLevel(), NavMeshSettings{}, &err)) << err;
    }
};

TEST_F(WallMesh, PathGoesRoundTheWallAndEndsAtTheDestination) {
    NavMeshPath path;
    ASSERT_TRUE(core.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // Even a path touching the wall's own corners at (-0.5, 7) and (0.5, 7) would measure 8.32 + 1
    // + 8.32 = 17.64 m, so 17 is a lower bound that any real detour clears.
    EXPECT_GT(PathLength(path), 17.0f) << "straight through would be 10";
    EXPECT_LT(Vec3::Distance(path.corners.back(), {5, 0, 0}), 0.05f);
    // Both ends of a segment can be clear of the wall while its middle crosses it, so points are
    // sampled along each one.
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InsideWall(Vec3::Lerp(path.corners[i - 1], path.corners[i], t)));
}

TEST_F(WallMesh, EndsOffTheMeshGiveNoPath) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        Vec3 from, to;
    } cases[] = {
        {"destination beyond the floor", {-5, 0, 0}, {30, 0, 0}},
        {"start beyond the floor", {-5, 0, 30}, {5, 0, 0}},
        {"destination inside the solid block", {-5, 0, 0}, {6, 0, -5}},
        {"destination far below the floor", {-5, 0, 0}, {5, -10, 0}},
        {"non-finite destination", {-5, 0, 0}, {nan, 0, 0}},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        // A leftover corner is planted so that the check below proves a failed call clears the
        // caller's path.
        path.corners = {{1, 2, 3}};
        EXPECT_FALSE(core.CalculatePath(c.from, c.to, path)) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
}

TEST_F(WallMesh, ClosedPiecesAreSolidButTheirTopsAreGround) {
    NavMeshHit hit;
    // The block spans x 4.5 to 7.5 and z -6.5 to -3.5, so its centre is 1.5 m from the nearest
    // side and a 1.4 m search cannot reach the floor outside.
    EXPECT_FALSE(core.SamplePosition({6, 0, -5}, 1.4f, hit)) << "no floor inside the block";
    ASSERT_TRUE(core.SamplePosition({6, 4.2f, -5}, 0.5f, hit)) << "its top is walkable";
    EXPECT_NEAR(hit.position.y, 4.0f, 0.15f);
    ASSERT_TRUE(core.SamplePosition({-5, 0.3f, 3}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.06f) << "the mesh lies on the floor, not a cell above";
}

TEST_F(WallMesh, RaycastStopsAtTheWallEdgeFacingBack) {
    NavMeshHit hit;
    ASSERT_TRUE(core.Raycast({-5, 0, 0}, {5, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -1.0f, 0.15f) << "wall face at -0.5, kept one radius off";
    EXPECT_LT(hit.normal.x, -0.9f);
    EXPECT_NEAR(hit.distance, 4.0f, 0.15f);
    // False means nothing was hit, yet the hit is still filled in: its position is the end of the
    // ray, as the next check relies on.
    EXPECT_FALSE(core.Raycast({-5, 0, 0}, {-5, 0, 5}, hit)) << "open floor";
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-3f);
}

TEST_F(WallMesh, AgentWalksRoundTheWallToItsTarget) {
    int a = core.AddAgent({-5, 0, 0}, {});
    ASSERT_GE(a, 0);
    ASSERT_TRUE(core.RequestMove(a, {5, 0, 0}));
    // 500 steps of 0.02 s give the agent 10 simulated seconds to arrive, with its position checked
    // after every step.
    for (int i = 0; i < 500; ++i) {
        core.UpdateCrowd(0.02f);
        ASSERT_FALSE(InsideWall(core.GetAgent(a).position)) << "frame " << i;
    }
    NavMeshCore::AgentState s = core.GetAgent(a);
    EXPECT_EQ(s.target, NavMeshCore::Target::Valid);
    EXPECT_FALSE(s.partial);
    EXPECT_LT(Vec3::Distance(s.position, {5, 0, 0}), 0.3f);
    EXPECT_LT(core.RemainingDistance(a), 0.3f);
}

TEST_F(WallMesh, SlidingFollowsTheWallInsteadOfPassingIt) {
    int a = core.AddAgent({-3, 0, 0}, {});
    ASSERT_GE(a, 0);
    // Each push starts from the position the last slide returned, not from the one asked for.
    // Unblocked, 80 pushes would add 4 m in x and 2.4 m in z, ending at x = 1 beyond the wall; the
    // checks expect x to be held while z gains its full 2.4.
    Vec3 p = core.GetAgent(a).position;
    // Pushed diagonally into the wall, 5 cm at a time.
    for (int i = 0; i < 80; ++i) p = core.SlideAgent(a, p + Vec3{0.05f, 0, 0.03f});
    EXPECT_LT(p.x, -0.8f) << "held one radius off the wall face";
    EXPECT_GT(p.x, -1.2f) << "pressed up against it";
    EXPECT_NEAR(p.z, 2.4f, 0.2f) << "the sideways part of the push carries on";
    // A single long step straight through is stopped too.
    p = core.SlideAgent(a, {4, 0, p.z});
    EXPECT_LT(p.x, -0.8f);
}

TEST_F(WallMesh, PlacingAnAgentFindsTheNearestFloor) {
    int a = core.AddAgent({-5, 0, 0}, {});
    ASSERT_GE(a, 0);
    ASSERT_TRUE(core.RequestMove(a, {-5, 0, 5}));
    ASSERT_TRUE(core.PlaceAgent(a, {-13, 0, 2})) << "3 m beyond the floor edge";
    NavMeshCore::AgentState s = core.GetAgent(a);
    EXPECT_TRUE(s.onMesh);
    EXPECT_NEAR(s.position.x, -9.5f, 0.35f) << "floor edge, eroded by the radius";
    EXPECT_NEAR(s.position.z, 2.0f, 0.2f);
    // Only the presence of a target is checked, since the request may still be in progress right
    // after the move to a new spot.
    EXPECT_NE(s.target, NavMeshCore::Target::None) << "the move request survives the placement";
    EXPECT_FALSE(core.PlaceAgent(a, {-40, 0, 2})) << "too far from any floor";
    // -1 is the refusal value for agents, because 0 is a valid index. Obstacles differ: their ids
    // start above 0 and 0 means refused.
    EXPECT_EQ(core.AddAgent({-40, 0, 2}, {}), -1);
}

struct CorridorMesh : ::testing::Test {
    NavMeshCore core;
    void SetUp() override { ASSERT_TRUE(core.Build(CorridorLevel(), NavMeshSettings{})); }
    // Runs the obstacle queue to the end, a tile per call, and counts the calls.
    int Settle() {
        // The cap of 100 calls keeps a queue that never drains from hanging the test. With a
        // budget of 1, UpdateObstacles may report at most one tile of work per call.
        int calls = 0;
        while (!core.obstaclesUpToDate() && calls < 100) {
            EXPECT_LE(core.UpdateObstacles(1), 1);
            ++calls;
        }
        return calls;
    }
    NavMeshPathStatus Status() {
        NavMeshPath p;
        // A blocked corridor still yields a path, so the call must succeed in both states and only
        // the status tells them apart.
        EXPECT_TRUE(core.CalculatePath(kRoomA, kRoomB, p));
        return p.status;
    }
};

TEST_F(CorridorMesh, CarvingBoxTurnsThePathPartialAndBack) {
    ASSERT_EQ(Status(), NavMeshPathStatus::PathComplete);
    // Across the corridor on the tile edge at x = 2: two tiles to rebuild.
    int box = core.AddObstacle({2, 0.5f, 0}, {0.5f, 1, 3}, 0);
    // The size argument holds half extents: this box spans x 1.5 to 2.5 and z -3 to 3, which more
    // than covers the corridor's z -2 to 2.
    ASSERT_GT(box, 0);
    EXPECT_GE(Settle(), 2) << "one tile per call, never the whole queue";
    NavMeshPath p;
    ASSERT_TRUE(core.CalculatePath(kRoomA, kRoomB, p));
    EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
    // The near face at x = 1.5 moves to 1.0 once grown by the 0.5 m radius, and 0.1 m is left for
    // rounding to cells.
    EXPECT_LT(p.corners.back().x, 1.1f) << "ends on the near side of the (grown) box";
    core.RemoveObstacle(box);
    Settle();
    EXPECT_EQ(Status(), NavMeshPathStatus::PathComplete);
}

TEST_F(CorridorMesh, BoxYawTurnsTheSameWayAsTransforms) {
    // 6 m long and thin: across the corridor at yaw 0, along it at yaw 90.
    struct Case {
        float yaw;
        NavMeshPathStatus expect;
    } cases[] = {{0, NavMeshPathStatus::PathPartial},
                 {90, NavMeshPathStatus::PathComplete},
                 {180, NavMeshPathStatus::PathPartial}};
    // At yaw 90 the box reaches only 0.25 m to either side of z = 0, or 0.75 m with the radius
    // added. The corridor is usable out to 1.5 m, so a lane stays open on both sides. Each box is
    // removed and the queue drained before the next case, or the earlier one would still block.
    for (const Case& c : cases) {
        int box = core.AddObstacle({2, 0.5f, 0}, {0.25f, 1, 3}, c.yaw);
        Settle();
        EXPECT_EQ(Status(), c.expect) << "yaw " << c.yaw;
        core.RemoveObstacle(box);
        Settle();
    }
}

TEST_F(CorridorMesh, ObstacleRemovedBeforeItWasHandedOverCostsNothing) {
    int box = core.AddObstacle({2, 0.5f, 0}, {0.5f, 1, 3}, 0);
    core.RemoveObstacle(box);
    EXPECT_TRUE(core.obstaclesUpToDate());
    EXPECT_EQ(core.UpdateObstacles(4), 0);
    // A non-finite position and a negative half extent are both turned down with id 0, and the
    // count below shows that neither was stored.
    EXPECT_EQ(core.AddObstacle({std::nanf(""), 0, 0}, {1, 1, 1}, 0), 0);
    EXPECT_EQ(core.AddObstacle({0, 0, 0}, {-1, 1, 1}, 0), 0);
    EXPECT_EQ(core.obstacleCount(), 0);
}

TEST(NavMeshCache, BakedMeshIsReusedOnlyForTheSameGeometry) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "cv_nav_cache_test";
    fs::remove_all(dir);
    NavMeshSettings s;
    NavMeshCore first;
    // The flag starts as the opposite of the expected answer, so the check fails if BuildCached
    // leaves it unwritten.
    bool cached = true;
    ASSERT_TRUE(first.BuildCached(CorridorLevel(), s, dir, &cached));
    EXPECT_FALSE(cached);
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    NavMeshCore second;
    ASSERT_TRUE(second.BuildCached(CorridorLevel(), s, dir, &cached));
    EXPECT_TRUE(cached);
    EXPECT_EQ(second.polyCount(), first.polyCount());
    NavMeshPath a, b;
    ASSERT_TRUE(first.CalculatePath(kRoomA, kRoomB, a));
    ASSERT_TRUE(second.CalculatePath(kRoomA, kRoomB, b));
    // Corners are compared exactly, without tolerance: a mesh loaded from the cache must give the
    // same path as the one just built.
    EXPECT_EQ(a.corners, b.corners);

    NavMeshBuildInput moved = CorridorLevel();
    moved.AddBox({10, 0.5f, 0}, {1, 1, 1});
    ASSERT_TRUE(second.BuildCached(moved, s, dir, &cached));
    EXPECT_FALSE(cached) << "other geometry, other key";
    NavMeshSettings wider = s;
    wider.agentRadius = 0.7f;
    EXPECT_NE(NavMeshCore::CacheKey(moved, wider), NavMeshCore::CacheKey(moved, s));

    // A damaged file is rebuilt, not trusted.
    for (auto& e : fs::directory_iterator(dir)) fs::resize_file(e.path(), 40);
    ASSERT_TRUE(second.BuildCached(CorridorLevel(), s, dir, &cached));
    EXPECT_FALSE(cached);
    EXPECT_EQ(second.polyCount(), first.polyCount());
    fs::remove_all(dir);
}

namespace {
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The cache's own checksum (FNV-1a over what follows it), so a test can make a
// file that passes it.
void Reseal(std::string& bytes) {
    // The 8-byte checksum sits at offset 16 and covers everything from offset 24 on. Any edit to
    // that range must therefore come before this call.
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 24; i < bytes.size(); ++i) h = (h ^ uint8_t(bytes[i])) * 0x100000001b3ull;
    std::memcpy(&bytes[16], &h, 8);
}
}  // namespace

// Whatever is wrong with a cache file, the level gets a correct mesh and the
// file is replaced by a good one.
TEST(NavMeshCache, AnUntrustworthyCacheIsDeletedAndRebuilt) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "cv_nav_cache_bad";
    fs::remove_all(dir);
    NavMeshSettings s;
    NavMeshCore good;
    ASSERT_TRUE(good.BuildCached(CorridorLevel(), s, dir));
    // The directory was emptied before the build, so its first entry is the cache file just
    // written.
    const fs::path file = fs::directory_iterator(dir)->path();
    const std::string original = ReadBytes(file);
    ASSERT_GT(original.size(), 64u);

    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    } cases[] = {
        {"a flipped byte", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }},
        {"huge grid dimensions that pass the checksum",
         [](std::string& b) {
             // The two fields lie at offsets 36 and 40, inside the checksummed range, so resealing
             // lets the bad values get past the checksum.
             int32_t huge = 1 << 20;
             std::memcpy(&b[24 + 12], &huge, 4);
             std::memcpy(&b[24 + 16], &huge, 4);
             Reseal(b);
         }},
        {"a tile the tile cache rejects, checksum intact",
         [](std::string& b) {
             // The tile count is at offset 44. Tile records follow from offset 48, each a 4-byte
             // length and then that many bytes.
             int32_t n = 0, first = 0;
             std::memcpy(&n, &b[24 + 20], 4);
             std::memcpy(&first, &b[24 + 24], 4);
             // Appending the length together with the data makes a well-formed extra record, and
             // the raised count makes it part of the file's contents.
             b += b.substr(24 + 24, 4 + size_t(first));  // the first layer twice
             ++n;
             std::memcpy(&b[24 + 20], &n, 4);
             Reseal(b);
         }},
        // Both would send Detour's contour walk into a division by zero.
        {"a layer cut short, checksum intact",
         [](std::string& b) {
             int32_t first = 0;
             std::memcpy(&first, &b[24 + 24], 4);
             // The last 8 bytes of the first layer go, and its stored length drops by 8 to match,
             // so the records after it still line up.
             b.erase(24 + 24 + 4 + size_t(first) - 8, 8);
             first -= 8;
             std::memcpy(&b[24 + 24], &first, 4);
             Reseal(b);
         }},
        {"a cell whose neighbours link to it but it not to them",
         [&s](std::string& b) {
             // The links sit behind the layer's 56-byte header and two grids of one byte per cell.
             // The low four bits of a link byte mark connected neighbours. Clearing them in the
             // first linked cell, with the high bits kept, leaves the neighbours' links pointing
             // one way.
             const size_t cells = size_t(s.tileSize) * size_t(s.tileSize);
             const size_t cons = 24 + 24 + 4 + 56 + 2 * cells;
             size_t i = 0;
             while (i < cells && (b[cons + i] & 0xf) == 0) ++i;
             ASSERT_LT(i, cells);
             b[cons + i] = char(b[cons + i] & 0xf0);
             Reseal(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a new copy of the good bytes, so damage does not add up from case to
        // case.
        std::string bytes = original;
        c.spoil(bytes);
        // The temporary stream closes at the end of this statement, so the spoiled bytes are in
        // the file before BuildCached reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        NavMeshCore core;
        bool cached = true;
        std::string err;
        ASSERT_TRUE(core.BuildCached(CorridorLevel(), s, dir, &cached, &err)) << err;
        EXPECT_FALSE(cached);
        EXPECT_EQ(core.polyCount(), good.polyCount());
        // Comparing whole files also requires the build to be deterministic: the same geometry and
        // settings must give the same bytes.
        EXPECT_TRUE(ReadBytes(file) == original) << "rewritten from the geometry";
    }
    fs::remove_all(dir);
}

TEST(NavMeshBuild, LimitsAndAStopEndALongBuild) {
    NavMeshCore core;
    std::string err;
    NavMeshBuildInput vast;
    // With 12 m tiles, 2,000,000 m is about 166,667 tiles a side, or some 28 billion in all, more
    // than a 32-bit count can hold.
    vast.AddBox({0, -0.5f, 0}, {2e6f, 1, 2e6f});
    EXPECT_FALSE(core.Build(vast, NavMeshSettings{}, &err));
    EXPECT_NE(err.find("navmesh tiles"), std::string::npos) << err;
    NavMeshSettings fine;
    fine.cellSize = 0.001f;
    EXPECT_FALSE(core.Build(CorridorLevel(), fine, &err));

    // The stop request is global and stays set until cleared. Without the clear, the last build
    // here and later tests would be stopped too.
    RequestStop();
    EXPECT_FALSE(core.Build(CorridorLevel(), NavMeshSettings{}, &err));
    ClearStopRequest();
    EXPECT_EQ(err, "stopped");
    EXPECT_TRUE(core.Build(CorridorLevel(), NavMeshSettings{}, &err)) << err;
}

TEST(NavMeshBuild, EmptyOrBadInputIsRefusedWithAReason) {
    NavMeshCore core;
    std::string err;
    EXPECT_FALSE(core.Build(NavMeshBuildInput{}, NavMeshSettings{}, &err));
    EXPECT_FALSE(err.empty());
    NavMeshSettings bad;
    bad.cellSize = 0;
    EXPECT_FALSE(core.Build(CorridorLevel(), bad, &err));
    EXPECT_FALSE(core.ready());
    NavMeshBuildInput walls;  // nothing flat to stand on
    // The triangle lies in the plane x = 0, so it is vertical and offers no ground, although the
    // piece itself is valid geometry.
    walls.AddPiece({{0, 0, 0}, {0, 3, 0}, {0, 3, 5}}, {0, 1, 2});
    EXPECT_FALSE(core.Build(walls, NavMeshSettings{}, &err));
}

TEST(NavMeshBuildInput, PiecesDropBadTrianglesAndKnowWhenTheyAreClosed) {
    NavMeshBuildInput in;
    in.AddBox({0, 0, 0}, {1, 1, 1});
    in.AddQuad(0, 0, 1, 1);
    ASSERT_EQ(in.pieces.size(), 2u);
    EXPECT_TRUE(in.pieces[0].solid);
    EXPECT_FALSE(in.pieces[1].solid);
    EXPECT_FALSE(in.AddPiece({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2})) << "index out of range";
    // The six indices form two triangles. The second uses vertex 3, the NaN one, and is left out,
    // while the piece is still accepted for the first.
    EXPECT_TRUE(
        in.AddPiece({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {std::nanf(""), 0, 0}}, {0, 1, 2, 0, 3, 2}));
    EXPECT_EQ(in.pieces.back().triangleCount, 1) << "the triangle with a NaN corner is dropped";
    // The box gives 12 triangles and the quad 2. The refused piece adds none, and the last piece
    // adds its one good triangle.
    EXPECT_EQ(in.triangleCount(), 12 + 2 + 1);
    uint64_t h = in.Hash();
    // Moving one vertex by a millimetre must already change the hash.
    in.verts[0].x += 0.001f;
    EXPECT_NE(in.Hash(), h);
}

}  // namespace
}  // namespace cv
