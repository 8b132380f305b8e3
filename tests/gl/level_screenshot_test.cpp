// The first level in a window: its picture shows the ground, a monster coming and the HUD.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "tests/support/game_screenshot.h"

TEST(LevelScreenshot, ShowsTheGroundAMonsterAndTheHud) {
    cvtest::ScreenshotRun run("level_shot");
    // The bundled level as shipped: a player who stays at the start sees the first wave come
    // down the field towards the gap in the gate wall.
    const std::string tap = run.File("tap.jsonl", "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n");
    std::optional<cvtest::Screenshot> shot =
        run.Take("--assets " CV_SOURCE_DIR
                 "/assets --scene 2 --seconds 34 --fixed-dt 0.1 "
                 "--size 640x360 --input " +
                 tap);
    if (!shot) return;
    // Ground: the level's grey-green floor in the lower right corner (rows top down).
    auto [gr, gg, gb] = shot->At(600, 340);
    EXPECT_NEAR(gg - gr, 10, 8);
    EXPECT_NEAR(gg - gb, 24, 10);
    // A monster: the green skin of the first wave on its way down the left of the field.
    int monster = shot->Count(40, 60, 330, 230, [](std::array<int, 3> c) {
        return c[1] - c[0] > 20 && c[1] - c[2] > 50 && c[0] > 40 && c[1] < 230;
    });
    EXPECT_GT(monster, 60);
    // The HUD: the yellow money text at the top.
    int yellow = shot->Count(260, 15, 380, 55, [](std::array<int, 3> c) {
        return c[0] > 200 && c[1] > 180 && c[2] < 100;
    });
    EXPECT_GT(yellow, 60);
}
