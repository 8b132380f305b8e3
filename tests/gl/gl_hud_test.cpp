// The screen-space pass and screenshots in a real GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/gl/gl_texture.h"
#include "tests/gl/gl_test_util.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace cvtest {
namespace {

using cv::Color;
using cv::TextHAlign;
using cv::TextVAlign;

class GlHudTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!device_) return;
        device_->BindScreen(kW, kH);
        cv::GlDevice::Clear(Color::Black());
        device_->hud().Begin(kW, kH);
    }
    // Pixels in r (bottom-left origin) whose red is above 128.
    static int RedIn(const Picture& p, cv::Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) n += p.At(x, y).r > 128;
        return n;
    }
};

TEST_F(GlHudTest, QuadsUseBottomLeftPixelsAndBlend) {
    device_->hud().Quad({10, 20, 30, 40}, Color::Red());
    device_->hud().Quad({10, 20, 30, 40}, {0, 0, 1, 0.5f});
    device_->hud().End();
    Picture p = Read();
    Rgba in = p.At(25, 40);
    EXPECT_TRUE(Near(in, {128, 0, 128}, 3)) << in;
    EXPECT_TRUE(Near(p.At(9, 40), {0, 0, 0}));
    EXPECT_TRUE(Near(p.At(25, 61), {0, 0, 0}));
    EXPECT_TRUE(Near(p.At(39, 59), in, 3));
}

TEST_F(GlHudTest, QuadsOfManyTexturesShareDrawsAndKeepTheirOwnPictures) {
    // Ten one-colour textures, drawn in turn with plain quads between them:
    // each quad shows its own texture, and a draw takes eight textures.
    std::vector<std::unique_ptr<cv::GlTexture>> texs;
    for (int i = 0; i < 10; ++i) {
        const uint8_t px[4] = {uint8_t(20 * i), 255, uint8_t(255 - 20 * i), 255};
        texs.push_back(std::make_unique<cv::GlTexture>(1, 1, px, true));
    }
    const uint64_t before = cv::GlCounts().drawCalls;
    for (int i = 0; i < 10; ++i) {
        device_->hud().Quad({float(i * 30), 0, 20, 20}, Color::White(), texs[size_t(i)]->id());
        device_->hud().Quad({float(i * 30), 30, 20, 20}, Color::Red());
    }
    device_->hud().End();
    // White and the first seven textures, then the last three.
    EXPECT_EQ(cv::GlCounts().drawCalls - before, 2u);
    Picture p = Read();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Near(p.At(i * 30 + 10, 10), {20 * i, 255, 255 - 20 * i}, 1))
            << i << " " << p.At(i * 30 + 10, 10);
        EXPECT_TRUE(Near(p.At(i * 30 + 10, 40), {255, 0, 0}, 1)) << i;
    }
}

TEST_F(GlHudTest, TextDrawsInsideItsRectangleOnly) {
    const cv::Rect box{20, 100, 200, 60};
    device_->hud().Text("FPS:59.94 \xe2\x88\x9e", 30, box, TextHAlign::Left, TextVAlign::Top,
                        Color::Red());
    device_->hud().End();
    Picture p = Read();
    int inside = RedIn(p, box), all = RedIn(p, {0, 0, kW, kH});
    EXPECT_GT(inside, 300);
    EXPECT_EQ(all, inside);
    EXPECT_GT(device_->hud().atlasGlyphs(), 8u);
}

TEST_F(GlHudTest, ManySizesRefillTheGlyphAtlas) {
    // Far more glyphs than one 1024 x 1024 atlas holds: the atlas empties and
    // the last text still comes out whole.
    for (int size = 20; size < 200; size += 2)
        device_->hud().Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", float(size), {0, 0, 1, 1},
                            TextHAlign::Left, TextVAlign::Top, {1, 0, 0, 0});
    device_->hud().Text("W", 40, {100, 100, 60, 60}, TextHAlign::Center, TextVAlign::Middle,
                        Color::Red());
    device_->hud().End();
    EXPECT_LT(device_->hud().atlasGlyphs(), 26u * 90);
    EXPECT_GT(RedIn(Read(), {100, 100, 60, 60}), 100);
}

TEST_F(GlHudTest, ScreenshotIsAPngTopRowFirst) {
    device_->hud().Quad({0, kH / 2.0f, kW, kH / 2.0f}, Color::Green());  // the upper half
    device_->hud().End();
    auto file =
        std::filesystem::temp_directory_path() / ("cv_shot_" + std::to_string(::getpid()) + ".png");
    std::string err;
    ASSERT_TRUE(device_->WriteScreenshot(file, &err)) << err;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    std::filesystem::remove(file);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(px[1], 255);                          // first row: the top, green
    EXPECT_EQ(px[(size_t(h - 1) * w) * 4 + 1], 0);  // last row: the bottom, black
    stbi_image_free(px);

    EXPECT_FALSE(device_->WriteScreenshot("/nonexistent-dir/x.png", &err));
    EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos) << err;
}

}  // namespace
}  // namespace cvtest
