// The level select page in a window: every card shows a picture of its own level, drawn from
// the level's scene file, under the card's number.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "tests/support/run_game.h"

#include <stb/stb_image.h>  // the implementation lives in gl_hud_test.cpp

namespace fs = std::filesystem;

TEST(MenuPictures, EachCardShowsItsOwnLevel) {
    if (!cv::DisplayAvailable()) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("cv_menu_pics_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path shot = dir / "menu.png";
    cvtest::GameRun r = cvtest::RunGame("--data-dir " + (dir / "data").string() +
                                        " --scene 1 --seconds 1.5 --fixed-dt 0.05 --size 1280x720 "
                                        "--no-vsync --screenshot " +
                                        shot.string());
    ASSERT_EQ(r.code, 0) << r.out;
    if (r.out.find("running headless") != std::string::npos) GTEST_SKIP() << r.out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 1280);
    // The mean colour of a strip of a card between its top edge and its number (rows top down).
    auto strip = [&](int cardX, int cardY) {
        std::array<double, 3> sum{};
        int count = 0;
        for (int y = cardY + 12; y < cardY + 40; ++y)
            for (int x = cardX + 40; x < cardX + 160; ++x, ++count)
                for (int c = 0; c < 3; ++c)
                    sum[size_t(c)] += px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)];
        for (double& s : sum) s /= count;
        return sum;
    };
    // Two rows of five cards, 250 px apart (the menu's 1280 x 720 layout).
    std::vector<std::array<double, 3>> cards;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col) cards.push_back(strip(40 + 250 * col, 200 + 170 * row));
    const std::array<double, 3> bare{43, 48, 61};  // the card's own colour
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i + 1));
        const auto& c = cards[i];
        EXPECT_GT(std::abs(c[0] - bare[0]) + std::abs(c[1] - bare[1]) + std::abs(c[2] - bare[2]), 6)
            << c[0] << ", " << c[1] << ", " << c[2] << ": the bare card, no picture";
    }
    // Cards 1 to 10 are in view, in reading order. Red Canyon's red (card 10) and Mudflats'
    // brown (card 3) are not one picture repeated.
    EXPECT_GT(cards[9][0] - cards[9][2], cards[2][0] - cards[2][2] + 20);
    stbi_image_free(px);
    fs::remove_all(dir);
}
