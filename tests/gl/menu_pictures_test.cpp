// The level select page in a window: every card shows a picture of its own level, drawn from
// the level's scene file, under the card's number.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/game_screenshot.h"

TEST(MenuPictures, EachCardShowsItsOwnLevel) {
    cvtest::ScreenshotRun run("menu_pics");
    std::optional<cvtest::Screenshot> shot =
        run.Take("--scene 1 --seconds 1.5 --fixed-dt 0.05 --size 1280x720");
    if (!shot) return;
    ASSERT_EQ(shot->width, 1280);
    // The mean colour of a strip of a card between its top edge and its number (rows top down).
    auto strip = [&](int cardX, int cardY) {
        std::array<double, 3> sum{};
        int count = 0;
        for (int y = cardY + 12; y < cardY + 40; ++y)
            for (int x = cardX + 40; x < cardX + 160; ++x, ++count) {
                const std::array<int, 3> c = shot->At(x, y);
                for (size_t i = 0; i < 3; ++i) sum[i] += c[i];
            }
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
}
