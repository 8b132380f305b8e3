// The first level in a window: its picture shows the ground, a monster coming and the HUD.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/window.h"
#include "tests/support/run_game.h"

#include <stb/stb_image.h>  // the implementation lives in gl_hud_test.cpp

namespace fs = std::filesystem;

TEST(LevelScreenshot, ShowsTheGroundAMonsterAndTheHud) {
    if (!cv::DisplayAvailable()) GTEST_SKIP() << "no display";
    fs::path dir = fs::temp_directory_path() / ("cv_level_shot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The bundled level as shipped: a player who stays at the start sees the first wave come
    // down the field towards the gap in the gate wall.
    fs::path assets = CV_SOURCE_DIR "/assets";
    std::ofstream(dir / "tap.jsonl") << "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n";

    fs::path shot = dir / "out.png";
    cvtest::GameRun r = cvtest::RunGame(
        "--assets " + assets.string() + " --data-dir " + (dir / "data").string() +
        " --scene 2 --seconds 34 --fixed-dt 0.1 --size 640x360 --no-vsync --input " +
        (dir / "tap.jsonl").string() + " --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.out;
    if (r.out.find("running headless") != std::string::npos) GTEST_SKIP() << r.out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) {  // rows top down
        unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto count = [&](int x0, int y0, int x1, int y1, auto&& pred) {
        int c = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) c += pred(at(x, y));
        return c;
    };
    // Ground: the level's grey-green floor in the lower right corner.
    auto [gr, gg, gb] = at(600, 340);
    EXPECT_NEAR(gg - gr, 10, 8);
    EXPECT_NEAR(gg - gb, 24, 10);
    // A monster: the green skin of the first wave on its way down the left of the field.
    int monster = count(40, 60, 330, 230, [](std::array<int, 3> c) {
        return c[1] - c[0] > 20 && c[1] - c[2] > 50 && c[0] > 40 && c[1] < 230;
    });
    EXPECT_GT(monster, 60);
    // The HUD: the yellow money text at the top.
    int yellow = count(260, 15, 380, 55,
                       [](std::array<int, 3> c) { return c[0] > 200 && c[1] > 180 && c[2] < 100; });
    EXPECT_GT(yellow, 60);
    stbi_image_free(px);
    fs::remove_all(dir);
}
