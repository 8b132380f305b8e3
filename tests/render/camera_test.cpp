/*
 * Checks the camera's conversions between world, view, viewport and screen against numbers worked
 * out by hand. A fixture sets a 1280 x 720 screen before each test and places cameras in its own
 * world. The first tests go from world to screen and back along rays; later ones change the
 * viewport rectangle, the projection and the render target, which alter the pixel size and aspect
 * that the conversions use. The last two cover adapting the projection to another graphics
 * convention and choosing the main camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

using namespace cv;

namespace {

// tan(30 deg) for a 60-degree vertical field of view, and 1280 x 720.
constexpr float kTan30 = 0.57735027f;
// The shape of the 1280 x 720 screen set by the fixture; the two have to change together.
constexpr float kAspect = 16.0f / 9.0f;

struct CameraFixture : ::testing::Test {
    World world;
    void SetUp() override { Screen::SetResolution(1280, 720); }
    // The object is created in the fixture's world, so the returned pointer is borrowed and must
    // not outlive it. The tag defaults to the one Camera::main looks for.
    Camera* MakeCamera(Vec3 pos, Quat rot = Quat::Identity(), const char* tag = "MainCamera") {
        GameObject* go = world.CreateObject("Camera");
        go->tag = tag;
        go->transform()->SetPositionAndRotation(pos, rot);
        return go->AddComponent<Camera>();
    }
};

// A failure is reported at these lines whichever test called, so the text in what is needed to
// tell the cases apart.
void ExpectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST_F(CameraFixture, WorldToScreenAtAKnownFieldOfView) {
    Camera* cam = MakeCamera({0, 1, -10});
    EXPECT_FLOAT_EQ(cam->aspect(), kAspect);
    struct Case {
        Vec3 world;
        Vec3 screen;
        const char* what;
    };
    // Local point (x, y, d) lands at 640 + 640 x / (d tan30 aspect), 360 + 360 y / (d tan30).
    const Case cases[] = {
        {{0, 1, 0}, {640, 360, 10}, "straight ahead: the centre"},
        {{0, 1 + 10 * kTan30, 0}, {640, 720, 10}, "on the top edge of the view"},
        {{10 * kTan30 * kAspect, 1, 0}, {1280, 360, 10}, "on the right edge"},
        {{1, 3, 0},
         {640 + 640 / (10 * kTan30 * kAspect), 360 + 360 * 2 / (10 * kTan30), 10},
         "up and to the right"},
        {{-2, 1, 10}, {640 - 640 * 2 / (20 * kTan30 * kAspect), 360, 20}, "left, further away"},
    };
    for (const Case& c : cases)
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 2e-3f, c.what);
    EXPECT_LT(cam->WorldToViewportPoint({0, 1, -20}).z, 0) << "behind the camera: negative depth";
    ExpectNear(cam->WorldToViewportPoint({1, 3, 0}),
               {0.5f + 0.5f / (10 * kTan30 * kAspect), 0.5f + 0.5f * 2 / (10 * kTan30), 10}, 1e-5f,
               "viewport");
}

TEST_F(CameraFixture, TurnedCameraKeepsItsRightOnTheRightOfTheScreen) {
    // +90 degrees about Y: forward becomes +X, right becomes -Z.
    Camera* cam = MakeCamera({0, 0, 0}, Quat::Euler(0, 90, 0));
    ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {640, 360, 10}, 2e-3f, "ahead");
    // World z = -2 is 2 units to the right of the turned camera at depth 10: 640 + 1280 / 10.264 =
    // 764.7. A mirrored axis would give 515.3 instead.
    ExpectNear(cam->WorldToScreenPoint({10, 0, -2}),
               {640 + 640 * 2 / (10 * kTan30 * kAspect), 360, 10}, 2e-3f, "to its right");
    // The view space is right-handed and looks down -Z.
    ExpectNear(cam->worldToCameraMatrix().MultiplyPoint3x4({10, 0, -2}), {2, 0, -10}, 1e-5f,
               "view space");
}

TEST_F(CameraFixture, RayThroughTheScreenCentreAndRoundTrips) {
    Camera* cam = MakeCamera({3, 2, 1}, Quat::Euler(30, -40, 0));
    Vec3 fwd = cam->transform()->forward();
    Ray centre = cam->ScreenPointToRay(Vec2{640, 360});
    ExpectNear(centre.direction, fwd, 1e-5f, "along the view axis");
    // Rays begin on the near plane and not at the camera's position, so distances given to
    // GetPoint count from there.
    ExpectNear(centre.origin, Vec3{3, 2, 1} + fwd * cam->nearClipPlane, 1e-5f,
               "from the near plane");

    // A point on the ray through any pixel projects back onto that pixel.
    for (Vec2 px : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{100, 600}, Vec2{900, 50}}) {
        Ray r = cam->ScreenPointToRay(px);
        EXPECT_NEAR(r.direction.Length(), 1.0f, 1e-5f);
        // Two distances on one ray must land on the same pixel, which fails if either its origin
        // or its direction is off.
        for (float d : {1.0f, 25.0f}) {
            Vec3 s = cam->WorldToScreenPoint(r.GetPoint(d));
            EXPECT_NEAR(s.x, px.x, 0.02f) << px.x << "," << px.y << " at " << d;
            EXPECT_NEAR(s.y, px.y, 0.02f) << px.x << "," << px.y << " at " << d;
        }
    }
    // The 12 is the depth along the view axis, the same measure WorldToScreenPoint returns, not
    // the length along the slanted ray.
    Vec3 w = cam->ScreenToWorldPoint({100, 600, 12});
    ExpectNear(cam->WorldToScreenPoint(w), {100, 600, 12}, 0.02f, "screen to world and back");
}

TEST_F(CameraFixture, ShiftedViewportLikeAHurtShake) {
    Camera* cam = MakeCamera({0, 0, 0});
    // Origin (0.02, -0.01), size 1 x 1: the part on screen is x 0.02..1, y 0..0.99.
    cam->rect = Rect(0.02f, -0.01f, 1, 1);
    // The rectangle is cut to the screen: 0.02 * 1280 = 25.6 on the left leaves 1254.4 of the
    // width, and the 0.01 below the bottom edge leaves 0.99 * 720 = 712.8 of the height.
    Rect px = cam->pixelRect();
    EXPECT_FLOAT_EQ(px.x, 25.6f);
    EXPECT_FLOAT_EQ(px.y, 0);
    EXPECT_FLOAT_EQ(px.width, 1254.4f);
    EXPECT_FLOAT_EQ(px.height, 712.8f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1254.4f / 712.8f);
    // The centre of the cut rectangle: 25.6 + 1254.4 / 2 = 652.8 and 712.8 / 2 = 356.4.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {652.8f, 356.4f, 10}, 2e-3f,
               "the centre moves with the viewport");
    ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-6f,
               "viewport points stay relative to the rectangle");
    ExpectNear(cam->ScreenToViewportPoint({25.6f, 0, 3}), {0, 0, 3}, 1e-6f, "rectangle corner");
    ExpectNear(cam->ScreenPointToRay(Vec2{652.8f, 356.4f}).direction, {0, 0, 1}, 1e-5f,
               "the ray through the moved centre still runs ahead");
    // Cutting to the screen happens in the computed pixel rectangle and is not written back to the
    // field.
    EXPECT_FLOAT_EQ(cam->rect.x, 0.02f) << "the rectangle reads back as set";
}

TEST_F(CameraFixture, OrthographicAndTargetTextureSizes) {
    Camera* cam = MakeCamera({0, 10, 0}, Quat::Euler(90, 0, 0));  // looking straight down
    cam->orthographic = true;
    // Half the height of the picture in world units. With a square target the view spans 20 units
    // to each side of the camera.
    cam->orthographicSize = 20;
    cam->targetTexture = std::make_shared<RenderTexture>(1024, 1024, 0, RenderTextureFormat::Depth);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f) << "the texture's shape, not the screen's";
    EXPECT_EQ(cam->pixelWidth(), 1024);
    // Forward is -Y; its up is +Z, so world +Z is the top of the picture.
    ExpectNear(cam->WorldToViewportPoint({20, 0, 20}), {1, 1, 10}, 1e-5f, "corner");
    // 10 of 20 units to the left is half of the 512 pixels from centre to edge, so x is 256. The
    // point is at height 3 under a camera at 10, hence depth 7.
    ExpectNear(cam->WorldToScreenPoint({-10, 3, 0}), {256, 512, 7}, 1e-3f, "depth is height above");
    // Taken at a corner, where a perspective ray would slant outwards; here it runs straight down
    // like the view axis.
    ExpectNear(cam->ViewportPointToRay({0, 0, 0}).direction, {0, -1, 0}, 1e-6f, "parallel rays");
}

TEST_F(CameraFixture, ProjectionForTexturesFollowsTheBackendConvention) {
    Camera* cam = MakeCamera({0, 0, 0});
    Mat4 p = cam->projectionMatrix();
    EXPECT_EQ(GL::GetGPUProjectionMatrix(p, true), p) << "OpenGL: unchanged";

    // Going by the checks below, this convention has depth running from 0 to 1 where OpenGL has -1
    // to 1, and pictures drawn into textures turned upside down.
    GpuConvention d3d{true, true};
    Mat4 screen = GL::ConvertProjection(p, false, d3d);
    Mat4 tex = GL::ConvertProjection(p, true, d3d);
    auto ndc = [](const Mat4& m, Vec3 view) { return m.MultiplyPoint(view); };
    // View space looks down -Z: the near plane at z = -0.3, the far at -1000.
    EXPECT_NEAR(ndc(screen, {0, 0, -cam->nearClipPlane}).z, 0.0f, 1e-5f);
    EXPECT_NEAR(ndc(screen, {0, 0, -cam->farClipPlane}).z, 1.0f, 1e-4f);
    EXPECT_NEAR(ndc(p, {0, 0, -cam->nearClipPlane}).z, -1.0f, 1e-5f);
    Vec3 up{0, 1, -5};
    EXPECT_GT(ndc(screen, up).y, 0) << "no flip on screen";
    // The flip changes the sign of y and keeps its size, so the picture is mirrored without being
    // scaled.
    EXPECT_NEAR(ndc(tex, up).y, -ndc(screen, up).y, 1e-6f) << "flipped into a texture";
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created before the tagged ones, so a lookup that simply took the first camera would return
    // this one and fail.
    Camera* light = MakeCamera({}, Quat::Identity(), "Untagged");
    Camera* first = MakeCamera({});
    Camera* second = MakeCamera({});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Switches off the whole object while the component itself stays enabled; a camera needs both
    // to be on in order to count.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "the untagged light camera never counts";
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // The list goes by being active, not by tag: the untagged camera is in it, and the one on the
    // inactive object is left out.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{light, first}));
}
