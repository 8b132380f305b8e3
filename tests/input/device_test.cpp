/*
 * Checks the process-wide device facts through their static setters, the counting of vibrations
 * and the quit request. The facts outlive a test, so the first two tests reset them at the start
 * and again before they finish, which keeps a changed platform or screen size from reaching the
 * next test.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/input/input_test_util.h"

using namespace cv;

TEST(Device, FactsAreSettableForTests) {
    Device::Reset();
    EXPECT_EQ(Device::platformName(), "desktop");
    Device::SetPlatform(Platform::Mobile);
    EXPECT_TRUE(Device::isMobile());
    EXPECT_EQ(Device::platformName(), "mobile");

    Device::SetScreenSize(1920, 1080);
    EXPECT_EQ(Device::safeArea(), (Rect{0, 0, 1920, 1080})) << "the whole screen unless set";
    Device::SetSafeArea({88, 0, 1744, 1080});
    // The safe area has been set by hand, so this later change of screen size must not replace it.
    Device::SetScreenSize(2000, 1000);
    EXPECT_EQ(Device::safeArea(), (Rect{88, 0, 1744, 1080}));

    Device::SetSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(Device::sleepTimeout(), -1);
    Device::Reset();
    EXPECT_EQ(Device::screenWidth(), 1280);
    EXPECT_EQ(Device::sleepTimeout(), Device::kSystemSetting);
}

TEST(Device, VibrationIsCountedAndLoggedWhenHeadless) {
    Device::Reset();
    cvtest::LogCapture log;
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::vibrationCount(), 2);
    EXPECT_TRUE(log.Has("vibrate (2)"));
    Device::SetHeadless(false);
    // The count goes on to 3 here, but with headless off no line is logged.
    Device::Vibrate();
    EXPECT_EQ(Device::vibrationCount(), 3);
    EXPECT_FALSE(log.Has("vibrate (3)"));
    Device::Reset();
}

TEST(Device, QuitAsksTheWorldToStop) {
    Device::Quit();  // no world: nothing to stop, no crash
    World world;
    EXPECT_FALSE(world.quitRequested());
    Device::Quit();
    EXPECT_TRUE(world.quitRequested());
}
