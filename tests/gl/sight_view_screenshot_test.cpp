// The first level's sight view in a window: the current weapon is drawn low on the right of
// the picture, as a copy of its own dark grey meshes, where the world would show otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/window.h"
#include "tests/support/run_game.h"

#include <stb/stb_image.h>  // the implementation lives in gl_hud_test.cpp

namespace fs = std::filesystem;

TEST(SightViewScreenshot, ShowsTheCurrentWeaponLowOnTheRight) {
    if (!cv::DisplayAvailable()) GTEST_SKIP() << "no display";
    const fs::path dir =
        fs::temp_directory_path() / ("cv_sight_shot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "view.jsonl") << "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n"
                                      << "{\"t\": 1.0, \"tap\": \"UI_Auto_Sight\"}\n";
    const fs::path shot = dir / "out.png";
    cvtest::GameRun r = cvtest::RunGame(
        "--data-dir " + (dir / "data").string() +
        " --scene 2 --seconds 2 --fixed-dt 0.05 --size 1280x720 --no-vsync --set-pref "
        "Weapon00=1 --input " +
        (dir / "view.jsonl").string() + " --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.out;
    if (r.out.find("running headless") != std::string::npos) GTEST_SKIP() << r.out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    // The pistol's neutral dark grey; the world behind it here is green ground and a bluish crate.
    int grey = 0, all = 0;
    for (int y = 470; y < 580; ++y)  // rows top down
        for (int x = 800; x < 920; ++x, ++all) {
            const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
            const int r0 = p[0], g0 = p[1], b0 = p[2];
            grey += std::abs(r0 - g0) < 8 && std::abs(g0 - b0) < 8 && r0 < 90;
        }
    EXPECT_GT(grey, all / 2) << grey << " of " << all << " pixels";
    stbi_image_free(px);
    fs::remove_all(dir);
}
