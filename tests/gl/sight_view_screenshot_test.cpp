// The first level's sight view in a window: the current weapon is drawn low on the right of
// the picture, as a copy of its own dark grey meshes, where the world would show otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>

#include "tests/support/game_screenshot.h"

TEST(SightViewScreenshot, ShowsTheCurrentWeaponLowOnTheRight) {
    cvtest::ScreenshotRun run("sight_shot");
    const std::string script = run.File("view.jsonl",
                                        "{\"t\": 0.5, \"tap\": \"UI_Start\"}\n"
                                        "{\"t\": 1.0, \"tap\": \"UI_Auto_Sight\"}\n");
    std::optional<cvtest::Screenshot> shot = run.Take(
        "--scene 2 --seconds 2 --fixed-dt 0.05 --size 1280x720 --set-pref Weapon00=1 "
        "--input " +
        script);
    if (!shot) return;
    // The pistol's neutral dark grey; the world behind it here is green ground and a bluish crate.
    const int all = 120 * 110;
    const int grey = shot->Count(800, 430, 920, 540, [](std::array<int, 3> c) {  // rows top down
        return std::abs(c[0] - c[1]) < 8 && std::abs(c[1] - c[2]) < 8 && c[0] < 90;
    });
    EXPECT_GT(grey, all / 2) << grey << " of " << all << " pixels";
}
