// The frame-rate label: its text after each measuring interval, where it sits on screens of
// different sizes, and its measuring in real time.

#include "game/render/show_fps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/screen.h"
#include "engine/ui/gui.h"
#include "tests/game/render/render_world.h"

namespace game::test {
namespace {

class ShowFPSTest : public RenderWorld {
  protected:
    ShowFPS* fps = nullptr;

    void Make(float interval = 0.5f) {
        NewWorld();
        fps = world->CreateObject("ShowFPS")->AddComponent<ShowFPS>();
        fps->f_UpdateInterval = interval;
    }
    // The labels the last frame's label pass drew: the frame loop runs it, once a frame.
    const std::vector<cv::GuiLabel>& Pass() { return cv::GUI::labels(); }
};

TEST_F(ShowFPSTest, ShowsTheLastMeasuredRateWithTwoDecimals) {
    struct Case {
        float interval, dt;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.5f, 0.015625f, 0.25, "FPS:0.00"},  // no interval closed yet
        {0.5f, 0.015625f, 2.0, "FPS:64.00"},
        {0.5f, 0.05f, 1.2, "FPS:20.00"},  // 19.9999997 measured: rounded, not cut
        {2.0f, 0.015625f, 1.5, "FPS:0.00"},
        {2.0f, 0.015625f, 4.5, "FPS:64.00"},
        {0.5f, 0.375f, 3.0, "FPS:2.67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.seconds) + " s");
        Make(c.interval);
        Run(Steady(c.dt, c.seconds));
        const auto& labels = Pass();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, c.text);
    }
}

TEST_F(ShowFPSTest, ALargeRedLabelFromTheMiddleOfTheScreen400PixelsAboveTheBottom) {
    struct Case {
        int w, h;
        cv::Rect rect;  // label-pass pixels, origin top left
    };
    for (const Case& c :
         {Case{1280, 720, {640, 320, 400, 400}}, Case{1920, 1080, {960, 680, 400, 400}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Make();
        cv::Screen::SetResolution(c.w, c.h);
        world->Step(0.02f);
        const auto& labels = Pass();
        ASSERT_EQ(labels.size(), 1u);
        const cv::GuiLabel& l = labels[0];
        EXPECT_EQ(l.rect.x, c.rect.x);
        EXPECT_EQ(l.rect.y, c.rect.y);
        EXPECT_EQ(l.rect.width, c.rect.width);
        EXPECT_EQ(l.rect.height, c.rect.height);
        EXPECT_EQ(l.style.fontSize, 30);
        EXPECT_EQ(l.style.textColor, (cv::Color{1, 0, 0, 1}));
    }
}

TEST_F(ShowFPSTest, MeasuresInRealTimeWhilePaused) {
    Make();
    cv::Time::SetTimeScale(0);
    Run(Steady(0.015625f, 2));
    EXPECT_EQ(Pass()[0].text, "FPS:64.00");
    EXPECT_NEAR(fps->fps(), 64, 1e-3);
}

}  // namespace
}  // namespace game::test
