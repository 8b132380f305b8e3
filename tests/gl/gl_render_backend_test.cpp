// The GL backend behind a real World and RenderSystem: cameras with viewports
// and masks, material colours, render textures and the shadow map that the
// scene reads through "_GlobalShadowMatrix" and "_GlobalShadowMapTexture".
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "tests/gl/gl_test_util.h"

namespace cvtest {
namespace {

using namespace cv;

// The shadow camera's two caster masks: layers 8, 9, 13 and 20 here, only 8 and 20 in the next.
// The shadow tests put the ground on 8 and the caster on 9, so switching masks drops the caster
// alone.
constexpr int kHlayer = (1 << 8) | (1 << 9) | (1 << 13) | (1 << 20);
constexpr int kLlayer = (1 << 8) | (1 << 20);

// Builds a small scene in a real World whose RenderSystem draws through the GL backend. A test
// places objects with the helpers, calls Frame to step the world and read the picture back, and
// uses ScreenOf to find the pixel where a world point should appear.
class GlBackendTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip or failure in the base SetUp returns only from that function, so the missing
        // device has to be caught here before it is dereferenced.
        if (!device_) return;
        // Gives the cameras the size of the picture, so that ScreenOf and Picture::At speak of the
        // same pixels.
        Screen::SetResolution(kW, kH);
        world_ = std::make_unique<World>();
        auto backend = std::make_unique<GlRenderBackend>(*device_);
        // Taken before the move: the RenderSystem owns the backend from then on, and this pointer
        // is good only while world_ lives.
        backend_ = backend.get();
        world_->AddSystem<RenderSystem>(std::move(backend));
    }
    void TearDown() override {
        // The world goes first, because its backend was built on the base fixture's device.
        world_.reset();
        // Shader globals and render settings are not part of the world; left alone, a shadow map
        // or an ambient colour would carry over into the next test.
        Shader::ClearGlobals();
        RenderSettings::Reset();
        GlTest::TearDown();
    }
    // The box mesh is one unit wide, so scale is its size: scaled by 2 at the origin, its near
    // face lies at z = -1.
    MeshRenderer* Box(const char* name, int layer, Vec3 pos, Vec3 scale, Color c) {
        GameObject* go = world_->CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Box);
        auto* r = go->AddComponent<MeshRenderer>();
        r->color = c;
        return r;
    }
    Camera* MainCamera(Vec3 pos, Quat rot) {
        GameObject* go = world_->CreateObject("Main Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(rot);
        auto* c = go->AddComponent<Camera>();
        // Black, so that a pixel nothing was drawn on reads as zero.
        c->backgroundColor = Color::Black();
        return c;
    }
    // The light shines along the object's forward axis: turned 90 degrees about x, it points
    // straight down.
    void Sun(Quat rot) {
        GameObject* go = world_->CreateObject("Sun");
        go->transform()->SetRotation(rot);
        go->AddComponent<Light>();
    }
    Picture Frame() {
        world_->Step(1.0f / 60);
        return Read();
    }
    Vec2 ScreenOf(const Camera* c, Vec3 world) {
        Vec3 s = c->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    std::unique_ptr<World> world_;
    GlRenderBackend* backend_ = nullptr;
};

TEST_F(GlBackendTest, MaterialAndRendererColoursMultiply) {
    Camera* cam = MainCamera({0, 0, -5}, Quat::Identity());
    Sun(Quat::Euler(0, 180, 0));  // towards the camera: the faces it sees get no direct light
    // Full ambient light leaves the product of the two colours as the result: (1 * 0.5, 0.5 * 1, 1
    // * 0).
    RenderSettings::ambientLight = Color::White();
    MeshRenderer* r = Box("Box", 0, {0, 0, 0}, {2, 2, 2}, {1, 0.5f, 1, 1});
    r->material()->SetColor({0.5f, 1, 0, 1});
    Picture p = Frame();
    Vec2 c = ScreenOf(cam, {0, 0, -1});
    Rgba px = p.At(int(c.x), int(c.y));
    EXPECT_TRUE(Near(px, {128, 128, 0}, 4)) << px;  // ambient only: (0.5, 0.5, 0)
    EXPECT_EQ(backend_->framesRendered(), 1u);
}

TEST_F(GlBackendTest, RenderersOfOneMeshAreOneDrawEachWithItsOwnColour) {
    Camera* cam = MainCamera({0, 0, -12}, Quat::Identity());
    Sun(Quat::Euler(30, 20, 0));
    std::vector<MeshRenderer*> boxes;
    // Six columns and five rows, 1.5 apart, so unit boxes never touch. Box 7 is in column 1, row
    // 1, at (-2.25, -1.5).
    for (int i = 0; i < 30; ++i)
        boxes.push_back(Box("Part", 0, {float(i % 6) * 1.5f - 3.75f, float(i / 6) * 1.5f - 3, 0},
                            {1, 1, 1}, {0.2f, 0.6f, 0.2f, 1}));
    GameObject* ball = world_->CreateObject("Ball");
    ball->transform()->SetPosition({0, 0, 30});
    ball->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Sphere);
    ball->AddComponent<MeshRenderer>();
    const auto& render = *world_->GetSystem<RenderSystem>();
    // That far off, the ball draws in the sphere's coarsest version.
    const int sphere =
        Mesh::Primitive(PrimitiveType::Sphere)->coarser().back().mesh->triangleCount();

    Picture before = Frame();
    RenderStats s = render.lastStats();
    EXPECT_EQ(s.drawCalls, 2u);  // the boxes, the ball
    // Twelve triangles a box make 360, plus the ball's.
    EXPECT_EQ(s.triangles, uint64_t(30 * 12 + sphere));
    EXPECT_EQ(s.culled, 0u);
    EXPECT_GT(s.seconds, 0);

    // A hit flash lights one part for a frame; the others keep their colour.
    boxes[7]->color = Color::Lerp(boxes[7]->color, Color::White(), 0.7f);
    boxes[29]->transform()->SetPosition({100, 0, 0});  // out of view
    Picture after = Frame();
    s = render.lastStats();
    // Neither the new colour nor the culled box splits the draw; the box only takes its 12
    // triangles with it.
    EXPECT_EQ(s.drawCalls, 2u);
    EXPECT_EQ(s.culled, 1u);
    EXPECT_EQ(s.triangles, uint64_t(29 * 12 + sphere));
    auto at = [&](const Picture& p, int i) {
        // The centre of the face towards the camera, half a unit in front of the box's own centre.
        Vec2 c = ScreenOf(cam, boxes[size_t(i)]->transform()->position() + Vec3{0, 0, -0.5f});
        return p.Luma(int(c.x), int(c.y));
    };
    EXPECT_GT(at(after, 7), at(before, 7) + 40);
    // The neighbour's brightness must hold, or the flash colour has reached the wrong instance.
    EXPECT_NEAR(at(after, 8), at(before, 8), 1);
}

TEST_F(GlBackendTest, RoundMeshesDrawCoarserWhenSmallAndLookTheSame) {
    MainCamera({0, 0, -5}, Quat::Identity());
    Sun(Quat::Euler(30, 20, 0));
    RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
    const auto& render = *world_->GetSystem<RenderSystem>();
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const auto shape = Mesh::Primitive(type);
        // The same triangles with no coarser versions: what was drawn before.
        const auto full =
            std::make_shared<Mesh>("full", shape->vertices(), shape->normals(), shape->indices());
        GameObject* go = world_->CreateObject("Part");
        auto* filter = go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->color = {0.8f, 0.5f, 0.3f, 1};
        // Filling half the view, a third, a tenth and a fortieth of its height.
        for (float z : {-2.0f, 0.0f, 5.0f, 30.0f}) {
            const char* n = Mesh::PrimitiveName(type);
            // The camera is at z = -5, so the four distances are 3, 5, 10 and 35.
            go->transform()->SetPosition({0.3f, 0.2f, z});
            go->transform()->SetRotation(Quat::Euler(20, 30, 10));
            filter->mesh = shape;
            const Picture lod = Frame();
            // Read before the next Frame, which replaces the stats with those of the full mesh.
            const uint64_t drawn = render.lastStats().triangles;
            filter->mesh = full;
            const Picture before = Frame();
            EXPECT_LE(drawn, uint64_t(shape->triangleCount())) << n << " at " << z;
            if (z <= -2) {
                EXPECT_EQ(drawn, uint64_t(shape->triangleCount())) << n << " near";
            }
            if (z >= 30) {
                EXPECT_LT(drawn, uint64_t(shape->triangleCount()) / 4) << n << " far";
            }
            // The outline moves by under half a pixel: a few of its pixels turn over.
            int changed = 0;
            // Counts the pixels that differ by more than the tolerance of 24. Only the mesh
            // changed between the two pictures, so each one comes from the coarser version.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) changed += !Near(lod.At(x, y), before.At(x, y), 24);
            EXPECT_LE(changed, 10) << n << " at " << z << ": " << drawn << " triangles";
        }
        // Otherwise the sphere would still be in the capsule's pictures and triangle counts.
        world_->DestroyImmediate(go);
    }
}

TEST_F(GlBackendTest, ViewportShakeAndCullingMask) {
    Camera* cam = MainCamera({0, 0, -5}, Quat::Identity());
    // The right edge would be at 1.25 of the screen's width; what lies beyond the screen is cut
    // off.
    cam->rect = {0.25f, 0, 1, 1};  // pushed right: the left quarter is not drawn into
    cam->backgroundColor = Color::Blue();
    cam->cullingMask = 1 << 3;
    Box("Seen", 3, {0, 0, 0}, {1, 1, 1}, Color::White());
    // Nearer to the camera than the white box, so it would hide it if it were drawn.
    Box("Culled", 4, {0, 0, -2}, {1, 1, 1}, Color::Red());
    Picture p = Frame();
    // Black and not blue: the camera's clear must stay inside its viewport too.
    EXPECT_TRUE(Near(p.At(10, kH / 2), {0, 0, 0})) << p.At(10, kH / 2);
    EXPECT_TRUE(Near(p.At(kW / 4 + 5, 5), {0, 0, 255})) << p.At(kW / 4 + 5, 5);
    // The camera's own picture is 240 wide from x = 80; its centre is at x = 200.
    Rgba centre = p.At(200, kH / 2);
    // Equal red and blue rule out both the red box and the blue background. Black would pass as
    // well, hence the check for brightness after it.
    EXPECT_EQ(centre.r, centre.b) << "the red box on layer 4 is culled: " << centre;
    EXPECT_GT(centre.r, 20);
}

TEST_F(GlBackendTest, ParticlesAreSoftBillboardsOnTheirLayer) {
    Camera* cam = MainCamera({0, 0, -5}, Quat::Identity());
    cam->cullingMask = ~(1 << 4);
    auto emitter = [&](Vec3 at, int layer) {
        GameObject* go = world_->CreateObject("Sparks");
        go->layer = layer;
        go->transform()->SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        // With no automatic start, the three particles emitted below are the only ones.
        ps->playOnAwake = false;
        // Without speed they stay at the emitter, where ScreenOf looks for them. Equal start and
        // end values keep size and colour the same at any age.
        ps->startSpeed = 0;
        ps->startSize = ps->endSize = 1;
        ps->startColor = ps->endColor = Color::Green();
        ps->Emit(3);
        return ps;
    };
    emitter({-1, 0, 0}, 0);
    emitter({1, 0, 0}, 4);  // a layer the camera leaves out
    Picture p = Frame();
    Vec2 seen = ScreenOf(cam, {-1, 0, 0}), culled = ScreenOf(cam, {1, 0, 0});
    EXPECT_GT(p.At(int(seen.x), int(seen.y)).g, 200) << p.At(int(seen.x), int(seen.y));
    EXPECT_EQ(p.At(int(culled.x), int(culled.y)).g, 0);
}

// Adds a second camera that looks straight down and draws the casters into a depth texture, which
// the main camera's shaders then read through the global matrix and texture. Tests change the
// caster or the mask and measure the effect with ShadowRatio.
class GlShadowTest : public GlBackendTest {
  protected:
    void SetUp() override {
        GlBackendTest::SetUp();
        if (!device_) return;
        main_ = MainCamera({0, 7, -9}, Quat::Euler(35, 0, 0));
        Sun(Quat::Euler(90, 0, 0));  // straight down
        // The top of the ground is at y = 0, the height at which ShadowRatio samples.
        Box("Ground", 8, {0, -0.1f, 0}, {20, 0.2f, 20}, Color::White());
        caster_ = Box("Monster", 9, {0, 3, 0}, {2, 1, 2}, Color::Red());

        GameObject* lc = world_->CreateObject("LightCamera");
        lc->transform()->SetPosition({0, 20, 0});
        lc->transform()->SetRotation(Quat::Euler(90, 0, 0));
        light_ = lc->AddComponent<Camera>();
        light_->orthographic = true;
        // Half the height of the view, so the square map covers the whole 20 by 20 ground at about
        // 51 texels a unit.
        light_->orthographicSize = 10;
        light_->nearClipPlane = 1;
        // From y = 20, the range 1 to 40 reaches from y = 19 down to -20, which holds both caster
        // and ground.
        light_->farClipPlane = 40;
        light_->depth = 5;  // after the main camera: the backend still draws it first
        light_->cullingMask = kHlayer;
        light_->targetTexture =
            std::make_shared<RenderTexture>(1024, 1024, 0, RenderTextureFormat::Depth);
        light_->SetReplacementShader(Shader::Find("Cindervault/ShadowCaster"), "");
        // Takes a world point into the light's view first, then into its projection. It is worked
        // out once, so moving the light camera later would need it set again.
        Shader::SetGlobalMatrix("_GlobalShadowMatrix",
                                GL::GetGPUProjectionMatrix(light_->projectionMatrix(), true) *
                                    light_->worldToCameraMatrix());
        Shader::SetGlobalTexture("_GlobalShadowMapTexture", light_->targetTexture);
    }
    // Ground brightness under the caster over that of open ground.
    float ShadowRatio() {
        // The result is about 1 without a shadow and falls as the ground under the caster darkens.
        // The caster spans x and z from -1 to 1, so x = 5 is clear of its shadow. It does not hide
        // the origin either: the line of sight from (0, 7, -9) passes its heights, 3.5 to 2.5,
        // between z = -4.5 and -3.2.
        Picture p = Frame();
        Vec2 under = ScreenOf(main_, {0, 0, 0}), open = ScreenOf(main_, {5, 0, 0});
        return p.Luma(int(under.x), int(under.y)) / p.Luma(int(open.x), int(open.y));
    }
    Camera* main_ = nullptr;
    Camera* light_ = nullptr;
    MeshRenderer* caster_ = nullptr;
};

TEST_F(GlShadowTest, TheMapDarkensTheGroundUnderACaster) {
    EXPECT_LT(ShadowRatio(), 0.7f);
    // Asked for after ShadowRatio has drawn a frame, so the backend has met the texture by then.
    const GlTarget* map = backend_->TargetOf(*light_->targetTexture);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width(), 1024);
    EXPECT_EQ(map->kind(), GlTarget::Kind::Depth);
}

TEST_F(GlShadowTest, TheReducedCasterSetDropsALayer) {
    light_->cullingMask = kLlayer;  // layer 9 no longer casts
    EXPECT_GT(ShadowRatio(), 0.95f);
    // The shadow coming back shows that the map is drawn anew each frame and follows the mask.
    light_->cullingMask = kHlayer;
    EXPECT_LT(ShadowRatio(), 0.7f);
}

TEST_F(GlShadowTest, AnOpenSurfaceTurnedAwayFromTheLightStillCasts) {
    // Back faces are left out of the map for closed meshes only: a plane shows
    // the light its back and must keep it.
    caster_->gameObject()->GetComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Plane);
    // Half a turn about x puts the plane's upper side underneath, so the light above sees its
    // back.
    caster_->transform()->SetRotation(Quat::Euler(180, 0, 0));
    caster_->transform()->SetLocalScale({2, 1, 2});
    EXPECT_LT(ShadowRatio(), 0.7f);
}

TEST_F(GlShadowTest, NonCastersAndNonReceiversAreLeftOut) {
    caster_->castShadows = false;
    EXPECT_GT(ShadowRatio(), 0.95f);
    // Put back, so that the second half has a shadow for the ground to refuse.
    caster_->castShadows = true;
    // Roots are taken in order of creation: main camera, sun, ground. An object added earlier in
    // SetUp would shift this index.
    Renderer* ground = world_->Roots()[2]->GetComponent<MeshRenderer>();
    ground->receiveShadows = false;
    EXPECT_GT(ShadowRatio(), 0.95f);
}

}  // namespace
}  // namespace cvtest
