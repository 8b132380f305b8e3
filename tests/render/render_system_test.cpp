/*
 * Builds small worlds, steps them and reads back the frame the render system recorded: which
 * cameras got a pass, in what order, and what each pass carries. The fixture owns the world and
 * its render system; a test adds cameras, boxes or lines, calls Step, and only then looks at
 * lastFrame(). Other tests need no world: they feed JSON to the static RenderSettings, or check
 * the shape, winding and coarser versions of the built-in meshes. RenderSettings outlives a test,
 * so those that change it put the defaults back.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"

using namespace cv;

namespace {
struct RenderFixture : ::testing::Test {
    World world;
    // A reference to a system the world owns, so world has to be declared, and thus constructed,
    // before it.
    RenderSystem& render = world.AddSystem<RenderSystem>();
    void SetUp() override { Screen::SetResolution(1280, 720); }
    // Fog and ambient light are static and would leak into the next test. TearDown runs even after
    // a failed ASSERT, which a reset at the end of a test body would not.
    void TearDown() override { RenderSettings::Reset(); }
    // Bit n of mask stands for layer n, so 1 << 8 lets in layer 8 alone and -1, with every bit
    // set, lets in all 32.
    Camera* MakeCamera(const char* name, int mask, float depth) {
        auto* c = world.CreateObject(name)->AddComponent<Camera>();
        c->cullingMask = mask;
        c->depth = depth;
        return c;
    }
    // Returns the renderer rather than the object, so a test can switch it off while the mesh
    // stays on its MeshFilter.
    MeshRenderer* MakeBox(const char* name, int layer) {
        GameObject* go = world.CreateObject(name);
        go->layer = layer;
        go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Box);
        return go->AddComponent<MeshRenderer>();
    }
};
}  // namespace

TEST_F(RenderFixture, PassesByDepthEachDrawingOnlyTheLayersOfItsMask) {
    Camera* main = MakeCamera("Main", -1, 0);
    // Nothing stands on layers 13 and 20, so their bits must add no draws. Depth -1 puts this
    // camera ahead of the main one at 0, although it was created second.
    Camera* shadow = MakeCamera("Shadow", (1 << 8) | (1 << 9) | (1 << 13) | (1 << 20), -1);
    MakeBox("Ground", 8);
    MakeBox("Monster", 9);
    MakeBox("Hud", 5);
    // Layer 31 is the sign bit of the int mask, the one a signed comparison or shift would get
    // wrong.
    MakeBox("Prop", 31);
    MeshRenderer* hidden = MakeBox("Hidden", 9);
    // It shares layer 9 with the monster, so if a disabled renderer were drawn the lists below
    // would show a second 9.
    hidden->SetEnabled(false);
    world.Step(0.02f);

    // Kept as a reference on purpose: after the second Step the same f shows the new frame.
    const RenderFrame& f = render.lastFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].camera, shadow) << "lower depth draws first";
    EXPECT_EQ(f.passes[1].camera, main);
    // Reduces a pass to the layers of its draws in draw order, which here is the order the boxes
    // were created in.
    auto layers = [](const CameraPass& p) {
        std::vector<int> l;
        for (const DrawItem& d : p.draws) l.push_back(d.layer);
        return l;
    };
    EXPECT_EQ(layers(f.passes[0]), (std::vector<int>{8, 9}));
    EXPECT_EQ(layers(f.passes[1]), (std::vector<int>{8, 9, 5, 31})) << "-1 draws all 32 layers";
    // One Step renders one frame, however many passes it has. The cast relies on the null backend
    // being the one in use when the test sets no other.
    EXPECT_EQ(static_cast<NullRenderBackend&>(render.backend()).framesRendered(), 1u);

    // Without bit 9 the monster drops out too. The inactive main camera yields no pass at all, not
    // an empty one, so one pass is left.
    shadow->cullingMask = (1 << 8) | (1 << 20);  // the reduced caster set
    main->gameObject()->SetActive(false);
    world.Step(0.02f);
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_EQ(layers(f.passes[0]), (std::vector<int>{8}));
}

TEST_F(RenderFixture, PassCarriesMatricesTargetReplacementFogAndGlobals) {
    Camera* cam = MakeCamera("LightCamera", -1, 0);
    cam->transform()->SetPosition({0, 20, 0});
    // The size differs from the 1280 x 720 screen, so the pixelRect check below shows that the
    // rectangle comes from the target.
    cam->targetTexture = std::make_shared<RenderTexture>(1024, 1024, 0, RenderTextureFormat::Depth);
    cam->SetReplacementShader(Shader::Find("Cindervault/ShadowCaster"), "");
    RenderSettings::ApplySceneSettings(Json::parse(R"({"fog": {"start": 20, "end": 60}})"),
                                       LoadContext("scenes/Level02.json", "/settings"));
    world.Step(0.02f);

    const CameraPass& p = render.lastFrame().passes.at(0);
    EXPECT_EQ(p.target, cam->targetTexture.get());
    EXPECT_EQ(p.pixelRect, Rect(0, 0, 1024, 1024));
    EXPECT_EQ(p.view, cam->worldToCameraMatrix());
    // The pass holds the converted projection, not the camera's own matrix; the flag is true here,
    // where the camera draws into a texture.
    EXPECT_EQ(p.projection, GL::GetGPUProjectionMatrix(cam->projectionMatrix(), true));
    EXPECT_EQ(p.replacement->name(), "Cindervault/ShadowCaster");
    EXPECT_TRUE(render.lastFrame().fog.on);
    EXPECT_EQ(render.lastFrame().fog.end, 60.0f);
    // Compares addresses: the frame points at the shared globals and holds no copy of them.
    EXPECT_EQ(render.lastFrame().globals, &Shader::globals());

    // Distance 40 lies halfway between start 20 and end 60: (60 - 40) / (60 - 20) = 0.5.
    EXPECT_FLOAT_EQ(RenderSettings::FogAmount(40), 0.5f);
    // Calls the unload hook on the systems directly; the render system's answer to it is what
    // clears the static fog.
    world.ForEachSystem([](WorldSystem& sys) { sys.OnSceneUnload(); });
    EXPECT_FALSE(RenderSettings::fog) << "the next scene starts from the defaults";
}

TEST(RenderSettings, SceneSettingsSetFogAndAmbientAndRejectBadSections) {
    RenderSettings::Reset();
    // The "physics" section is passed over without an error, as the settings object holds sections
    // for other readers as well.
    RenderSettings::ApplySceneSettings(
        Json::parse(R"({"physics": {"gravity": -9.81}, "ambient": [0.3, 0.3, 0.35],
                        "fog": {"color": [0.55, 0.6, 0.7], "start": 20, "end": 120}})"),
        LoadContext("scenes/Demo.json", "/settings"));
    // The JSON has no "enabled" key: a fog section being there is enough to turn fog on, and only
    // an explicit false, as below, turns it off.
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogEndDistance, 120.0f);
    EXPECT_EQ(RenderSettings::fogColor, Color(0.55f, 0.6f, 0.7f));
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.3f, 0.3f, 0.35f));
    RenderSettings::ApplySceneSettings(Json::parse(R"({"fog": {"enabled": false}})"),
                                       LoadContext("scenes/Demo.json", "/settings"));
    EXPECT_FALSE(RenderSettings::fog);

    // Each bad section with the pointer the error must carry: the context's "/settings" followed
    // by the path to the culprit. For a start of 50 and an end of 10 the blame falls on end, and
    // an unknown key inside fog is an error, unlike an unknown section.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"fog": {"end": "far"}})", "/settings/fog/end"},
        {R"({"fog": {"start": 50, "end": 10}})", "/settings/fog/end"},
        {R"({"fog": {"density": 0.1}})", "/settings/fog/density"},
        {R"({"fog": true})", "/settings/fog"},
        {R"({"ambient": "dark"})", "/settings/ambient"},
    };
    for (auto [json, pointer] : bad) {
        try {
            RenderSettings::ApplySceneSettings(Json::parse(json),
                                               LoadContext("scenes/Demo.json", "/settings"));
            ADD_FAILURE() << "accepted " << json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.pointer(), pointer) << json << ": " << e.what();
        }
    }
    // This test does not use the fixture, so no TearDown resets the settings for it.
    RenderSettings::Reset();
}

TEST_F(RenderFixture, LineRendererPointsInLocalOrWorldSpace) {
    MakeCamera("Main", -1, 0);
    GameObject* go = world.CreateObject("ThrowLine");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetRotation(Quat::Euler(0, 90, 0));
    auto* line = go->AddComponent<LineRenderer>();
    // Makes indices 0 to 2 valid. Point 0 is never set and so reads as the origin, the same value
    // an index outside gives.
    line->SetPositionCount(3);
    line->SetPosition(1, {0, 1, 2});
    line->SetPosition(2, {0, 0, 4});
    line->SetPosition(3, {9, 9, 9});  // outside: ignored
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(0), Vec3());
    EXPECT_EQ(line->GetPosition(5), Vec3()) << "outside reads as the origin";

    world.Step(0.02f);
    const LineItem& world_pts = render.lastFrame().passes[0].lines.at(0);
    // World space is the default: the points come through as they were set, though the object is
    // moved and turned.
    EXPECT_EQ(world_pts.points, (std::vector<Vec3>{{0, 0, 0}, {0, 1, 2}, {0, 0, 4}}));

    line->useWorldSpace = false;
    world.Step(0.02f);
    // Now the object's transform applies: point 2 at (0, 0, 4) turns to (4, 0, 0) and moves by 10
    // to (14, 0, 0).
    const LineItem& local = render.lastFrame().passes[0].lines.at(0);
    // Turned +90 about Y: local +Z points along world +X.
    EXPECT_NEAR(local.points[2].x, 14, 1e-5f);
    EXPECT_NEAR(local.points[2].z, 0, 1e-5f);
    EXPECT_NEAR(line->WorldPosition(1).y, 1, 1e-5f);

    line->startWidth = 0.2f;
    line->endWidth = 0.0f;
    // The width runs linearly from start to end: 0.2 + (0 - 0.2) * 0.25 = 0.15.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.15f);
    line->SetPositionCount(1);
    world.Step(0.02f);
    EXPECT_TRUE(render.lastFrame().passes[0].lines.empty()) << "one point draws nothing";
}

TEST(Mesh, PrimitivesHaveTheirSizesAndOutwardWinding) {
    struct Case {
        PrimitiveType type;
        Vec3 min, max;
    };
    // The bounds each shape must fill about its own origin: capsule and cylinder are 2 high, the
    // others fit a unit cube, and the plane has no height.
    const Case cases[] = {
        {PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        // The shape and each coarser version of it alike.
        std::vector<const Mesh*> versions = {Mesh::Primitive(c.type).get()};
        for (const Mesh::Detail& d : versions[0]->coarser()) versions.push_back(d.mesh.get());
        for (const Mesh* m : versions) {
            const char* n = Mesh::PrimitiveName(c.type);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(m->boundsMin()[k], c.min[k], 1e-5f) << n;
                EXPECT_NEAR(m->boundsMax()[k], c.max[k], 1e-5f) << n;
            }
            ASSERT_GT(m->triangleCount(), 0) << n;
            Vec3 centre = (c.min + c.max) * 0.5f;
            const auto& v = m->vertices();
            const auto& idx = m->indices();
            // Counts triangles whose normal, from the vertex order, does not point away from the
            // centre. A triangle without area has a zero cross product and is counted as well, so
            // degenerate ones fail too.
            int inward = 0;
            for (size_t t = 0; t < idx.size(); t += 3) {
                Vec3 a = v[idx[t]], b = v[idx[t + 1]], cc = v[idx[t + 2]];
                Vec3 out = (a + b + cc) / 3.0f - centre;
                // A plane's triangles lie level with its centre, so the direction from the centre
                // would be at right angles to the normal and the dot product 0; up is used
                // instead.
                if (c.type == PrimitiveType::Plane) out = Vec3::Up();
                inward += Vec3::Dot(Vec3::Cross(b - a, cc - a), out) <= 0;
            }
            EXPECT_EQ(inward, 0) << n;
        }
    }
    // Compares pointers, not contents: a second request must hand back the same mesh.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Box))
        << "made once, shared";
}

TEST(Mesh, RoundPrimitivesOfferCoarserVersionsBySize) {
    for (PrimitiveType t :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        const Mesh& fine = *Mesh::Primitive(t);
        const char* n = Mesh::PrimitiveName(t);
        ASSERT_EQ(fine.coarser().size(), 3u) << n;
        int triangles = fine.triangleCount();
        float error = 0;
        // The list must run from fine to coarse: each step has fewer triangles and a larger error
        // than the one before, starting from the full mesh with error 0.
        for (const Mesh::Detail& d : fine.coarser()) {
            EXPECT_LT(d.mesh->triangleCount(), triangles) << n;
            EXPECT_GT(d.error, error) << n;
            triangles = d.mesh->triangleCount();
            error = d.error;
        }
        // 8 segments round a circle of radius 0.5 stray 0.5 (1 - cos 22.5 deg) at
        // least; a quad's middle strays further.
        EXPECT_GT(error, 0.037f) << n;
        // The rim alone strays 0.5 * (1 - 0.9239) = 0.038, just above the lower limit; this upper
        // one keeps the coarsest version from straying much further.
        EXPECT_LT(error, 0.06f) << n;
        // Large on screen it is itself; each version takes over once its error fits.
        EXPECT_EQ(&fine.ForPixels(1e4f, 0.5f), &fine) << n;
        // The first argument is pixels per unit, the second the error allowed in pixels. At 0.5 /
        // error the second version strays by just 0.5 pixel, which still fits, while the third
        // strays by more.
        EXPECT_EQ(&fine.ForPixels(0.5f / fine.coarser()[1].error, 0.5f),
                  fine.coarser()[1].mesh.get())
            << n;
        // At one pixel per unit even the largest error, below 0.06, is far under half a pixel, so
        // the coarsest version is chosen.
        EXPECT_EQ(&fine.ForPixels(1, 0.5f), fine.coarser().back().mesh.get()) << n;
    }
    const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
    EXPECT_TRUE(box.coarser().empty());
    // With no coarser versions to pick from, a mesh returns itself however small it gets.
    EXPECT_EQ(&box.ForPixels(0.01f, 0.5f), &box);
}
