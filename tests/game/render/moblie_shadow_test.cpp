// The light camera's shadow map: its target and caster shader, the matrix the scene shaders
// read, and the caster layers following the measured frame rate.

#include "game/render/moblie_shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "tests/game/render/render_world.h"

namespace game::test {
namespace {

constexpr float kSlow = 0.05f;        // 20 frames per second
// One sixty-fourth of a second is exact in binary, so adding up many such frames brings no
// rounding error.
constexpr float kSmooth = 0.015625f;  // 64 frames per second

// The three pointers refer to objects owned by the current world. NewWorld destroys those objects,
// so a test calls it first and then MakeLight again before using the pointers.
class ShadowTest : public RenderWorld {
  protected:
    cv::GameObject* light = nullptr;
    cv::Camera* cam = nullptr;
    MoblieShadow* shadow = nullptr;

    // The light rig as a level holds it; nothing has started until the first frame.
    void MakeLight(int mask = kFullCasters, bool orthographic = true) {
        light = world->CreateObject("Shadow Camera");
        light->transform()->SetPosition({19, 46, -33});
        light->transform()->SetEulerAngles({50, -30, 0});
        cam = light->AddComponent<cv::Camera>();
        cam->orthographic = orthographic;
        cam->orthographicSize = 40;
        cam->nearClipPlane = 1;
        cam->farClipPlane = 110;
        cam->cullingMask = mask;
        shadow = light->AddComponent<MoblieShadow>();
        shadow->shadowShader = "ShadowDepth";
    }

    // The result points into the render system's last frame, so fetch it again after each Step. It
    // is null when the camera drew no pass in that frame.
    static const cv::CameraPass* PassOf(const cv::RenderSystem& rs, const cv::Camera* c) {
        for (const cv::CameraPass& p : rs.lastFrame().passes)
            if (p.camera == c) return &p;
        return nullptr;
    }
};

void ExpectNear(const cv::Mat4& a, const cv::Mat4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.at(r, c), b.at(r, c), 1e-4f) << r << "," << c;
}

// Runs once with a backend that accepts depth targets and once with one that refuses them, where
// the map must fall back to ARGB32. A single Step is enough for the component to start and the
// first pass to be drawn.
TEST_F(ShadowTest, TheLightCameraDrawsTheCastersIntoASquareMapWithTheCasterShader) {
    struct Case {
        bool depthTargets;
        cv::RenderTextureFormat format;
    };
    for (const Case& c : {Case{true, cv::RenderTextureFormat::Depth},
                          Case{false, cv::RenderTextureFormat::ARGB32}}) {
        SCOPED_TRACE(c.depthTargets ? "depth targets" : "colour targets only");
        cv::RenderSystem& rs = NewWorld({}, c.depthTargets);
        MakeLight();
        world->Step(0.02f);

        ASSERT_TRUE(cam->targetTexture);
        const cv::RenderTexture& map = *cam->targetTexture;
        EXPECT_EQ(map.width(), 1024);
        EXPECT_EQ(map.height(), 1024);
        EXPECT_EQ(map.depth(), 0);
        EXPECT_EQ(map.format(), c.format);
        EXPECT_FALSE(map.useMipMap());
        EXPECT_EQ(map.anisoLevel(), 0);
        EXPECT_EQ(map.filterMode(), cv::FilterMode::Bilinear);
        EXPECT_EQ(map.wrapMode(), cv::TextureWrapMode::Clamp);
        EXPECT_EQ(cam->replacementShader(), cv::Shader::Find("ShadowDepth"));
        EXPECT_EQ(cam->replacementTag(), "");
        EXPECT_EQ(MoblieShadow::ShadowCamera.get(), cam);

        // What the backend is handed: the pass into the map, drawn with the caster shader,
        // and the same map as the global the scene shaders sample.
        const cv::CameraPass* pass = PassOf(rs, cam);
        ASSERT_NE(pass, nullptr);
        // Compares addresses: the pass must draw into the camera's own texture object, not into
        // another of the same size.
        EXPECT_EQ(pass->target, cam->targetTexture.get());
        EXPECT_EQ(pass->replacement, cv::Shader::Find("ShadowDepth"));
        EXPECT_EQ(pass->cullingMask, static_cast<uint32_t>(kFullCasters));
        EXPECT_EQ(cv::Shader::GetGlobalTexture("_GlobalShadowMapTexture"), cam->targetTexture);
    }
}

TEST_F(ShadowTest, TheShadowCameraIsTheFirstCameraOnTheObjectOrBelowIt) {
    for (bool ownCamera : {false, true}) {
        SCOPED_TRACE(ownCamera ? "own camera and one below" : "only one below");
        NewWorld();
        light = world->CreateObject("Shadow Camera");
        // The lower camera is added before the object's own, so the own camera cannot win merely
        // by being older.
        auto* below = world->CreateObject("Lens", light->transform())->AddComponent<cv::Camera>();
        below->cullingMask = kFullCasters;
        cv::Camera* own = ownCamera ? light->AddComponent<cv::Camera>() : nullptr;
        light->AddComponent<MoblieShadow>();
        world->Step(kSlow);

        cv::Camera* expected = ownCamera ? own : below;
        EXPECT_EQ(MoblieShadow::ShadowCamera.get(), expected);
        EXPECT_FALSE(below->targetTexture) << "only the object's own camera draws the map";
        if (own) {
            EXPECT_TRUE(own->targetTexture);
        }
        // The global texture is set in both cases, even when there is no own camera to draw into
        // it.
        EXPECT_TRUE(cv::Shader::GetGlobalTexture("_GlobalShadowMapTexture"));
        // Without a camera of its own the one below still sheds casters when slow.
        Run(Steady(kSlow, 1.5));
        // 1.5 slow seconds outlast the one-second wait before the first check. With an own camera
        // present, the lower one is not the shadow camera and keeps its full mask.
        EXPECT_EQ(below->cullingMask, ownCamera ? kFullCasters : kReducedCasters);
    }
}

// The shader must sample the map with the very transform the map was drawn with.
TEST_F(ShadowTest, TheGlobalMatrixIsTheLightsViewProjectionAsTheBackendDrawsTheMap) {
    struct Case {
        const char* name;
        cv::GpuConvention conv;
        bool orthographic;
    };
    const Case cases[] = {
        {"OpenGL, orthographic", {}, true},
        {"OpenGL, perspective", {}, false},
        {"depth 0..1 and flipped targets, orthographic", {true, true}, true},
        {"depth 0..1 and flipped targets, perspective", {true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cv::RenderSystem& rs = NewWorld(c.conv);
        MakeLight(kFullCasters, c.orthographic);
        world->Step(0.02f);

        const cv::Mat4 global = cv::Shader::GetGlobalMatrix("_GlobalShadowMatrix");
        ExpectNear(shadow->matVP, global);
        const cv::CameraPass* pass = PassOf(rs, cam);
        ASSERT_NE(pass, nullptr);
        // Vectors are multiplied on the right, so the view is applied first and the projection
        // second; the order cannot be swapped.
        ExpectNear(global, pass->projection * pass->view);

        // A point a quarter of the map right of and below its centre lands there, upside
        // down when the backend flips pictures drawn into textures; no bias remaps it to 0..1.
        const cv::Vec3 p = cam->ViewportToWorldPoint({0.75f, 0.25f, 30});
        // Viewport 0..1 maps to clip -1..1: 0.75 gives 2 * 0.75 - 1 = 0.5, and 0.25 gives -0.5, or
        // 0.5 when flipped. A matrix with a bias to 0..1 would give 0.75 for x instead. The point
        // lies 30 in front of the camera, between the planes at 1 and 110. Dividing by w matters
        // for the perspective cases.
        const cv::Vec4 clip = global * cv::Vec4(p, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, 0.5f, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w, c.conv.flipYInTextures ? 0.5f : -0.5f, 1e-3f);
        const float z = clip.z / clip.w;
        EXPECT_GT(z, c.conv.depthZeroToOne ? 0.0f : -1.0f);
        EXPECT_LT(z, 1.0f);

        // It follows the light every frame.
        light->transform()->SetPosition({-5, 40, 10});
        world->Step(0.02f);
        const cv::Mat4 moved = cv::Shader::GetGlobalMatrix("_GlobalShadowMatrix");
        pass = PassOf(rs, cam);
        ASSERT_NE(pass, nullptr);
        ExpectNear(moved, pass->projection * pass->view);
        // Guards against a matrix that never changes. The light moved without turning, so the
        // difference shows in the translation column.
        EXPECT_GT(std::fabs(moved.at(0, 3) - global.at(0, 3)) +
                      std::fabs(moved.at(1, 3) - global.at(1, 3)),
                  1e-3f);
    }
}

TEST_F(ShadowTest, TheCasterLayersDropBelowThirtyFramesPerSecondAndReturnAtThirtyOrMore) {
    struct Phase {
        std::vector<float> frames;
        int mask;         // at the end of the phase
        bool throughout;  // and after every frame of it
    };
    struct Case {
        const char* name;
        int startMask;
        std::vector<Phase> phases;
    };
    // kAll has every bit set, and kOther lacks layers 13 and 20 of the full set. Neither equals
    // kFullCasters, and both must stay unchanged however slow the frames are.
    const int kAll = -1, kOther = (1 << 8) | (1 << 9);
    // The phases of a case share one world and one clock, so their times add up. In "slow, then
    // smooth again" checks fall at about 1, 6 and 11 s. The slow phases end at 8 s and the smooth
    // one at 11 s, so the casters return within the next 0.375 s, which is 24 frames.
    const std::vector<Case> cases = {
        {"smooth from the start", kFullCasters, {{Steady(kSmooth, 12), kFullCasters, true}}},
        {"exactly 30 from the start", kFullCasters, {{Exactly30(12), kFullCasters, true}}},
        {"slow, then smooth again",
         kFullCasters,
         {{Steady(kSlow, 1.0), kFullCasters, true},  // the first check waits a second
          {Steady(kSlow, 2.0), kReducedCasters, false},
          {Steady(kSlow, 5.0), kReducedCasters, true},    // re-checked at 6 s, still slow
          {Steady(kSmooth, 3.0), kReducedCasters, true},  // smooth from 8 s; next check at 11 s
          {Steady(kSmooth, 0.375), kFullCasters, false},
          {Steady(kSmooth, 12), kFullCasters, true}}},
        {"slow, then exactly 30",
         kFullCasters,
         {{Steady(kSlow, 3.0), kReducedCasters, false},
          {Exactly30(3), kReducedCasters, true},  // the re-check comes at 6 s
          {Exactly30(1), kFullCasters, false},
          {Exactly30(12), kFullCasters, true}}},
        {"everything drawn: never degraded", kAll, {{Steady(kSlow, 12), kAll, true}}},
        {"another set: never degraded", kOther, {{Steady(kSlow, 12), kOther, true}}},
        {"reduced by the data: stays so",
         kReducedCasters,
         {{Steady(kSlow, 6), kReducedCasters, true}, {Steady(kSmooth, 12), kReducedCasters, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        MakeLight(c.startMask);
        for (size_t i = 0; i < c.phases.size(); ++i) {
            SCOPED_TRACE("phase " + std::to_string(i) + " from " +
                         std::to_string(cv::Time::realtimeSinceStartup()) + " s");
            const Phase& ph = c.phases[i];
            // Counts bad frames and reports them once per phase; a check in every frame could
            // print 768 failures for 12 smooth seconds.
            int wrongFrames = 0;
            for (float dt : ph.frames) {
                world->Step(dt);
                // When throughout is false the mask may change at any point in the phase, and the
                // end value alone is checked.
                if (ph.throughout && cam->cullingMask != ph.mask) ++wrongFrames;
            }
            EXPECT_EQ(cam->cullingMask, ph.mask);
            EXPECT_EQ(wrongFrames, 0);
        }
    }
}

TEST_F(ShadowTest, APausedGameKeepsMeasuringInRealTimeAndHoldsItsCasters) {
    NewWorld();
    MakeLight();
    Run(Steady(kSmooth, 2));
    // The rate is one over the frame time: 1 / 0.015625 = 64 here and 1 / 0.05 = 20 below.
    EXPECT_NEAR(shadow->fps(), 64, 1e-3);
    cv::Time::SetTimeScale(0);
    Run(Steady(kSlow, 3));
    EXPECT_NEAR(shadow->fps(), 20, 1e-3);
    EXPECT_EQ(cam->cullingMask, kFullCasters) << "the checks wait in game time";
    cv::Time::SetTimeScale(1);
    // 1.1 s of running game time outlasts the one-second wait of a check, which then reads the
    // slow rate.
    Run(Steady(kSlow, 1.1));
    EXPECT_EQ(cam->cullingMask, kReducedCasters);
}

TEST_F(ShadowTest, LosingTheCameraOrTheObjectWithChecksPendingIsHarmless) {
    NewWorld();
    MakeLight();
    Run(Steady(kSlow, 1.5));  // dropped; 5-second re-checks are waiting
    ASSERT_EQ(cam->cullingMask, kReducedCasters);
    // Proves that checks really are pending; otherwise the zero count further down would show
    // nothing.
    ASSERT_GT(world->RoutineCount(), 0u);
    const cv::Mat4 last = cv::Shader::GetGlobalMatrix("_GlobalShadowMatrix");
    // Removes the camera alone, so the object and its shadow component live on. The 6 s that
    // follow outlast the five-second waits, and the global matrix must keep its last value.
    world->Destroy(cam);
    Run(Steady(kSlow, 6));
    EXPECT_FALSE(MoblieShadow::ShadowCamera);
    EXPECT_EQ(world->RoutineCount(), 0u) << "the re-checks found no camera and ended";
    ExpectNear(cv::Shader::GetGlobalMatrix("_GlobalShadowMatrix"), last);

    NewWorld();
    MakeLight();
    Run(Steady(kSlow, 0.5));  // a check waits from every frame so far
    ASSERT_GT(world->RoutineCount(), 0u);
    // Now the whole object goes. At 0.5 s no one-second wait has run out, so the checks are cut
    // off during their first wait.
    world->Destroy(light);
    Run(Steady(kSlow, 2));
    EXPECT_EQ(world->RoutineCount(), 0u);
    EXPECT_FALSE(MoblieShadow::ShadowCamera);
    EXPECT_FALSE(cv::Shader::GetGlobalTexture("_GlobalShadowMapTexture"))
        << "the next scene samples no map that nobody draws";
}

}  // namespace
}  // namespace game::test
