// The 3D pass in a real GL context: clear, camera matrices, lighting, fog,
// dissolve, lines and particles, checked by pixels at known places.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "tests/gl/gl_test_util.h"

namespace cvtest {
namespace {

using cv::Color;
using cv::GlDrawItem;
using cv::Mat4;
using cv::Quat;
using cv::Vec3;

class GlSceneTest : public GlTest {
  protected:
    void Clear(Color c) {
        device_->BindScreen(kW, kH);
        cv::GlDevice::Clear(c);
    }
    GlDrawItem Box(Vec3 pos, Vec3 scale, Color c) {
        Geometry g = Cube();
        GlDrawItem d;
        d.mesh = &device_->Mesh(1, g.v, g.n, g.i);
        d.model = Mat4::TRS(pos, Quat::Identity(), scale);
        d.color = c;
        return d;
    }
    // Looking along +Z from 5 units back.
    cv::GlView view_ = ViewFrom({0, 0, -5}, Quat::Identity());
    cv::GlLighting light_;
};

TEST_F(GlSceneTest, ClearFillsTheScreenPicture) {
    Clear({0.2f, 0.4f, 0.6f, 1});
    Picture p = Read();
    EXPECT_TRUE(Near(p.At(0, 0), {51, 102, 153})) << p.At(0, 0);
    EXPECT_TRUE(Near(p.At(kW - 1, kH - 1), {51, 102, 153})) << p.At(kW - 1, kH - 1);
}

TEST_F(GlSceneTest, WorldRightAndUpLandOnTheScreensRightAndTop) {
    Clear(Color::Black());
    device_->scene().Draw(
        view_, light_,
        {Box({2, 0, 0}, {1, 1, 1}, Color::Red()), Box({0, 1.5f, 0}, {1, 1, 1}, Color::Green())});
    Picture p = Read();
    // The red box right of centre, the green one above it; the centre stays empty.
    EXPECT_GT(p.At(kW / 2 + 70, kH / 2).r, 60) << p.At(kW / 2 + 70, kH / 2);
    EXPECT_EQ(p.At(kW / 2 - 70, kH / 2).r, 0);
    EXPECT_GT(p.At(kW / 2, kH / 2 + 55).g, 60) << p.At(kW / 2, kH / 2 + 55);
    EXPECT_EQ(p.At(kW / 2, kH / 2 - 55).g, 0);
    EXPECT_TRUE(Near(p.At(kW / 2, kH / 2), {0, 0, 0}));
}

TEST_F(GlSceneTest, FacesTowardsTheLightAreBrighter) {
    light_.lightDirection = {0, -1, 0};  // straight down
    // From above and in front: the top face and the front face both show. A
    // mirroring scale turns the winding over; its outer faces must still show.
    cv::GlView v = ViewFrom({0, 3, -4}, Quat::Euler(35, 0, 0));
    for (Vec3 scale : {Vec3{2, 2, 2}, Vec3{-2, 2, 2}}) {
        Clear(Color::Black());
        device_->scene().Draw(v, light_, {Box({0, 0, 0}, scale, Color::White())});
        Picture p = Read();
        float top = p.Luma(kW / 2, kH / 2 + 25), front = p.Luma(kW / 2, kH / 2 - 45);
        EXPECT_GT(front, 30) << "the ambient light keeps shaded faces visible; x " << scale.x;
        EXPECT_GT(top, front + 60) << "x " << scale.x;
    }
}

TEST_F(GlSceneTest, FogReachesItsColourAtTheEndDistance) {
    Clear(Color::Black());
    light_.fog = true;
    light_.fogColor = {0, 1, 0, 1};
    light_.fogStart = 0;
    light_.fogEnd = 30;
    device_->scene().Draw(view_, light_,
                          {Box({-1.5f, 0, 0}, {1, 1, 1}, Color::Red()),
                           Box({30, 0, 60}, {12, 12, 12}, Color::Red())});
    Picture p = Read();
    Rgba nearBox = p.At(kW / 2 - 60, kH / 2), farBox = p.At(kW / 2 + 80, kH / 2);
    EXPECT_GT(nearBox.r, 4 * nearBox.g) << nearBox;
    EXPECT_TRUE(Near(farBox, {0, 255, 0}, 2)) << farBox;
}

TEST_F(GlSceneTest, DissolveAndLifeChangeTheLook) {
    Clear(Color::Black());
    GlDrawItem gone = Box({-1.2f, 0, 0}, {1.5f, 1.5f, 1.5f}, Color::White());
    gone.dissolve = 1;
    GlDrawItem hurt = Box({1.2f, 0, 0}, {1.5f, 1.5f, 1.5f}, Color::White());
    hurt.life = 0;
    device_->scene().Draw(view_, light_, {gone, hurt});
    Picture p = Read();
    EXPECT_TRUE(Near(p.At(kW / 2 - 70, kH / 2), {0, 0, 0})) << p.At(kW / 2 - 70, kH / 2);
    Rgba h = p.At(kW / 2 + 70, kH / 2);
    EXPECT_GT(h.r, 2 * h.g) << h;
}

TEST_F(GlSceneTest, ItemsOfOneMeshShareADrawAndKeepTheirOwnColours) {
    Clear(Color::Black());
    // Eight unlit boxes in two rows, each its own colour; the first one mirrored,
    // which turns its winding over and so takes a draw of its own.
    std::vector<GlDrawItem> items;
    std::vector<std::pair<Vec3, Color>> expect;
    for (int i = 0; i < 8; ++i) {
        Vec3 at{float(i % 4) * 2 - 3, i < 4 ? -1.0f : 1.0f, 0};
        Color c{float(i & 1), float((i >> 1) & 1), i < 4 ? 1.0f : 0.0f, 1};
        GlDrawItem d = Box(at, {i == 0 ? -0.8f : 0.8f, 0.8f, 0.8f}, c);
        d.shading = cv::GlShading::Unlit;
        items.push_back(d);
        expect.push_back({at, c});
    }
    const uint64_t draws = cv::GlCounts().drawCalls;
    device_->scene().Draw(view_, light_, items);
    EXPECT_EQ(cv::GlCounts().drawCalls - draws, 2u);
    Picture p = Read();
    for (auto [at, c] : expect) {
        const Vec3 clip = (view_.projection * view_.view).MultiplyPoint(at);
        const int x = int((clip.x + 1) * 0.5f * kW), y = int((clip.y + 1) * 0.5f * kH);
        Rgba want{int(c.r * 255), int(c.g * 255), int(c.b * 255)};
        EXPECT_TRUE(Near(p.At(x, y), want, 1)) << at.x << "," << at.y << ": " << p.At(x, y);
    }
}

TEST_F(GlSceneTest, ItemsWhollyOutsideTheViewAreCulledAndOnesAcrossItsEdgeKept) {
    Clear(Color::Black());
    // The view is about 3.85 units to each side at this depth.
    const std::vector<GlDrawItem> items = {
        Box({20, 0, 0}, {1, 1, 1}, Color::Red()),       // far off to the right
        Box({0, 0, -10}, {1, 1, 1}, Color::Red()),      // behind the camera
        Box({0, 0, 2000}, {1, 1, 1}, Color::Red()),     // past the far plane
        Box({-3.9f, 0, 0}, {1, 1, 1}, Color::Green()),  // half inside at the left edge
    };
    const cv::GlDrawCounts before = cv::GlCounts();
    device_->scene().Draw(view_, light_, items);
    EXPECT_EQ(cv::GlCounts().culled - before.culled, 3u);
    EXPECT_EQ(cv::GlCounts().triangles - before.triangles, 12u);
    Picture p = Read();
    EXPECT_GT(p.At(3, kH / 2).g, 40) << p.At(3, kH / 2);
    EXPECT_EQ(p.At(kW - 3, kH / 2).r, 0);
    // The shadow pass culls by its own view alike.
    const uint64_t culled = cv::GlCounts().culled;
    device_->scene().DrawDepth(view_, items);
    EXPECT_EQ(cv::GlCounts().culled - culled, 3u);
}

TEST_F(GlSceneTest, TranslucentItemsBlendOverWhatIsBehind) {
    Clear(Color::Black());
    device_->scene().Draw(
        view_, light_,
        {Box({0, 0, -2}, {1, 1, 1}, {0, 0, 1, 0.5f}), Box({0, 0, 2}, {4, 4, 1}, Color::Red())});
    Picture p = Read();
    Rgba c = p.At(kW / 2, kH / 2);
    EXPECT_GT(c.r, 20) << c;
    EXPECT_GT(c.b, 20) << c;
}

TEST_F(GlSceneTest, LinesAndParticlesAreDrawn) {
    Clear(Color::Black());
    cv::GlLineItem line;
    line.points = {{-3, -1, 0}, {3, -1, 0}};
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = Color::Green();
    device_->scene().DrawLines(view_, light_, {line});
    cv::GlBillboardItem b;
    b.position = {0, 1, 0};
    b.size = 1;
    b.color = Color::Red();
    device_->scene().DrawBillboards(view_, light_, {b});
    Picture p = Read();
    // y = -1 at 5 units with a 60 degree view: about 42 pixels below the centre.
    EXPECT_GT(p.At(kW / 2 + 50, kH / 2 - 42).g, 200) << p.At(kW / 2 + 50, kH / 2 - 42);
    EXPECT_GT(p.At(kW / 2, kH / 2 + 42).r, 200) << p.At(kW / 2, kH / 2 + 42);
    // The particle is a soft disc: its quad's corner stays clear.
    EXPECT_EQ(p.At(kW / 2 + 19, kH / 2 + 42 + 19).r, 0);
}

TEST_F(GlSceneTest, OnlySurfacesWithEveryEdgeSharedCountAsClosed) {
    // The shadow pass leaves out the back faces of closed meshes only.
    struct Case {
        cv::PrimitiveType type;
        bool closed;
    };
    for (Case c : {Case{cv::PrimitiveType::Box, true}, Case{cv::PrimitiveType::Sphere, true},
                   Case{cv::PrimitiveType::Capsule, true}, Case{cv::PrimitiveType::Cylinder, true},
                   Case{cv::PrimitiveType::Plane, false}}) {
        auto m = cv::Mesh::Primitive(c.type);
        cv::GlMesh gl(m->vertices(), m->normals(), m->indices());
        EXPECT_EQ(gl.closed(), c.closed) << cv::Mesh::PrimitiveName(c.type);
        for (const cv::Mesh::Detail& d : m->coarser()) {
            cv::GlMesh coarse(d.mesh->vertices(), d.mesh->normals(), d.mesh->indices());
            EXPECT_TRUE(coarse.closed()) << cv::Mesh::PrimitiveName(c.type) << " coarser";
        }
    }
    Geometry open = Cube();
    open.i.resize(open.i.size() - 6);  // one face missing
    EXPECT_FALSE(cv::GlMesh(open.v, open.n, open.i).closed());
}

TEST(GlRibbon, WidthAndColourFollowTheLength) {
    cv::GlLineItem line;
    line.points = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
    line.startWidth = 0;
    line.endWidth = 2;
    line.startColor = Color::Black();
    line.endColor = Color::White();
    std::vector<cv::GlVertex> tris;
    cv::GlScenePass::BuildRibbon(line, {0, 10, 0}, tris);
    ASSERT_EQ(tris.size(), 12u);  // two segments, two triangles each
    // The middle point is a quarter of the way: width 0.5, grey 0.25.
    const cv::GlVertex& mid = tris[2];  // first segment's far edge
    EXPECT_NEAR(mid.x, 1, 1e-5);
    EXPECT_NEAR(std::abs(mid.z), 0.25f, 1e-5);
    EXPECT_NEAR(mid.r, 0.25f, 1e-5);

    line.loop = true;  // a loop closes back to the first point
    tris.clear();
    cv::GlScenePass::BuildRibbon(line, {0, 10, 0}, tris);
    EXPECT_EQ(tris.size(), 18u);
    line.points.resize(1);
    tris.clear();
    cv::GlScenePass::BuildRibbon(line, {0, 10, 0}, tris);
    EXPECT_TRUE(tris.empty());
}

}  // namespace
}  // namespace cvtest
