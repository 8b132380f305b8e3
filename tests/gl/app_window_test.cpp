// The game binary in a window: the picture it writes at exit, and what it
// says when there is no display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/window.h"
#include "tests/support/run_game.h"

#include <stb/stb_image.h>  // the implementation lives in gl_hud_test.cpp

namespace fs = std::filesystem;

namespace {

using cvtest::GameRun;
GameRun Game(const std::string& env, const std::string& args) {
    return cvtest::RunGame(args, env);
}

struct AppWindow : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cv_app_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Args(const std::string& more) const {
        return "--assets " CV_TEST_FIXTURES "/gl --data-dir " + dir.string() + " " + more;
    }
};

TEST_F(AppWindow, ScreenshotShowsTheSceneAndTheHud) {
    if (!cv::DisplayAvailable()) GTEST_SKIP() << "no display";
    fs::path shot = dir / "out.png";
    GameRun r =
        Game("", Args("--frames 5 --size 640x360 --no-vsync --screenshot " + shot.string()));
    ASSERT_EQ(r.code, 0) << r.out;
    if (r.out.find("running headless") != std::string::npos) GTEST_SKIP() << r.out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << r.out;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    // Rows top down, as the file keeps them.
    auto at = [&](int x, int y) {
        unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto [mr, mg, mb] = at(320, 200);  // the magenta monster in the middle
    EXPECT_GT(mr, 150);
    EXPECT_LT(mg, 60);
    EXPECT_GT(mb, 150);
    auto [gr, gg, gb] = at(320, 340);  // the green ground below it
    EXPECT_GT(gg, gr + 40);
    EXPECT_GT(gg, gb + 40);
    auto [hr, hg, hb] = at(100, 35);  // the health bar, 20 pixels in from the top left
    EXPECT_EQ(hr, 255);
    EXPECT_EQ(hg + hb, 0);
    int yellow = 0;  // the money text at the top right
    for (int y = 20; y < 60; ++y)
        for (int x = 420; x < 620; ++x) {
            auto [r2, g2, b2] = at(x, y);
            yellow += r2 > 200 && g2 > 200 && b2 < 80;
        }
    EXPECT_GT(yellow, 100);
    stbi_image_free(px);
}

TEST_F(AppWindow, WithoutADisplayItSaysSoAndRunsHeadless) {
    GameRun r = Game("env -u DISPLAY -u WAYLAND_DISPLAY",
                     Args("--frames 2 --screenshot " + (dir / "x.png").string()));
    EXPECT_NE(r.out.find("no display found: running headless"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--screenshot needs a window"), std::string::npos) << r.out;
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(dir / "x.png"));

    // A bad key binding in the player's file keeps its default and says so,
    // naming the real file; the game still starts.
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "settings.json")
        << R"({"input": {"desktop": {"actions": {"fire": {"keys": "nokey"}}}}})";
    r = Game("DISPLAY=:nowhere", Args("--frames 1"));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find((dir / "config" / "settings.json").string() +
                         ": /input/desktop/actions/fire/keys: expected a key name"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("the default is used"), std::string::npos) << r.out;

    r = Game("", Args("--size 12x4 --headless"));
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("--size expects WxH"), std::string::npos) << r.out;
}

}  // namespace
