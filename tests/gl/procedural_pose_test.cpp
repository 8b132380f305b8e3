// Render-only motion from animator states.
#include "engine/render/gl/procedural_pose.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "tests/gl/gl_test_util.h"

namespace cvtest {
namespace {

using namespace cv;

TEST(ProceduralPose, StateNamesPickTheMotion) {
    struct Case {
        const char* name;
        PoseMotion motion;
    };
    // The keyword counts wherever it stands in the name, with a prefix, suffix or number around
    // it. The spelling "Idel" has to work as idle too, and names without a keyword, or empty ones,
    // give None.
    const Case cases[] = {{"Walk", PoseMotion::Walk},        {"RunBlend", PoseMotion::Walk},
                          {"Attack3", PoseMotion::Attack},   {"Dead 2", PoseMotion::Dead},
                          {"HurtNum", PoseMotion::Hurt},     {"PistolFire", PoseMotion::Fire},
                          {"UI_Reload", PoseMotion::Reload}, {"Idel", PoseMotion::Idle},
                          {"Entry", PoseMotion::None},       {"", PoseMotion::None}};
    for (const Case& c : cases) EXPECT_EQ(PoseMotionOf(c.name), c.motion) << c.name;
}

TEST(ProceduralPose, MotionsMoveTheBodyTheirWay) {
    // Sends a point through the pose matrix. The origin, at the feet, shows only the shift; a
    // point higher up shows the tilt as well.
    auto moved = [](std::vector<PoseLayer> l, Vec3 p) { return PoseFor(l).MultiplyPoint3x4(p); };
    Vec3 top{0, 2, 0};
    EXPECT_NEAR(moved({{"Walk", 0.25f}}, {}).y, 0.08f, 1e-5) << "a step's height";
    EXPECT_NEAR(moved({{"Walk", 0.5f}}, {}).y, 0, 1e-5) << "feet down between steps";
    EXPECT_NEAR(moved({{"Attack", 0.5f}}, {}).z, 0.35f, 1e-5) << "lunge forward";
    EXPECT_GT(moved({{"Attack", 0.5f}}, top).z, 0.35f) << "leaning into it";
    // A full quarter turn about the feet would take (0, 2, 0) to (0, 0, -2); the limits below
    // allow a little less.
    Vec3 fallen = moved({{"Dead", 1}}, top);
    EXPECT_LT(fallen.z, -1.8f) << "toppled backwards";
    EXPECT_LT(fallen.y, 0.2f);
    EXPECT_LT(moved({{"Fire", 0}}, {}).z, 0) << "kicks back";
    // Compared exactly: a state without a motion must leave the body's matrix as it was.
    EXPECT_EQ(PoseFor({{"Entry", 0.3f}}), Mat4::Identity());
    // Layers above the base add their motion by weight; the base always counts.
    float full = moved({{"Idle", 0}, {"Hurt", 0.5f, 1}}, top).z;
    float half = moved({{"Idle", 0}, {"Hurt", 0.5f, 0.5f}}, top).z;
    EXPECT_LT(full, -0.3f);
    // Half the weight leans the body 5 degrees back, which moves a point 2 units up by 2 *
    // sin(-5°), about -0.17.
    EXPECT_NEAR(half, 2 * std::sin(-5 * kDeg2Rad), 1e-4);
    EXPECT_EQ(PoseFor({{"Idle", 0}, {"Hurt", 0.5f, 0}}), Mat4::Identity());
}

// gtest does not allow TEST and TEST_F in one suite, and the tests above need no window.
class GlPoseTest : public GlTest {};

TEST_F(GlPoseTest, AnimatedBodiesAreDrawnInTheirPoseOnly) {
    Screen::SetResolution(kW, kH);
    // Being local, the world and its backend are destroyed before TearDown frees device_.
    World world;
    world.AddSystem<RenderSystem>(std::make_unique<GlRenderBackend>(*device_));
    GameObject* cam = world.CreateObject("Camera");
    cam->transform()->SetPosition({-8, 1.5f, 0});
    cam->transform()->SetRotation(Quat::Euler(0, 90, 0));  // looking along +X at its side
    cam->AddComponent<Camera>()->backgroundColor = Color::Black();
    GameObject* monster = world.CreateObject("Monster");
    auto* anim = monster->AddComponent<Animator>();
    anim->SetController(
        AnimatorController::FromJson(Json::parse(R"({"layers": [{"name": "Base", "states": [
            {"name": "Walk", "length": 1}, {"name": "Dead", "length": 1, "loop": false}]}]})"),
                                     LoadContext("Animators/Test.json")));
    GameObject* body = world.CreateObject("Body", monster->transform());
    // The animator sits on the parent at ground level and the mesh on this child. Centre 1.5 and
    // height 3 make the body span y 0 to 3, so it topples about its feet, not its middle.
    body->transform()->SetLocalPosition({0, 1.5f, 0});
    body->transform()->SetLocalScale({1, 3, 1});
    body->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Box);
    body->AddComponent<MeshRenderer>();

    const Camera* c = cam->GetComponent<Camera>();
    // Steps first, so that a state just set by Play is drawn, then reads the pixel where the world
    // point lands. The background is black, so red above 20 means the body covers it.
    auto lit = [&](Vec3 at) {
        world.Step(0.02f);
        Vec3 s = c->WorldToScreenPoint(at);
        return Read().At(int(s.x), int(s.y)).r > 20;
    };
    EXPECT_TRUE(lit({0, 2.7f, 0})) << "standing: the top of the body";
    // Starts the state at its end. It does not loop, so the steps that follow keep the body down.
    anim->Play("Dead", 0, 1);
    EXPECT_FALSE(lit({0, 2.7f, 0})) << "fallen: nothing up there";
    EXPECT_TRUE(lit({0, 0.3f, -2})) << "it lies behind where it stood";
    EXPECT_EQ(body->transform()->position(), (Vec3{0, 1.5f, 0})) << "the game's pose is untouched";
}

}  // namespace
}  // namespace cvtest
